// Placeholder until the notice preview lands.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

void DialogBox_TesterMenu::draw_preview() { preview_mode = 0; }
