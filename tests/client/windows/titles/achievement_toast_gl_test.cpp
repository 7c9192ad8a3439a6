// The unlock toast drawn by the program's own renderer (Xvfb) through the
// game screen's render call: at its resting place in the bottom right, the
// box darkening what lies under it and the icon's outline in the colour of
// the achievement's points.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/client/windows/titles/achievement_support.h"

namespace {

class AchievementToastGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override { stop_game(); }

  DialogBox_Achievements& book() {
    return *dynamic_cast<DialogBox_Achievements*>(get_game_screen()->dialogs()->get_dialog(DialogBox_Achievements::kId));
  }
  // The toast drawn through the render pass over a grey screen.
  sf::Image toast_shot() {
    return shot_drawing(0, 0, [&] {
      const qm::shared::render::RgbaColor grey{128, 128, 128, 255};
      renderer->fill_rect(0, 0, 800, 600, &grey);
      RenderPassCalls calls(*get_game_screen());
      calls.call(RenderCall::kAchievementToast);
    });
  }
  static bool near(const sf::Color& c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
  }
};

TEST_F(AchievementToastGl, RestsBottomRightWithTheOutlineInThePointsColour) {
  const auto unlock = qm::test::achievement_unlock(3, 120, "Dragonbane", 3, 500);
  ASSERT_TRUE(game.notify_dispatch(qm::test::kAchievementNotifyId, unlock.data(), unlock.size()));
  toast_shot();  // the first frame starts it
  now += 1000;
  const sf::Image image = toast_shot();

  // Points of 100 and more: 0xB04AD8. Its pixels are the icon's two outlines.
  int left = 800, right = -1, top = 600, bottom = -1;
  for (int y = 300; y < 600; ++y) {
    for (int x = 300; x < 800; ++x) {
      if (!near(pixel_at(image, x, y), 0xB0, 0x4A, 0xD8, 6)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no outline drawn";
  EXPECT_EQ(right - left + 1, 34);
  EXPECT_EQ(bottom - top + 1, 34);
  EXPECT_TRUE(near(pixel_at(image, left + 1, top + 17), 0xB0, 0x4A, 0xD8, 6)) << "the inner outline";

  // The box ends 13 px before the screen's right edge and 77 px above its
  // bottom; the icon box sits 9 px inside its left edge.
  const int box_left = left - 9;
  const sf::Color inside = pixel_at(image, 785, top + 17);
  EXPECT_LT(inside.r, 60) << "the dark fill";
  EXPECT_TRUE(near(pixel_at(image, 788, top + 17), 128, 128, 128, 3)) << "right of the box";
  EXPECT_TRUE(near(pixel_at(image, box_left - 2, top + 17), 128, 128, 128, 3)) << "left of the box";
  EXPECT_LT(pixel_at(image, box_left + 3, top + 17).r, 60);
  EXPECT_TRUE(near(pixel_at(image, 700, 524), 128, 128, 128, 3)) << "below the box";
  EXPECT_LT(pixel_at(image, 785, 520).r, 60);
}

}  // namespace
