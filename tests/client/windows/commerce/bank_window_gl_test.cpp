// The warehouse window drawn by the program's own renderer (Xvfb): the grid
// cell under the mouse wears the gold frame, the others their dark one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class BankWindowGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    auto definition = std::make_unique<CItem>();
    definition->id = 20;
    definition->name = "Long Sword";
    game.item_table[20] = std::move(definition);
    for (int slot = 0; slot < 3; ++slot) {
      auto item = std::make_unique<CItem>();
      item->id = 20;
      item->count = 1;
      game.player->warehouse[static_cast<std::size_t>(slot)] = std::move(item);
    }
    get_dialog_manager()->enable_dialog(DialogBox_Bank::kId, 0, 0, 0, nullptr);
    bank().grid_view = true;
    bank().rebuild_view();
    ASSERT_EQ(bank().view.size(), 3u);
  }
  void TearDown() override { stop_game(); }
  DialogBox_Bank& bank() {
    return *dynamic_cast<DialogBox_Bank*>(get_dialog_manager()->get_dialog(DialogBox_Bank::kId));
  }
  // The left edge of grid cell `column` in the first row, halfway down.
  int edge_x(int column) { return bank().x + 8 + 52 * column; }
  int edge_y() { return bank().y + 96 + 25; }
  static bool near(const sf::Color& c, int r, int g, int b) {
    return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
  }
};

TEST_F(BankWindowGl, TheCellUnderTheMouseWearsTheGoldFrame) {
  const sf::Image image = shot_of(bank(), edge_x(1) + 25, edge_y());
  const sf::Color hovered = pixel_at(image, edge_x(1), edge_y());
  const sf::Color other = pixel_at(image, edge_x(0), edge_y());
  EXPECT_TRUE(near(hovered, 212, 166, 74)) << int(hovered.r) << "," << int(hovered.g) << "," << int(hovered.b);
  EXPECT_FALSE(near(other, 212, 166, 74)) << int(other.r) << "," << int(other.g) << "," << int(other.b);
  EXPECT_GT(other.r, 40) << "the others keep a dark brown frame";
  EXPECT_LT(other.r, 120);
  EXPECT_EQ(bank().hovered_slot, 1);

  // In the gap next to the cell no frame is gold.
  const sf::Image gap = shot_of(bank(), edge_x(1) - 1, edge_y());
  EXPECT_FALSE(near(pixel_at(gap, edge_x(1), edge_y()), 212, 166, 74));
  EXPECT_EQ(bank().hovered_slot, -1);
}

}  // namespace
