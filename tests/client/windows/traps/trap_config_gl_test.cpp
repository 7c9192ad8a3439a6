// The Traps window's belt ring drawn by the program's own renderer (Xvfb):
// the sector under the mouse lights up, the others and the gaps between the
// sectors stay as they were.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cmath>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/traps/dialog_box_trap_config.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class TrapConfigGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    TrapState::instance().reset();
    get_game_screen()->dialogs()->enable_dialog(DialogBox_TrapConfig::kId, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    TrapState::instance().reset();
    stop_game();
  }
  DialogBox_TrapConfig& config() {
    return *dynamic_cast<DialogBox_TrapConfig*>(get_game_screen()->dialogs()->get_dialog(DialogBox_TrapConfig::kId));
  }
  // A point of the ring at `radius` and `degrees` (0 right, 90 down), on screen.
  int ring_x(double radius, double degrees) {
    return config().x + 118 + static_cast<int>(std::lround(radius * std::cos(degrees * M_PI / 180.0)));
  }
  int ring_y(double radius, double degrees) {
    return config().y + 159 + static_cast<int>(std::lround(radius * std::sin(degrees * M_PI / 180.0)));
  }
  static int red_minus_blue(const sf::Color& c) { return c.r - c.b; }
};

TEST_F(TrapConfigGl, SectorUnderTheMouseLightsUp) {
  // The mouse far from the ring, then on the right sector (slot 1).
  const sf::Image idle = shot_of(config(), 5, 5);
  const sf::Image lit = shot_of(config(), ring_x(50, 0), ring_y(50, 0));
  // The lit fill is warm (0x282216), the plain one cool (0x0A0C0F).
  const sf::Color lit_pixel = pixel_at(lit, ring_x(45, 20), ring_y(45, 20));
  const sf::Color idle_pixel = pixel_at(idle, ring_x(45, 20), ring_y(45, 20));
  EXPECT_GT(red_minus_blue(lit_pixel), red_minus_blue(idle_pixel) + 8);
  EXPECT_GT(lit_pixel.r, idle_pixel.r + 15);
  // The other sectors do not change.
  for (const double degrees : {-90.0 + 20.0, 90.0 + 20.0, 180.0 + 20.0}) {
    EXPECT_EQ(pixel_at(lit, ring_x(45, degrees), ring_y(45, degrees)),
              pixel_at(idle, ring_x(45, degrees), ring_y(45, degrees)))
        << degrees;
  }
  // The plain sector is the dark fill, not the window body underneath.
  const sf::Color plain = pixel_at(idle, ring_x(45, 200), ring_y(45, 200));
  EXPECT_LT(plain.r + plain.g + plain.b, 3 * 40);
}

}  // namespace
