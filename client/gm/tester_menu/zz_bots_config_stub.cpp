// Stand-in bodies until the Bots tab's settings page and map combo land.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

// Gives the bot settings methods bodies that draw nothing, count no bots and suggest no maps, so
// code that calls them links and runs.
void DialogBox_TesterMenu::draw_bots_config(const rect&) {}
std::int32_t DialogBox_TesterMenu::count_bots_on_map(const std::string&) const { return 0; }
void DialogBox_TesterMenu::draw_row_label(int, int, const char*) {}
void DialogBox_TesterMenu::map_combo(const rect&, int, std::string&, std::string&, Action) {}
void DialogBox_TesterMenu::map_combo_suggestions(const rect&, int, std::string&, std::string&,
                                                 Action) {}
std::vector<std::string> DialogBox_TesterMenu::map_suggestions(const std::string&) const {
  return {};
}
// The first argument is ignored: whatever was typed, the key passed in comes back.
std::string DialogBox_TesterMenu::resolve_map(const std::string&, const std::string& key) const {
  return key;
}
// Both strings arrive by reference, yet neither is changed; the result is a copy of key.
std::string DialogBox_TesterMenu::commit_map(std::string&, std::string& key) { return key; }
void DialogBox_TesterMenu::accept_first_suggestion(int) {}
