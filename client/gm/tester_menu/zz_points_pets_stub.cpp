// Placeholder until the Points and Pets tabs land.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

namespace tester_menu {
std::string element_name(int) { return {}; }
}  // namespace tester_menu

void DialogBox_TesterMenu::draw_points(const rect&) {}
void DialogBox_TesterMenu::request_pets(int, int, int) {}
void DialogBox_TesterMenu::apply_pets(const std::uint8_t*, std::size_t) {}
void DialogBox_TesterMenu::draw_pets(const rect&) {}
