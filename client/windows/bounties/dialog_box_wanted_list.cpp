#include "client/windows/bounties/dialog_box_wanted_list.h"

DialogBox_WantedList::DialogBox_WantedList(CGame* owner) : IDialogBox(kId, owner) { set_rect(140, 39, 520, 459); }

void DialogBox_WantedList::on_draw() {}

bool DialogBox_WantedList::on_click() { return false; }

void on_wanted_list_notify(DialogBox_WantedList&, const std::uint8_t*, std::size_t) {}

bool is_wanted_search_active(const DialogBox_WantedList&) { return false; }
