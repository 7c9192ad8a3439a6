// The open player menu drawn by the program's own renderer (Xvfb), from plain
// white pictures in a scratch data folder, so what shows is the menu's own
// tints: the hovered disc's glow and the name bar's banner.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/players/player_menu.h"
#include "client/world/commands/object_picking.h"
#include "tests/client/windows/profile/card_pictures_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::colour_near;

class PlayerMenuGl : public qm::test::CardPicturesGl {
 protected:
  void SetUp() override {
    CardPicturesGl::SetUp();
    sf::Image grad;
    grad.create(256, 32, sf::Color::White);
    ASSERT_TRUE(grad.saveToFile((folder / "hrui_banner_grad.png").string()));
  }

  DialogBox_PlayerMenu& open_menu() {
    mouse_cursor::HoverTarget target;
    target.valid = 1;
    target.kind = 1;
    target.id = 4242;
    target.name = "Bram";
    target.screen_x = 400;
    target.screen_y = 300;
    EXPECT_TRUE(DialogBox_PlayerMenu::open_for(target));
    return *dynamic_cast<DialogBox_PlayerMenu*>(get_dialog_manager()->get_dialog(DialogBox_PlayerMenu::kId));
  }

};

TEST_F(PlayerMenuGl, TheHoveredDiscGlowsAndTheOthersDoNot) {
  DialogBox_PlayerMenu& menu = open_menu();
  const PlayerMenuLayout l = menu.layout(menu.anchor_x, menu.anchor_y);
  const PlayerMenuLayout::Entry trade = l.entries[DialogBox_PlayerMenu::kTrade];
  const PlayerMenuLayout::Entry cancel = l.entries[DialogBox_PlayerMenu::kCancel];
  const sf::Image shot = shot_of(menu, static_cast<int>(trade.centre_x), static_cast<int>(trade.centre_y));
  // 20 px below the centre: past the ring, inside the glow (10 px wide).
  const sf::Color glow = pixel_at(shot, static_cast<int>(trade.centre_x), static_cast<int>(trade.centre_y) + 20);
  EXPECT_TRUE(colour_near(glow, {208, 172, 85}, 12)) << int(glow.r) << "," << int(glow.g) << "," << int(glow.b);
  const sf::Color plain = pixel_at(shot, static_cast<int>(cancel.centre_x), static_cast<int>(cancel.centre_y) + 20);
  EXPECT_TRUE(colour_near(plain, {0, 0, 0}, 4)) << int(plain.r) << "," << int(plain.g) << "," << int(plain.b);
  // Both discs show their dark face below the highlight.
  for (const PlayerMenuLayout::Entry& e : {trade, cancel}) {
    EXPECT_TRUE(colour_near(pixel_at(shot, static_cast<int>(e.centre_x), static_cast<int>(e.centre_y) + 12),
                            {0x0A, 0x0C, 0x10}, 8));
  }
}

TEST_F(PlayerMenuGl, TheNameSitsOnABannerBar) {
  DialogBox_PlayerMenu& menu = open_menu();
  const PlayerMenuLayout l = menu.layout(menu.anchor_x, menu.anchor_y);
  const sf::Image shot = shot_of(menu, 0, 0);
  // Left of the centred name, the banner's tint over the whole bar height.
  for (const int dy : {3, 10, 16}) {
    const sf::Color got = pixel_at(shot, l.bar_x + 4, l.bar_y + dy);
    EXPECT_TRUE(colour_near(got, {0xBA, 0xAD, 0x8B}, 10))
        << dy << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
  EXPECT_TRUE(colour_near(pixel_at(shot, l.bar_x - 3, l.bar_y + 10), {0, 0, 0}, 4));
}

}  // namespace
