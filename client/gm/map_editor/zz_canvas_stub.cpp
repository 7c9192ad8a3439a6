// Stand-in until the map editor's canvas lands.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

void DialogBox_TesterMenu::draw_canvas(const rect&) {}
void DialogBox_TesterMenu::canvas_press() {}
bool DialogBox_TesterMenu::canvas_right_press() { return false; }
