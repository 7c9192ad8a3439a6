// Stand-in bodies until the Teleport tab lands.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

namespace tester_menu {
// Puts each map in group 3 and teleports by key alone; tester_teleport.cpp defines three of the
// same functions, so a program can link just one of the two.
int map_group_of(std::string_view) { return 3; }
}  // namespace tester_menu

void DialogBox_TesterMenu::draw_teleport(const rect&) {}
void DialogBox_TesterMenu::teleport_to_map(const std::string& key) {
  // Sends the plain map command, 9, with zero coordinates whatever the fields hold.
  send_tester_command(9, 0, 0, key);
}
void DialogBox_TesterMenu::load_tester_menu_file() {}
void DialogBox_TesterMenu::save_tester_menu_file() {}
void DialogBox_TesterMenu::toggle_favorite(const std::string&) {}
