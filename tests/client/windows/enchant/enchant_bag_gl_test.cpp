// The enchanting bag drawn by the program's own renderer (Xvfb): the cell
// under the mouse gets the hover fill, its neighbour does not.
#include <gtest/gtest.h>

#include <memory>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/items/item.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

// 0xA037463C: (60, 70, 55) at 160 of 255.
constexpr double kHoverAlpha = 160.0 / 255.0;
constexpr int kHover[3] = {60, 70, 55};

class EnchantBagGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    game.item_table.resize(7000);
    auto definition = std::make_unique<CItem>();
    definition->id = 120;
    definition->name = "Long Sword";
    game.item_table[120] = std::move(definition);
  }
  void TearDown() override { stop_game(); }

  DialogBox_Enchant& window() {
    return *dynamic_cast<DialogBox_Enchant*>(get_dialog_manager()->get_dialog(DialogBox_Enchant::kId));
  }
  sf::Image shot(int mx, int my) { return shot_of(window(), mx, my); }
};

TEST_F(EnchantBagGl, TheHoveredCellHasTheHoverFill) {
  get_dialog_manager()->enable_dialog(DialogBox_Enchant::kId, 0, 0, 0, nullptr);
  shot(799, 599);
  // The main panel hidden, so nothing but the bag lies over the black.
  window().main_shown = 0;
  shot(799, 599);
  const auto bag = window().bag_box();
  // An odd row has no stripe of its own: the fill lies on the black.
  const int cell_x = bag.x + 104 + 22 * 6;
  const int cell_y = bag.y + 88 + 18 * 3;
  const sf::Image over = shot(cell_x + 11, cell_y + 9);
  ASSERT_EQ(window().hover_kind, 3);
  ASSERT_EQ(window().hover_level, 6);
  const sf::Color hovered = pixel_at(over, cell_x + 3, cell_y + 1);
  const int seen[3] = {hovered.r, hovered.g, hovered.b};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(seen[c], kHover[c] * kHoverAlpha, 3.0)
        << "channel " << c << " of " << int(hovered.r) << "," << int(hovered.g) << "," << int(hovered.b);
  }
  const sf::Color neighbour = pixel_at(over, cell_x + 22 + 3, cell_y + 1);
  EXPECT_EQ(neighbour, sf::Color(0, 0, 0)) << int(neighbour.r) << "," << int(neighbour.g) << "," << int(neighbour.b);
}

}  // namespace
