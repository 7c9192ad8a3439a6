// The lightning strike: its start, sparks, bolt, flicker and end.
#include "client/effects/world_fx/lightning_strike.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/world_fissures.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/client/effects/world_fx/world_fx_test_support.h"
#include "tests/support/rand_script.h"

namespace {

namespace effects = qm::shared::effects;
using effects::BoltSegment;

using LightningStrikes = qm::test::EffectClockTest;

// Turns degrees into radians.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// Each spark takes three draws in a row: its angle and two separate speeds, one for each axis. The
// angle runs from 189 to 351 degrees, the sideways speed from 90 to 260 and the upward speed from
// 120 to 320.
TEST_F(LightningStrikes, AStrikeOpensAPlainFissureAndThrowsSparksUpward) {
  advance(300);
  // Spark 0 at the lowest draws, spark 1 at the highest, the rest halfway.
  qm::test::RandScript rand({0, 0, 0, 32767, 32767, 32767}, 16384);
  effects::start_lightning_strike(320.0f, 640.0f);
  const effects::LightningState& s = effects::lightning_state();
  EXPECT_TRUE(s.active);
  EXPECT_FALSE(s.built);
  EXPECT_EQ(s.start, 300u);
  EXPECT_FLOAT_EQ(s.strike_x, 320.0f);
  EXPECT_FLOAT_EQ(s.strike_y, 640.0f);
  ASSERT_EQ(s.sparks.size(), 26u);
  // 78 draws in all, so opening the fissure takes none from this script.
  EXPECT_EQ(rand.draws(), 26u * 3u);
  EXPECT_NEAR(s.sparks[0].vx, 90.0f * std::cos(189.0f * kDeg), 1e-3f);
  EXPECT_NEAR(s.sparks[0].vy, 120.0f * std::sin(189.0f * kDeg), 1e-3f);
  EXPECT_NEAR(s.sparks[1].vx, 260.0f * std::cos(351.0f * kDeg), 1e-3f);
  EXPECT_NEAR(s.sparks[1].vy, 320.0f * std::sin(351.0f * kDeg), 1e-3f);
  const float half = 16384.0f / 32767.0f;
  // The same range in radians: 189 degrees plus up to 162 more. The middle draw gives about 270
  // degrees, almost straight up.
  const float angle = 3.2986722f + 2.8274336f * half;
  for (std::size_t i = 2; i < s.sparks.size(); ++i) {
    EXPECT_NEAR(s.sparks[i].vx, (90.0f + 170.0f * half) * std::cos(angle), 1e-3f);
    EXPECT_NEAR(s.sparks[i].vy, (120.0f + 200.0f * half) * std::sin(angle), 1e-3f);
  }
  for (const auto& v : s.sparks) EXPECT_LT(v.vy, 0.0f);  // all upward on the screen

  const auto& list = effects::world_fissures();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FLOAT_EQ(list[0].x, 320.0f);
  EXPECT_EQ(list[0].duration, 0u);
  EXPECT_FLOAT_EQ(list[0].strength, 1.3f);
  // The depth follows from the fissure's own scale; a scale of 1 would give 1.6 x 2 x 60 = 192.
  EXPECT_FLOAT_EQ(list[0].depth, (list[0].scale + 0.6f) * 2.0f * 60.0f);
}

// The list holds 12 plain fissures and drops the oldest first. Of the 20 strikes at x = 0 to 1900,
// the first eight go, so the front one is at 800.
TEST_F(LightningStrikes, StrikesKeepThePlainFissuresBounded) {
  qm::test::SeededRand rand(1);
  for (int i = 0; i < 20; ++i) effects::start_lightning_strike(100.0f * i, 0.0f);
  const auto& list = effects::world_fissures();
  ASSERT_EQ(list.size(), 12u);
  EXPECT_FLOAT_EQ(list.front().x, 800.0f);
  EXPECT_FLOAT_EQ(list.back().x, 1900.0f);
}

// The strike state is one shared object, so s also shows the second strike. The old bolt has to be
// emptied because build_lightning_bolt appends; otherwise both bolts would be drawn. Fissures are
// not replaced but add up.
TEST_F(LightningStrikes, ASecondStrikeStartsOver) {
  qm::test::SeededRand rand(2);
  effects::start_lightning_strike(10.0f, 20.0f);
  effects::LightningState& s = effects::lightning_state();
  s.built = true;
  s.screen_x = 50.0f;
  effects::build_lightning_bolt(0.0f, -300.0f, 0.0f, 0.0f, 70.0f, 2, s.bolt, 1.5f);
  advance(400);
  effects::start_lightning_strike(30.0f, 40.0f);
  EXPECT_TRUE(s.active);
  EXPECT_FALSE(s.built);
  EXPECT_TRUE(s.bolt.empty());
  EXPECT_EQ(s.sparks.size(), 26u);
  EXPECT_EQ(s.start, 400u);
  EXPECT_FLOAT_EQ(s.strike_x, 30.0f);
  EXPECT_FLOAT_EQ(s.screen_x, 0.0f);
  EXPECT_EQ(effects::world_fissures().size(), 2u);
}

// Not a number, infinite, and finite but too far out. The check has to come before any change,
// since neither the running strike nor the fissure list may be touched.
TEST_F(LightningStrikes, UnusablePositionsStrikeNothing) {
  effects::start_lightning_strike(10.0f, 20.0f);
  const float bad[][2] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {0.0f, std::numeric_limits<float>::infinity()},
                          {-2e7f, 0.0f}};
  for (const auto& p : bad) effects::start_lightning_strike(p[0], p[1]);
  EXPECT_FLOAT_EQ(effects::lightning_state().strike_x, 10.0f);  // the running one stays
  EXPECT_EQ(effects::world_fissures().size(), 1u);
}

