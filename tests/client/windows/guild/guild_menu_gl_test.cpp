// The guild window's tab strip drawn by the program's own renderer (Xvfb):
// the tab of the page shown stands out from the others, and follows the
// page when another tab is chosen.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <array>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

constexpr int kWindowX = 100;
constexpr int kWindowY = 40;
constexpr int kTabs = 6;

class GuildMenuGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    game.guild_rank = 0;
    menu().x = kWindowX;
    menu().y = kWindowY;
  }
  // The chat page starts typing into the window's text, which goes with it.
  void TearDown() override {
    text_input_manager::end_input();
    stop_game();
  }

  DialogBox_GuildMenu& menu() {
    return *dynamic_cast<DialogBox_GuildMenu*>(get_game_screen()->dialogs()->get_dialog(DialogBox_GuildMenu::kId));
  }
  // The light in each of the six tabs, 57 pixels wide from x + 8 at y + 62.
  std::array<long, kTabs> tab_light(GuildMenuPage page) {
    menu().page = page;
    menu().mode = GuildMenuMode::None;
    const sf::Image image = shot_drawing(0, 0, [&] { menu().draw_in_host(); });
    std::array<long, kTabs> light{};
    for (int tab = 0; tab < kTabs; ++tab) {
      for (int y = kWindowY + 62; y < kWindowY + 82; ++y) {
        for (int x = kWindowX + 8 + 57 * tab; x < kWindowX + 8 + 57 * (tab + 1); ++x) {
          const sf::Color c = pixel_at(image, x, y);
          light[static_cast<std::size_t>(tab)] += c.r + c.g + c.b;
        }
      }
    }
    return light;
  }
};

TEST_F(GuildMenuGl, TheShownPagesTabStandsOut) {
  // Each tab against itself while another page shows, so the label's own
  // length does not count.
  const std::pair<GuildMenuPage, int> pages[] = {
      {GuildMenuPage::Info, 0}, {GuildMenuPage::Members, 1}, {GuildMenuPage::Chat, 4}, {GuildMenuPage::Upgrades, 5}};
  const auto on_war = tab_light(GuildMenuPage::War);
  for (const auto& [page, selected] : pages) {
    const auto light = tab_light(page);
    const auto i = static_cast<std::size_t>(selected);
    EXPECT_GT(light[i], on_war[i] * 5 / 4) << "tab " << selected << " shown and not";
    for (int tab = 0; tab < kTabs; ++tab) {
      if (tab == selected || tab == 2) continue;
      const auto t = static_cast<std::size_t>(tab);
      EXPECT_NEAR(light[t], on_war[t], on_war[t] / 20) << "tab " << tab << " stays as it was";
    }
  }
}

}  // namespace
