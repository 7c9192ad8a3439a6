// The lightning bolt and its sparks drawn by the program's own renderer
// (Xvfb), read back over black.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/lightning_strike.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace effects = qm::shared::effects;

class LightningDrawGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    effects::set_effect_clock_source([this] { return clock; });
    effects::get_time_ms();  // latch the origin at 0
    start_game();
  }
  void TearDown() override {
    stop_game();
    effects::set_effect_clock_source({});
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  // A straight bolt from the top of the screen down to (400, 300).
  effects::LightningState& strike() {
    effects::LightningState& s = effects::lightning_state();
    s = {};
    s.active = true;
    s.built = true;
    s.start = 0;
    s.screen_x = 400.0f;
    s.screen_y = 300.0f;
    effects::build_lightning_bolt(0.0f, -300.0f, 0.0f, 0.0f, 0.0f, 0, s.bolt, 1.5f);
    return s;
  }
  sf::Image shot_at(int ms) {
    clock = origin + std::chrono::milliseconds(ms);
    return shot_drawing(0, 0, [this] { game.draw_lightning(); });
  }
  static int sum(const sf::Color& c) { return c.r + c.g + c.b; }

  std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point clock = origin;
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(LightningDrawGl, TheCoreIsBrightDownToTheStruckPoint) {
  strike();
  const sf::Image shot = shot_at(10);
  for (const int y : {20, 150, 296}) {
    const sf::Color core = pixel_at(shot, 400, y);
    EXPECT_GT(core.r, 240) << y;
    EXPECT_GT(core.g, 240) << y;
    EXPECT_GT(core.b, 240) << y;
  }
  // The blue outer glow reaches a few pixels out; nothing lies beyond it.
  const sf::Color glow = pixel_at(shot, 405, 150);
  EXPECT_GT(glow.b, glow.r);
  EXPECT_GT(glow.b, 0);
  EXPECT_EQ(sum(pixel_at(shot, 412, 150)), 0);
  EXPECT_EQ(sum(pixel_at(shot, 400, 310)), 0);  // below the struck point
  EXPECT_TRUE(effects::lightning_state().active);
}

TEST_F(LightningDrawGl, SparksOutliveTheFadedBolt) {
  effects::LightningState& s = strike();
  s.sparks = {{-100.0f, 0.0f}, {100.0f, -200.0f}};
  // At 100 ms: (390, 306), just on the line 6 px below the struck point,
  // and (410, 286).
  const sf::Image early = shot_at(100);
  const sf::Color a = pixel_at(early, 390, 306);
  const sf::Color b = pixel_at(early, 410, 286);
  for (const sf::Color& c : {a, b}) {
    EXPECT_NEAR(c.r, 219, 4);
    EXPECT_NEAR(c.g, 197, 4);
    EXPECT_NEAR(c.b, 137, 4);
  }

  // At 600 ms the bolt has faded out; a fast spark is still up at (400, 36)
  // and one that has fallen below the line is not drawn.
  s.sparks = {{0.0f, -800.0f}, {-100.0f, 0.0f}};
  const sf::Image late = shot_at(600);
  EXPECT_EQ(sum(pixel_at(late, 400, 150)), 0);  // brightness 0: no bolt
  const sf::Color spark = pixel_at(late, 400, 300 - 480 + 216);
  EXPECT_NEAR(spark.r, 36, 4);  // 255 x (1 - 600/700)
  EXPECT_GT(spark.g, 0);
  EXPECT_EQ(sum(pixel_at(late, 340, 516)), 0);
}

TEST_F(LightningDrawGl, TheStrikeEndsAfter1200Ms) {
  strike();
  shot_at(1200);
  EXPECT_TRUE(effects::lightning_state().active);
  const sf::Image after = shot_at(1201);
  EXPECT_FALSE(effects::lightning_state().active);
  EXPECT_EQ(sum(pixel_at(after, 400, 150)), 0);
}

}  // namespace
