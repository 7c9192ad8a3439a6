// The upgrade cards drawn by the program's own renderer (Xvfb): a card whose
// picture file is in the game folder shows it one pixel inside its corner,
// the hovered card shows its hover picture, and a card without one keeps its
// plain fill.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <filesystem>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_upgrade_table.h"
#include "client/windows/guild/guild_upgrades_page.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

const sf::Color kPicture(200, 60, 40);
const sf::Color kHoverPicture(40, 180, 220);
constexpr int kWindowX = 100;
constexpr int kWindowY = 40;

class GuildUpgradesPageGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    game.guild_rank = 0;
    menu().x = kWindowX;
    menu().y = kWindowY;
    menu().page = GuildMenuPage::Upgrades;
    menu().selected_upgrade = -1;
  }
  void TearDown() override { stop_game(); }

  DialogBox_GuildMenu& menu() {
    return *dynamic_cast<DialogBox_GuildMenu*>(get_game_screen()->dialogs()->get_dialog(DialogBox_GuildMenu::kId));
  }
  void picture(const char* path, const sf::Color& colour) {
    sf::Image image;
    image.create(54, 54, colour);
    std::filesystem::create_directories((dir.path() / path).parent_path());
    ASSERT_TRUE(image.saveToFile((dir.path() / path).string()));
  }
  sf::Image shot(int mx, int my) {
    return shot_drawing(mx, my, [&] {
      draw_upgrades_page(menu(), kWindowX, kWindowY, DialogBox_GuildMenu::kWidth, DialogBox_GuildMenu::kHeight, mx,
                         my);
    });
  }
  // Within the rounding of the picture's colours.
  static bool near(const sf::Color& c, const sf::Color& want) {
    return std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) <= 9;
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(GuildUpgradesPageGl, CardsShowTheirPictureFromTheGameFolder) {
  const GuildUpgrade& warehouse = kGuildUpgrades[0];
  picture(warehouse.image, kPicture);
  picture(warehouse.hover_image, kHoverPicture);
  // The Warehouse card's corner, its picture's middle, and a spot without
  // text in the Captains card beside it, which has no picture.
  const int card_x = kWindowX + 8;
  const int card_y = kWindowY + 114;
  const int inner_x = card_x + 1 + 27;
  const int inner_y = card_y + 1 + 27;
  const int captains_x = kWindowX + 184 + 160;

  const sf::Image away = shot(0, 0);
  EXPECT_TRUE(near(pixel_at(away, inner_x, inner_y), kPicture));
  EXPECT_TRUE(near(pixel_at(away, card_x + 1, card_y + 1), kPicture)) << "from one pixel inside the corner";
  EXPECT_FALSE(near(pixel_at(away, card_x + 56, inner_y), kPicture)) << "54 wide";
  const sf::Color plain_fill = pixel_at(away, captains_x, card_y + 50);
  EXPECT_LT(plain_fill.r + plain_fill.g + plain_fill.b, 60) << "the dark fill where no picture is";

  const sf::Image hovered = shot(inner_x, inner_y);
  EXPECT_TRUE(near(pixel_at(hovered, inner_x, inner_y), kHoverPicture));
}

}  // namespace
