// The mount window drawn by the running game (Xvfb): the health and energy
// bars fill 280 pixels times their share of 100, and stop there.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <string>
#include <tuple>

#include "client/base/static_reset.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/mounts/mount_window.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

// The test sets a mount state, takes a screenshot of the real window and reads single pixels on
// both sides of the point where each bar should end. These two colours are what a filled bar must
// show. The fixture starts the game and opens the mount window for each test, and it borrows the
// window pointer from the dialog manager.
const sf::Color kHealth(160, 40, 40);
const sf::Color kEnergy(208, 160, 32);

// The colour channels are bytes; to_string widens them, so a failure message shows numbers and not
// characters.
std::string show(const sf::Color& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class MountWindowGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
    DialogManager& windows = *get_game_screen()->dialogs();
    windows.enable_dialog(DialogBox_Mount::kId, 0, 0, 0, nullptr);
    // The cast gives null if the window is absent or of another type, which is why the test
    // asserts the pointer before using it.
    window = dynamic_cast<DialogBox_Mount*>(windows.get_dialog(DialogBox_Mount::kId));
  }
  void TearDown() override {
    qm::shared::reset_process_statics();
    stop_game();
  }
  DialogBox_Mount* window = nullptr;
};

TEST_F(MountWindowGl, BarsFillTwoHundredEightyTimesTheirShare) {
  ASSERT_NE(window, nullptr);
  struct Case {
    float health;
    float energy;
  } cases[] = {{50.0f, 75.0f}, {100.0f, 30.0f}, {25.0f, 100.0f}};
  // Health and energy differ in each case, so a bar drawn from the wrong value is noticed.
  for (const Case& c : cases) {
    game.mount_state = PlayerMountState{true, c.health, c.energy, 7, false};
    // The mouse away from the window, so nothing lights.
    const sf::Image image = shot_of(*window, 790, 590);
    for (const auto& [bar_y, value, colour] :
         {std::tuple{DialogBox_Mount::kHealthBarY, c.health, kHealth}, std::tuple{DialogBox_Mount::kEnergyBarY, c.energy, kEnergy}}) {
      // For example 30 gives 84 pixels and 75 gives 210. The samples lie two pixels from the end,
      // so an edge that is off by one does not matter.
      const int filled = static_cast<int>(280.0f * value / 100.0f);
      const int y = window->y + bar_y + 15 + 4;
      const int left = window->x + DialogBox_Mount::kBarX;
      const sf::Color inside = pixel_at(image, left + filled - 2, y);
      EXPECT_TRUE(qm::test::colour_near(inside, colour, 10)) << value << ": " << show(inside);
      EXPECT_TRUE(qm::test::colour_near(pixel_at(image, left + 2, y), colour, 10)) << value;
      // A full bar has 280 pixels, and a sample two pixels further on would lie outside the bar
      // and tell nothing.
      if (filled < 278) {
        const sf::Color past = pixel_at(image, left + filled + 2, y);
        // The tolerance is wider than for the match, so the pixel past the end has to differ
        // clearly and not just slightly.
        EXPECT_FALSE(qm::test::colour_near(past, colour, 40)) << value << ": " << show(past);
      }
    }
  }
}

}  // namespace
