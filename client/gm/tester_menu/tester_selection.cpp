// The selection panel beside the item tabs. Empty here: the panel with its
// stat editor and create button is built in its own change, which replaces
// this file whole.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

void DialogBox_TesterMenu::draw_selection(const rect&) {}
