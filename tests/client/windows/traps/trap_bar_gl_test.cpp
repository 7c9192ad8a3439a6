// The trap bar drawn by the program's own renderer (Xvfb): a running
// cooldown shades the part of the slot box still to run, a sector from the
// top going clockwise, and leaves the rest of the box as it was.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "client/core/settings/config_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/traps/dialog_box_trap_bar.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

constexpr int kSlotBox = 26;

class TrapBarGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    TrapState::instance().reset();
    ConfigManager::get().traps.barX = 300;
    ConfigManager::get().traps.barY = 300;
    ConfigManager::get().traps.barVertical = -1;
    get_game_screen()->dialogs()->enable_dialog(DialogBox_TrapBar::kId, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    TrapState::instance().reset();
    stop_game();
  }
  DialogBox_TrapBar& bar() {
    return *dynamic_cast<DialogBox_TrapBar*>(get_game_screen()->dialogs()->get_dialog(DialogBox_TrapBar::kId));
  }
  // The bar over white, the mouse far away.
  sf::Image shot() {
    return shot_drawing(5, 5, [&] {
      const qm::shared::render::RgbaColor white{255, 255, 255, 255};
      renderer->fill_rect(0, 0, 800, 600, &white);
      bar().on_draw();
    });
  }
  static int brightness(const sf::Color& c) { return c.r + c.g + c.b; }
};

TEST_F(TrapBarGl, CooldownShadesTheRemainingSectorOfTheSlot) {
  ASSERT_EQ(bar().x, 300);
  // Slot 1's box starts 48 pixels along and 4 across.
  const int cx = 300 + 48 + kSlotBox / 2;
  const int cy = 300 + 4 + kSlotBox / 2;
  struct Probe {
    int dx, dy;
  };
  // One probe per eighth of the box, clockwise from just right of the top.
  const Probe probes[] = {{3, -9}, {9, -3}, {9, 3}, {3, 9}, {-3, 9}, {-9, 3}, {-9, -3}, {-3, -9}};
  const sf::Image idle = shot();
  struct Case {
    std::int32_t left_ms;
    int shaded_eighths;
  };
  const Case cases[] = {{2500, 2}, {5000, 4}, {7500, 6}, {10000, 8}, {20000, 8}};
  for (const Case& c : cases) {
    TrapState::instance().cooldown[1] = 10000;
    TrapState::instance().ready_at[1] = trap_now_ms() + c.left_ms;
    const sf::Image image = shot();
    for (int i = 0; i < 8; ++i) {
      const int px = cx + probes[i].dx;
      const int py = cy + probes[i].dy;
      const int before = brightness(pixel_at(idle, px, py));
      const int after = brightness(pixel_at(image, px, py));
      if (i < c.shaded_eighths) {
        EXPECT_LT(after, before - 20) << c.left_ms << " ms, eighth " << i;
      } else {
        EXPECT_EQ(after, before) << c.left_ms << " ms, eighth " << i;
      }
    }
    // The neighbouring slot has no cooldown and stays as it was.
    EXPECT_EQ(brightness(pixel_at(image, cx + 30 + 9, cy - 3)), brightness(pixel_at(idle, cx + 30 + 9, cy - 3)));
  }
}

}  // namespace
