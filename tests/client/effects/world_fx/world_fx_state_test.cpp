// The world effects' clock, colour and curve helpers and shared state.
#include "client/effects/world_fx/world_fx_state.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/BlendMode.hpp>

#include <chrono>
#include <cmath>
#include <limits>

#include "client/effects/world_fx/effect_clock.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace effects = qm::shared::effects;

// These tests drive the effect clock from a hand-moved time point and check the shared effect
// state, batch serials, blend mode, colour packing and curve evaluation. The clock fixture
// installs a source that reads its own member, so advancing that member advances the time every
// effect sees. State that outlives a test is reset through a scoped object, and the helper
// functions are checked against tables of inputs and results.
class WorldFxClock : public ::testing::Test {
 protected:
  void SetUp() override {
    effects::set_effect_clock_source([this] { return now; });
  }
  // The installed source captures this fixture, so it has to be replaced before the fixture is
  // destroyed; otherwise a later clock read would go through a dangling pointer.
  void TearDown() override { effects::set_effect_clock_source({}); }

  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  qm::test::FreshStatics fresh;
};

// The first read fixes the zero point. The three hours added before it vanish, and only the 1250
// ms added after it are reported.
TEST_F(WorldFxClock, FirstReadIsZeroAndLaterReadsCountFromIt) {
  // Time that passed before anyone asked does not count.
  now += std::chrono::hours(3);
  EXPECT_EQ(effects::get_time_ms(), 0);
  now += std::chrono::milliseconds(1250);
  EXPECT_EQ(effects::get_time_ms(), 1250);
  EXPECT_EQ(effects::get_time_ms(), static_cast<std::int64_t>(effects::effect_clock_elapsed_ms()));
}

TEST_F(WorldFxClock, FireActivityIsStampedWithTheEffectClock) {
  // This read starts the clock. Without it the stamp itself would be the first read and would
  // record 0 instead of 700.
  EXPECT_EQ(effects::get_time_ms(), 0);
  now += std::chrono::milliseconds(700);
  effects::note_fire_activity();
  EXPECT_EQ(effects::world_fx_state().fire_activity_ms, 700u);
  // The stamp is a stored value, so it stays at 700 while the clock moves on to 705.
  now += std::chrono::milliseconds(5);
  EXPECT_EQ(effects::world_fx_state().fire_activity_ms, 700u);
}

TEST(WorldFxState, StartsEmptyAndTheFreshStateForgetsThePass) {
  {
    // The inner scope matters: the values written below are dropped when this object is destroyed
    // at the closing brace, and the checks after it see the defaults again.
    qm::test::FreshStatics fresh;
    effects::WorldFxState& s = effects::world_fx_state();
    EXPECT_EQ(s.burning_level, 0);
    EXPECT_FALSE(effects::world_effects_in_3d());
    s.effects_in_3d = true;
    s.view_origin_x = 64.0f;
    s.burning_level = 2;
    EXPECT_TRUE(effects::world_effects_in_3d());
  }
  EXPECT_FALSE(effects::world_effects_in_3d());
  EXPECT_EQ(effects::world_fx_state().view_origin_x, 0.0f);
  EXPECT_EQ(effects::world_fx_state().burning_level, 0);
}

TEST(WorldFxState, BatchSerialsAreNeverZeroAndNeverRepeat) {
  const std::uint64_t a = effects::next_batch_serial();
  const std::uint64_t b = effects::next_batch_serial();
  EXPECT_NE(a, 0u);
  EXPECT_GT(b, a);
  // The 3D queue's own content ids come from the same counter.
  EXPECT_GT(map3d::next_content_id(), b);
}

