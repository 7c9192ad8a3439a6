// The orbiting status mark: its fade-in when first drawn and after a pause,
// the orbiters' near and far halves, the sparkles and the upkeep that
// forgets unseen objects; and the status byte that switches it on.
#include "client/effects/world_fx/orbit_mark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "client/assets/clock.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/render_state_blocks.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace orbit = qm::client::orbit_mark;
using qm::test::RecordingSprite;

constexpr std::int32_t kId = 12;

class OrbitMark : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads `now` through this fixture at each call, so a test moves the clock by
    // adding to it.
    qm::shared::set_time_ms_source([this] { return now; });
    sheet = new RecordingSprite(7);
    game.effect_sprites.set(orbit::kSprite, sheet);
  }
  // Drops the lambda before the fixture it points into is destroyed.
  void TearDown() override { qm::shared::set_time_ms_source(nullptr); }

  // The centre's alpha when drawn at `now`.
  float centre_alpha() {
    // Forgets earlier draws, so the alpha found belongs to this call.
    sheet->clear();
    orbit::draw(game, kId, 200, 300, 60);
    for (const auto& d : sheet->draws()) {
      if (d.frame == 0) return d.params.alpha;
    }
    // Frames that are almost invisible are never recorded, so a missing centre counts as alpha 0,
    // as at the start of a fade.
    return 0.0f;
  }

  qm::test::FreshStatics statics;
  qm::test::TestGame game;
  RecordingSprite* sheet = nullptr;
  std::int64_t now = 100000;
};

TEST_F(OrbitMark, FadesInOnceOver400MsAndAgainAfter600MsOffScreen) {
  // Each step is added to the clock before drawing. The fade follows 3u^2 - 2u^3 with u the share
  // of 400 ms: at 100 ms u = 0.25 gives 0.1875 - 0.03125 = 0.15625.
  const struct {
    std::int64_t step;
    float alpha;
  } frames[] = {
      {0, 0.0f},  {100, 0.15625f}, {100, 0.5f}, {100, 0.84375f}, {100, 1.0f}, {300, 1.0f},
      // 500 ms unseen is still the same showing.
      {500, 1.0f},
      // 600 ms away: a fresh fade.
      {600, 0.0f}, {200, 0.5f},
  };
  for (const auto& f : frames) {
    now += f.step;
    EXPECT_NEAR(centre_alpha(), f.alpha, 1e-4f) << "at " << now;
  }
}

TEST_F(OrbitMark, OrbitersAndSparklesSitAboveTheLabel) {
  // Seen every 250 ms for a second: fully shown, one second into its orbit.
  for (int i = 0; i < 4; ++i) {
    orbit::draw(game, kId, 200, 300, 60);
    now += 250;
  }
  sheet->clear();
  orbit::draw(game, kId, 200, 300, 60);
  const float d = 1000.0f;
  const float ax = 200.0f;
  const float ay = 300.0f - 60.0f - 31.0f;
  ASSERT_GE(sheet->draws().size(), 6u) << "the centre and five orbiters at least";
  int orbiters = 0;
  for (const auto& draw : sheet->draws()) {
    if (draw.frame == 0) {
      EXPECT_EQ(draw.x, 200);
      EXPECT_EQ(draw.y, 209);
    }
    // Frames 1 to 5 are the orbiters; the sheet's last frame is left out of the count.
    if (draw.frame < 1 || draw.frame > 5) continue;
    ++orbiters;
    const int i = draw.frame - 1;
    // The five stand 72 degrees apart and turn 1.6 radians a second, so after one second the first
    // is at 1.6 radians.
    const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 5.0f + d / 1000.0f * 1.6f;
    const float x = ax + std::cos(angle) * 11.0f;
    // The circle is flattened to 4.62 pixels of height against 11 of width and raised by one
    // pixel.
    const float y = ay + std::sin(angle) * 11.0f * 0.42f - 1.0f;
    EXPECT_EQ(draw.x, static_cast<int>(std::floor(x))) << i;
    EXPECT_EQ(draw.y, static_cast<int>(std::floor(y))) << i;
    // The whole pixel goes into the draw position and the remainder into the offset, so together
    // they give back the exact point.
    EXPECT_NEAR(draw.params.offset_x, x - std::floor(x), 1e-4f) << i;
    EXPECT_NEAR(draw.params.offset_y, y - std::floor(y), 1e-4f) << i;
    // Screen y grows downwards, so a positive sine is the lower, near half of the orbit, drawn
    // almost solid; the far half is faint.
    EXPECT_FLOAT_EQ(draw.params.alpha, std::sin(angle) > 0.0f ? 0.95f : 0.4f) << i;
  }
  EXPECT_EQ(orbiters, 5);
}

