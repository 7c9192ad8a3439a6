// Window 53 drawn by the program's own renderer (Xvfb): the frame over its
// rectangle, the tab bar's labels in their row and the rule under the tabs.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class TesterMenuFrameGl : public qm::test::FreshGameScreenGl {
 protected:
  static int brightest_red(const sf::Image& image, int x, int y, int w, int h) {
    int best = 0;
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) best = std::max<int>(best, pixel_at(image, px, py).r);
    }
    return best;
  }
};

TEST_F(TesterMenuFrameGl, TheFrameTabsAndRuleAreDrawnAtTheirPixels) {
  game.player->is_game_master = 1;
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  auto& menu = *dynamic_cast<DialogBox_TesterMenu*>(windows.get_dialog(dialog_id::kTesterMenu));
  const sf::Image image = shot_of(menu, 0, 0);
  const int x = menu.x;
  const int y = menu.y;
  ASSERT_EQ(menu.w, 640);
  ASSERT_EQ(menu.h, 446);

  // Black outside the window, the frame inside it.
  EXPECT_EQ(pixel_at(image, x - 3, y + 200), sf::Color::Black);
  EXPECT_EQ(pixel_at(image, x + 320, y + 449), sf::Color::Black);
  EXPECT_GT(brightest_red(image, x, y, 640, 26), 0) << "the header";
  // The level track (30, 30, 34) from x + 16, 218 below the content's top.
  EXPECT_GE(pixel_at(image, x + 16 + 200, y + 64 + 220).r, 20) << "the level track";

  // The current tab's label is bright in its 22-pixel row from x + 14.
  const auto& first_tab = menu.hit_regions[1].area;
  EXPECT_EQ(first_tab.x, x + 14);
  EXPECT_EQ(first_tab.y, y + 32);
  EXPECT_EQ(first_tab.h, 22);
  EXPECT_GT(brightest_red(image, first_tab.x, first_tab.y, first_tab.w, first_tab.h), 150);

  // The rule lies on row y + 56 from x + 12 and is 616 wide.
  const sf::Color on_rule = pixel_at(image, x + 300, y + 56);
  const sf::Color under = pixel_at(image, x + 300, y + 59);
  EXPECT_NE(on_rule, under);
  EXPECT_GT(on_rule.r, on_rule.b) << "gold";
  EXPECT_EQ(pixel_at(image, x + 12 + 620, y + 56), pixel_at(image, x + 12 + 620, y + 59));
}

}  // namespace
