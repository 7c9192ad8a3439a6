// Stand-in bodies until the Bots tab's frame, reply and list land.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

namespace tester_menu {
// Routes the bots view to its list or its settings, both empty when drawn, while names come back
// as the raw key and replies are ignored.
std::string bot_activity_name(std::string_view key) { return std::string(key); }
std::string bot_personality_name(std::string_view key) { return std::string(key); }
}  // namespace tester_menu

void DialogBox_TesterMenu::draw_bots(const rect& content) {
  if (!bots.bots_state_known) return;
  if (bots.bots_view == 1) {
    // The list leaves the top 26 pixels free: a content height of 300 leaves it 274.
    draw_bots_list({content.x, content.y + 26, content.w, content.h - 26});
  } else {
    draw_bots_config(content);
  }
}
void DialogBox_TesterMenu::handle_bots_reply(const std::uint8_t*, std::size_t) {}
void DialogBox_TesterMenu::draw_bots_list(const rect&) {}
std::vector<const tester_menu::BotEntry*> DialogBox_TesterMenu::shown_bots() const { return {}; }
void DialogBox_TesterMenu::mark_shown() {}
