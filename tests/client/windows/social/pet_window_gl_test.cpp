// The pet card drawn by the program's own renderer (Xvfb): a pet at upgrade
// level 3 shows three gold diamonds and two dark ones.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstring>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

constexpr int kWindowX = 100;
constexpr int kWindowY = 40;

class PetWindowGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    pets().x = kWindowX;
    pets().y = kWindowY;
  }
  void TearDown() override { stop_game(); }

  DialogBox_Pet& pets() {
    return *dynamic_cast<DialogBox_Pet*>(get_game_screen()->dialogs()->get_dialog(DialogBox_Pet::kId));
  }
};

TEST_F(PetWindowGl, LevelThreeShowsThreeGoldDiamonds) {
  PetSlot& pet = game.player->pets[0];
  pet.species = 5;
  std::memcpy(pet.name.data(), "Coop", 4);
  pet.hp = 50;
  pet.max_hp = 100;
  pet.level = 3;
  game.player->selected_pet_slot = 0;
  const sf::Image image = shot_drawing(0, 0, [&] { pets().draw_in_host(); });
  for (int i = 0; i < 5; ++i) {
    // The middle row of each diamond, at (x + 22 + 15 i, y + 233).
    const sf::Color c = pixel_at(image, kWindowX + 22 + 15 * i, kWindowY + 233);
    SCOPED_TRACE(i);
    if (i < 3) {
      EXPECT_GT(c.r, 230);
      EXPECT_GT(c.g, 180);
      EXPECT_LT(c.b, 120);
    } else {
      EXPECT_LT(c.r, 80);
      EXPECT_LT(c.g, 70);
    }
  }
}

}  // namespace
