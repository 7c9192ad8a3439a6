#include "client/windows/events/dialog_box_command_hall_menu.h"

void DialogBox_CommandHallMenu::draw_events_page() {}
bool DialogBox_CommandHallMenu::click_events_page() { return false; }
void DialogBox_CommandHallMenu::draw_hall_of_fame_page() {}
bool DialogBox_CommandHallMenu::click_hall_of_fame_page() { return false; }