// The destination is kept whole and the source is scaled by its alpha: 200 at half alpha over 100
// gives about 200. Since nothing is darkened, overlapping effects only brighten.
TEST(WorldFxState, AdditiveBlendAddsSourceTimesItsAlpha) {
  const sf::BlendMode& m = effects::additive_blend();
  EXPECT_EQ(m.colorSrcFactor, sf::BlendMode::SrcAlpha);
  EXPECT_EQ(m.colorDstFactor, sf::BlendMode::One);
  EXPECT_EQ(m.colorEquation, sf::BlendMode::Add);
  EXPECT_EQ(m.alphaSrcFactor, sf::BlendMode::SrcAlpha);
  EXPECT_EQ(m.alphaDstFactor, sf::BlendMode::One);
  EXPECT_EQ(m.alphaEquation, sf::BlendMode::Add);
}

// Red, green and blue arrive on a 0 to 255 scale but alpha on 0 to 1, so alpha is multiplied by
// 255 before rounding: 0.5 gives 127.5 and becomes 128, while 0.998 gives 254.49 and becomes 254.
// An alpha of 7 clamps to 255.
TEST(WorldFxColour, ClampsEachChannelAndRoundsHalfUp) {
  const struct {
    float r, g, b, a;
    effects::Color4 out;
  } cases[] = {
      {300.0f, -5.0f, 127.4f, 0.5f, {255, 0, 127, 128}},
      {127.5f, 0.49f, 254.6f, 0.0f, {128, 0, 255, 0}},
      {10.0f, 20.0f, 30.0f, -1.0f, {10, 20, 30, 0}},
      {std::numeric_limits<float>::infinity(), 1.0f, 1.0f, 7.0f, {255, 1, 1, 255}},
      // NaN, less than nothing, a negative zero and the least float all count as 0.
      {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -0.0f,
       std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0}},
      {std::numeric_limits<float>::denorm_min(), 254.49f, 0.5f, 0.998f, {0, 254, 1, 254}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(effects::make_color(c.r, c.g, c.b, c.a), c.out) << c.r << " " << c.g << " " << c.b << " " << c.a;
  }
}

// A key holds its position, its value and two slopes. Slopes are scaled by the segment length,
// which is why the second segment, of length 2, doubles their effect. Below the first key and
// above the last the end values hold, so -2 gives 0 and 9 gives 4.
TEST(WorldFxCurve, HermiteThroughTheKeysHeldOutsideThem) {
  const effects::CurveKey keys[] = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 5.0f, 5.0f}, {3.0f, 4.0f, 0.0f, 0.0f}};
  const struct {
    float x, value;
  } cases[] = {
      {-2.0f, 0.0f}, {0.0f, 0.0f},   {1.0f, 10.0f}, {3.0f, 4.0f}, {9.0f, 4.0f},
      // Segment 0 at t = 0.5: half of 10 less an eighth of the incoming 5.
      {0.5f, 4.375f},
      // Segment 1 (d = 2) at t = 0.5: 5 + 0.125 * 5 * 2 + 2.
      {2.0f, 8.25f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(effects::interpolate_curve(keys, 3, c.x), c.value) << c.x;
}

TEST(WorldFxCurve, DegenerateTablesStayInsideThem) {
  const effects::CurveKey one[] = {{2.0f, 7.0f, 1.0f, 1.0f}};
  // A single key has no segment to interpolate, so its value holds everywhere. An empty count or a
  // null table gives 0, even when the other argument looks usable.
  EXPECT_EQ(effects::interpolate_curve(one, 1, 5.0f), 7.0f);
  EXPECT_EQ(effects::interpolate_curve(one, 0, 5.0f), 0.0f);
  EXPECT_EQ(effects::interpolate_curve(nullptr, 3, 5.0f), 0.0f);
  // Out of order: never reads past the table, the answer stays finite.
  const effects::CurveKey muddled[] = {{0.0f, 1.0f, 0.0f, 0.0f}, {5.0f, 2.0f, 0.0f, 0.0f}, {4.0f, 3.0f, 0.0f, 0.0f},
                                       {6.0f, 4.0f, 0.0f, 0.0f}};
  // Only finiteness is checked, since keys out of order have no meaningful value to expect.
  EXPECT_TRUE(std::isfinite(effects::interpolate_curve(muddled, 4, 5.5f)));
}

}  // namespace
