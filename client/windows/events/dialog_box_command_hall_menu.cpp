#include "client/windows/events/dialog_box_command_hall_menu.h"

DialogBox_CommandHallMenu::DialogBox_CommandHallMenu(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(497, 57, 258, 339);
}

void DialogBox_CommandHallMenu::on_draw() {
  if (mode == kModeEvents) draw_events_page();
  if (mode == kModeHallOfFame) draw_hall_of_fame_page();
}

bool DialogBox_CommandHallMenu::on_click() {
  if (mode == kModeEvents) return click_events_page();
  if (mode == kModeHallOfFame) return click_hall_of_fame_page();
  return false;
}

bool DialogBox_CommandHallMenu::on_double_click() { return false; }

bool DialogBox_CommandHallMenu::on_enable(int type, std::int64_t, int, const char*) {
  if (type == 5) {
    mode = kModeEvents;
    events_scroll = 0;
  } else if (type == 6) {
    mode = kModeHallOfFame;
  } else {
    mode = kModeMenu;
  }
  return true;
}

std::vector<EventOfficerAction> DialogBox_CommandHallMenu::build_event_actions() const { return {}; }

void DialogBox_CommandHallMenu::run_event_action(std::uint8_t) {}

bool DialogBox_CommandHallMenu::apply_teleport_result(const std::uint8_t[4]) { return false; }

bool hit_close_button(int, int, int, int, int, int) { return false; }