// Full until 70 ms, 0.35 until 130, full again until 260, then a straight fade to 0 at 500: at 380
// half of the 240 ms has passed, which gives 0.5. Later ages stay at 0 and do not go negative.
TEST(LightningBrightness, FlashesDimsFlashesAndFades) {
  const std::pair<std::uint32_t, float> cases[] = {
      {0, 1.0f},    {69, 1.0f},   {70, 0.35f}, {129, 0.35f}, {130, 1.0f},
      {259, 1.0f},  {380, 0.5f},  {500, 0.0f}, {1100, 0.0f},
  };
  for (const auto& [elapsed, k] : cases) {
    EXPECT_FLOAT_EQ(effects::lightning_brightness(elapsed), k) << elapsed;
  }
}

// The main bolt's 32 segments run unbroken from start to end; every branch
// is a bolt of its own 32 that leaves a point of its parent.
TEST(LightningStrikeBolt, ThirtyTwoJaggedSegmentsAndBranchesAboveTheStrike) {
  // Whether a bolt branches depends on the draws, so no single seed is required to; the test only
  // asks that some of the 40 do.
  int branched = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    qm::test::SeededRand rand(seed);
    std::vector<BoltSegment> bolt;
    effects::build_lightning_bolt(-120.0f, -330.0f, 0.0f, 0.0f, 70.0f, 2, bolt, 1.5f);
    ASSERT_GE(bolt.size(), 32u);
    ASSERT_EQ(bolt.size() % 32, 0u);
    EXPECT_FLOAT_EQ(bolt[0].x0, -120.0f);
    EXPECT_FLOAT_EQ(bolt[0].y0, -330.0f);
    EXPECT_FLOAT_EQ(bolt[31].x1, 0.0f);
    EXPECT_FLOAT_EQ(bolt[31].y1, 0.0f);
    for (std::size_t i = 0; i < bolt.size(); ++i) {
      // The last segment of each group of 32 is left out, because the one after it starts another
      // bolt.
      if (i % 32 != 31) {
        EXPECT_EQ(bolt[i].x1, bolt[i + 1].x0);
        EXPECT_EQ(bolt[i].y1, bolt[i + 1].y0);
      }
      const float w = bolt[i].width;
      // Each level of branching multiplies the width by 0.55, and a depth of 2 allows two levels:
      // 1.5, 0.825 and about 0.454.
      EXPECT_TRUE(w == 1.5f || w == 1.5f * 0.55f || w == 1.5f * 0.55f * 0.55f) << w;
    }
    for (std::size_t b = 32; b < bolt.size(); b += 32) {
      // The struck point is at y = 0 and up is negative, so every branch ends at least 8 above it.
      EXPECT_LE(bolt[b + 31].y1, -8.0f);
      EXPECT_LT(bolt[b].width, 1.5f);
    }
    if (bolt.size() > 32) ++branched;
  }
  EXPECT_GT(branched, 0);
}

// Halving one segment five times makes 32 and needs 1 + 2 + 4 + 8 + 16 = 31 midpoints. At depth 0
// no draw is spent on deciding about branches. The new bolt fills places 1 to 32, behind the
// segment that was already there.
TEST(LightningStrikeBolt, WithoutDepthOnlyTheMainBoltIsDrawnFrom) {
  qm::test::RandScript rand({}, 16384);
  std::vector<BoltSegment> bolt{{1, 2, 3, 4, 5}};  // appended to, not replaced
  effects::build_lightning_bolt(0.0f, -100.0f, 0.0f, 0.0f, 70.0f, 0, bolt, 1.5f);
  EXPECT_EQ(bolt.size(), 33u);
  EXPECT_EQ(rand.draws(), 62u);  // two per midpoint, 31 midpoints
  EXPECT_FLOAT_EQ(bolt[1].x0, 0.0f);
  EXPECT_FLOAT_EQ(bolt[32].y1, 0.0f);
}

// home is declared before game, so it is set up when the game is built and is destroyed after it.
class LightningEnd : public LightningStrikes {
 protected:
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// The end is decided by time alone, so a strike must also finish when nothing can be drawn. At
// exactly 1200 ms it is still active; one more millisecond ends it. The second round starts at a
// later clock time, which shows that the age is counted from the strike's own start.
TEST_F(LightningEnd, TheStrikeEndsAfter1200MsBuiltOrNotWithoutARenderer) {
  ASSERT_EQ(game.renderer, nullptr);
  for (const bool built : {false, true}) {
    SCOPED_TRACE(built);
    qm::test::SeededRand rand(5);
    effects::start_lightning_strike(10.0f, 20.0f);
    effects::LightningState& s = effects::lightning_state();
    s.built = built;
    if (built) effects::build_lightning_bolt(0.0f, -300.0f, 0.0f, 0.0f, 70.0f, 2, s.bolt, 1.5f);
    advance(1200);
    game.draw_lightning();
    EXPECT_TRUE(s.active);
    advance(1);
    game.draw_lightning();
    EXPECT_FALSE(s.active);
    game.draw_lightning();  // inactive: nothing to do
    EXPECT_FALSE(s.active);
  }
}

}  // namespace