TEST_F(OrbitMark, ASpriteWithSixFramesDrawsNothing) {
  auto* short_sheet = new RecordingSprite(6);
  game.effect_sprites.set(orbit::kSprite, short_sheet);
  now += 1000;
  orbit::draw(game, kId, 200, 300, 60);
  EXPECT_TRUE(short_sheet->draws().empty());
  // Giving up must come before the object is noted, or an object that was never shown would be
  // tracked.
  EXPECT_EQ(orbit::tracked(), 0u);
  game.effect_sprites.erase(orbit::kSprite);
  orbit::draw(game, kId, 200, 300, 60);
  EXPECT_EQ(orbit::tracked(), 0u);
}

TEST_F(OrbitMark, AlmostInvisibleFramesAreSkipped) {
  RecordingSprite s(7);
  orbit::draw_frame(s, 0, 1.5f, 2.25f, 0.003f);
  EXPECT_TRUE(s.draws().empty());
  // Rounding goes down, not towards zero: -2.25 becomes -3 with an offset of 0.75. The alpha of 3
  // is held to 1.
  orbit::draw_frame(s, 0, 1.5f, -2.25f, 3.0f);
  ASSERT_EQ(s.draws().size(), 1u);
  EXPECT_EQ(s.draws()[0].x, 1);
  EXPECT_EQ(s.draws()[0].y, -3);
  EXPECT_FLOAT_EQ(s.draws()[0].params.offset_y, 0.75f);
  EXPECT_FLOAT_EQ(s.draws()[0].params.alpha, 1.0f);
}

TEST_F(OrbitMark, TheSpellUpkeepForgetsObjectsUnseenFor5001Ms) {
  orbit::draw(game, kId, 200, 300, 60);
  orbit::draw(game, kId + 1, 200, 300, 60);
  now += 3000;
  orbit::draw(game, kId + 1, 200, 300, 60);
  const auto t = [&](std::int64_t ms) { return static_cast<std::int32_t>(ms); };
  // The first object was last drawn at 100000 and the second at 103000. At 105000 the first has
  // been unseen for exactly 5000 ms and stays; one millisecond more drops it alone.
  qm::client::spell_fx::upkeep(game, t(now - 3000 + 5000));
  EXPECT_EQ(orbit::tracked(), 2u);
  qm::client::spell_fx::upkeep(game, t(now - 3000 + 5001));
  EXPECT_EQ(orbit::tracked(), 1u);
  qm::client::spell_fx::upkeep(game, t(now + 5001));
  EXPECT_EQ(orbit::tracked(), 0u);
}

TEST(OrbitMarkFlag, StatusByte14SwitchesTheMarkOn) {
  CEntityRenderState state;
  AppearanceBlock appearance{};
  StatusBlock status{};
  load_render_state_blocks(state, appearance, status);
  EXPECT_EQ(state.orbit_mark, 0);
  // Only this byte is set, so the other two flags staying 0 shows that it feeds neither of them.
  status[14] = 1;
  load_render_state_blocks(state, appearance, status);
  EXPECT_EQ(state.orbit_mark, 1);
  EXPECT_EQ(state.petrified, 0);
  EXPECT_EQ(state.ghost_form, 0);
}

}  // namespace
