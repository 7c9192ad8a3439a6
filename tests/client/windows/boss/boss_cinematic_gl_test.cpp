// The boss cut-scene's picture on the program's renderer (Xvfb): a known
// world is drawn and captured, the overlay redraws it zoomed on the focus,
// and the letterbox rows come out black.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "client/windows/boss/boss_cinematic.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

using qm::shared::render::RgbaColor;

class BossCinematicGl : public qm::test::FreshGameScreenGl {
 protected:
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    row.type = 100;
    row.key = "testboss";
    row.portrait_path = "sprites/interface/boss_cine_none.png";
    row.portrait_size = 190;
    // The camera aims at (400, 294) while it looks at the boss.
    row.focus_height = 18;
    BossCinematicState& s = boss_cinematic_state();
    s = BossCinematicState{};
    s.active = true;
    s.row = &row;
    s.start_ms = static_cast<std::uint32_t>(now);
    s.speaker_name = "Test Boss";
    s.player_name = "Hero";
    s.first_end = 4.0f;
    s.reply_start = 4.15f;
    s.reply_end = 6.0f;
    s.second_start = 7.5f;
    s.second_end = 10.0f;
    s.end = 10.7f;
    // Only the world and the bars under test.
    game.player->appearance_type = 0;
  }
  void TearDown() override {
    boss_cinematic_state() = BossCinematicState{};
    FreshGameScreenGl::TearDown();
  }

  BossCinematicDef row;
};

TEST_F(BossCinematicGl, TheCapturedWorldIsRedrawnZoomedBetweenBlackLetterboxRows) {
  ASSERT_NE(game.renderer, nullptr);
  // Well after the roar: no shake, no flash, the camera on the boss.
  now += 8750;
  const sf::Image image = shot_drawing(0, 0, [&] {
    const RgbaColor blue{0, 0, 255, 255};
    const RgbaColor green{0, 255, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &blue);
    renderer->fill_rect(390, 284, 20, 20, &green);
    renderer->capture_scene();
    // What the world pass drew is covered by the zoomed copy.
    const RgbaColor red{255, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &red);
    draw_boss_cinematic_overlay(game, boss_cinematic_state());
  });
  auto green_wins = [&](int x, int y) {
    const sf::Color c = pixel_at(image, x, y);
    return c.g > c.b + 40 && c.g > c.r + 40;
  };
  auto blue_wins = [&](int x, int y) {
    const sf::Color c = pixel_at(image, x, y);
    return c.b > c.g + 40 && c.b > c.r + 40;
  };
  // The 20-pixel square about the focus now spans about 40 pixels about the centre.
  for (const auto& [x, y] : {std::pair{400, 300}, std::pair{415, 300}, std::pair{385, 300}, std::pair{400, 315},
                             std::pair{400, 285}}) {
    EXPECT_TRUE(green_wins(x, y)) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{430, 300}, std::pair{370, 300}, std::pair{400, 330}, std::pair{100, 100},
                             std::pair{700, 400}}) {
    EXPECT_TRUE(blue_wins(x, y)) << x << "," << y;
  }

  // Bars 58 rows high; the hint sits at the bottom right, so check left of it.
  for (const int y : {0, 20, 57, 542, 570, 599}) {
    for (const int x : {0, 150, 400, 600}) {
      const sf::Color c = pixel_at(image, x, y);
      EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0)
          << x << "," << y << " = " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
  }
  for (const int y : {59, 540}) EXPECT_TRUE(blue_wins(100, y)) << "the world shows below the bar at " << y;
}

}  // namespace
