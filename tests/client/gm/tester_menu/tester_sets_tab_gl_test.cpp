// The Sets tab drawn by the program's own renderer (Xvfb): the cards'
// outline, lighter under the pointer.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <string>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

// Draws the Sets tab with two sets in it, holds the pointer over the second card and reads single
// pixels out of the resulting image. put() fills the item table that the tab's sets come from, so
// it runs before the dialog is opened. One image serves all the checks: the first card gives the
// idle outline and the second the hovered one.
class TesterSetsTabGl : public qm::test::FreshGameScreenGl {
 protected:
  void put(int id, const std::string& name, std::uint8_t position) {
    auto d = std::make_unique<CItem>();
    d->id = static_cast<std::int16_t>(id);
    d->name = name;
    d->effect_type = 2;
    d->equip_position = position;
    d->display_id = 1;
    game.item_table[static_cast<std::size_t>(id)] = std::move(d);
  }
};

TEST_F(TesterSetsTabGl, CardsHaveAnOutlineThatLightsUnderThePointer) {
  // put() indexes the table by id, so the table is sized first; the highest id used here is 21.
  game.item_table.resize(7000);
  put(10, "Iron Helm", 1);
  put(11, "Iron Boots", 5);
  put(20, "Steel Helm", 1);
  put(21, "Steel Boots", 5);
  game.player->is_game_master = 1;
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  auto& menu = *dynamic_cast<DialogBox_TesterMenu*>(windows.get_dialog(dialog_id::kTesterMenu));
  menu.select_tab(tester_menu::kSetsTab);
  const int x = menu.x + 12;
  const int grid_y = menu.y + 64 + 23;
  // The pointer over the second card.
  const sf::Image image = shot_of(menu, x + 170 + 80, grid_y + 30);
  // Two families with a helm and boots each give two cards. With fewer, no card would lie under
  // the pointer.
  ASSERT_EQ(menu.catalog.item_sets.size(), 2u);

  const sf::Color idle = pixel_at(image, x + 80, grid_y);
  EXPECT_EQ(idle, sf::Color(44, 46, 49)) << "the first card's top edge";
  const sf::Color hovered = pixel_at(image, x + 170 + 80, grid_y);
  EXPECT_EQ(hovered, sf::Color(107, 96, 74)) << "the hovered card's top edge";

  // A one-pixel outline round the 166 x 58 card.
  EXPECT_EQ(pixel_at(image, x, grid_y + 30), sf::Color(44, 46, 49)) << "left edge";
  // The card covers columns x to x + 165 and rows grid_y to grid_y + 57, so 165 and 57 are its
  // last pixels.
  EXPECT_EQ(pixel_at(image, x + 165, grid_y + 30), sf::Color(44, 46, 49)) << "right edge";
  EXPECT_EQ(pixel_at(image, x + 80, grid_y + 57), sf::Color(44, 46, 49)) << "bottom edge";
  EXPECT_NE(pixel_at(image, x + 1, grid_y + 30), sf::Color(44, 46, 49)) << "inside";
  EXPECT_NE(pixel_at(image, x + 80, grid_y + 58), sf::Color(44, 46, 49)) << "below";
}

}  // namespace
