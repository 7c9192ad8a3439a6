// The Create Items tab's count drawn by the program's own renderer (Xvfb): a
// rounded badge in the accent beside the label while items are picked.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_selection.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class TesterSelectionBadgeGl : public qm::test::FreshGameScreenGl {
 protected:
  // Pixels of the accent (86, 176, 230) in the badge's rows of a tab.
  static int accent_pixels(const sf::Image& image, const tester_menu::rect& tab, int window_y) {
    int n = 0;
    for (int py = window_y + 37; py < window_y + 49; ++py) {
      for (int px = tab.x; px < tab.x + tab.w; ++px) {
        const sf::Color c = pixel_at(image, px, py);
        if (c.r >= 76 && c.r <= 96 && c.g >= 166 && c.g <= 186 && c.b >= 220) ++n;
      }
    }
    return n;
  }
};

TEST_F(TesterSelectionBadgeGl, TheCountSitsInAnAccentBadgeOnlyWhileItemsArePicked) {
  game.player->is_game_master = 1;
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  auto& menu = *dynamic_cast<DialogBox_TesterMenu*>(windows.get_dialog(dialog_id::kTesterMenu));

  const sf::Image plain = shot_of(menu, 0, 0);
  EXPECT_EQ(accent_pixels(plain, menu.hit_regions[2].area, menu.y), 0);

  tester_menu::add_to_selection(menu.picked, 1);
  tester_menu::add_to_selection(menu.picked, 2);
  const sf::Image badged = shot_of(menu, 0, 0);
  const tester_menu::rect items_tab = menu.hit_regions[2].area;
  // Most of a badge some 12 pixels wide and 12 high, less the digit.
  EXPECT_GT(accent_pixels(badged, items_tab, menu.y), 60);
  EXPECT_EQ(accent_pixels(badged, menu.hit_regions[3].area, menu.y), 0) << "the Sets tab";
}

}  // namespace
