// The shield popup drawn by the program's own renderer (Xvfb) over the
// window: its body over what lies below, and the gold "Shield item" button
// that turns into the skin's "Remove shield" once the item is shielded.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <memory>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class TesterShieldPopupGl : public qm::test::FreshGameScreenGl {};

TEST_F(TesterShieldPopupGl, GoldShieldButtonBecomesRemoveShieldOnceShielded) {
  game.player->is_game_master = 1;
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  auto& menu = *dynamic_cast<DialogBox_TesterMenu*>(windows.get_dialog(dialog_id::kTesterMenu));
  for (int i = 0; i < 6; ++i) {
    auto item = std::make_unique<CItem>();
    item->id = 310;
    menu.players.warehouse_items.push_back(std::move(item));
    menu.players.warehouse_flags.push_back(0);
  }
  menu.players.shield_target.grid = 1;
  menu.players.shield_target.index = 5;
  const tester_menu::rect grid{menu.x + 182, menu.y + 110, 400, 300};
  // Ten columns: item 5 is the sixth cell of the first row.
  const int px = grid.x + 5 * 37 + 40;
  const int py = grid.y;

  const sf::Image open = shot_drawing(0, 0, [&] {
    menu.on_draw();
    menu.draw_shield_popup(grid);
  });
  const sf::Color face = pixel_at(open, px + 11, py + 80);
  EXPECT_EQ(face.r, 74);
  EXPECT_EQ(face.g, 60);
  EXPECT_EQ(face.b, 28);
  EXPECT_FALSE(menu.drawing_popup);

  menu.players.warehouse_flags[5] = 2;
  const sf::Image shielded = shot_drawing(0, 0, [&] {
    menu.on_draw();
    menu.draw_shield_popup(grid);
  });
  EXPECT_NE(pixel_at(shielded, px + 11, py + 80), face);

  // Without the popup the same place shows the window below.
  menu.players.shield_target.clear();
  const sf::Image closed = shot_drawing(0, 0, [&] {
    menu.on_draw();
    menu.draw_shield_popup(grid);
  });
  EXPECT_NE(pixel_at(closed, px + 11, py + 80), face);
}

}  // namespace
