#include "client/windows/titles/dialog_box_statistics.h"

DialogBox_Statistics::DialogBox_Statistics(CGame* owner) : IDialogBox(kId, owner) { set_rect(382, 24, 360, 493); }

void DialogBox_Statistics::on_draw() {}
bool DialogBox_Statistics::on_click() { return false; }
void DialogBox_Statistics::on_update() {}
bool DialogBox_Statistics::on_enable(int, std::int64_t, int, const char*) { return true; }
void DialogBox_Statistics::request_statistics() {}
