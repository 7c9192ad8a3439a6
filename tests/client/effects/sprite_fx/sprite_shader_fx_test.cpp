/*
 * Checks the shock effect drawn over a sprite, from the start of a strike to the sparks and arcs
 * it leaves behind. A strike is started by id and keeps its state between calls, so the restart
 * test moves a fake clock and reads the same state again. The curve, spark and arc tests work on a
 * local ShockState and pass the time in themselves, as absolute milliseconds that the state
 * compares with its own start. The last test covers the opaque pixels of a frame, which supply the
 * places where sparks and arcs may begin, and the limit on their cache.
 */
#include "client/effects/sprite_fx/sprite_shader_fx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/sprite_fx/opaque_points.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

class ShockLook : public ::testing::Test {
 protected:
  // The source reads this fixture's clock through a captured pointer, so the destructor has to
  // detach it before the fixture's members go away.
  ShockLook() { qm::shared::set_time_ms_source([this] { return now; }); }
  ~ShockLook() override { qm::shared::set_time_ms_source(nullptr); }
  qm::test::FreshStatics statics;
  std::int64_t now = 1000;
};

TEST_F(ShockLook, ASecondStrikeRestartsOnlyAfterNineSecondsKeepingTheSparks) {
  SpriteShaderFx::start(5);
  ShockState* first = SpriteShaderFx::state_of(5);
  ASSERT_NE(first, nullptr);
  // The fields run x, y, vx, vy, age, life, floor_y, with age and life in milliseconds.
  first->sparks.push_back(ShockSpark{1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 500.0f, 10.0f});
  // An arbitrary mark: it survives if the next start leaves the state alone and turns to 0 if the
  // state is begun again.
  first->last_update = 1234;

  // 8000 ms into the strike a second start changes nothing, so the old start time and the mark
  // both stay.
  now = 1000 + 8000;
  SpriteShaderFx::start(5);
  EXPECT_EQ(SpriteShaderFx::state_of(5)->start, 1000);
  EXPECT_EQ(SpriteShaderFx::state_of(5)->last_update, 1234u);

  // At 9500 ms the strike begins anew. Clock and flicker fields return to their initial values,
  // while sparks still in flight are carried over.
  now = 1000 + 9500;
  SpriteShaderFx::start(5);
  const ShockState* fresh = SpriteShaderFx::state_of(5);
  EXPECT_EQ(fresh->start, 1000 + 9500);
  EXPECT_EQ(fresh->last_update, 0u);
  EXPECT_EQ(fresh->prev_elapsed, -1);
  EXPECT_EQ(fresh->flicker_step, -1);
  ASSERT_EQ(fresh->sparks.size(), 1u);
  EXPECT_FLOAT_EQ(fresh->sparks[0].x, 1.0f);
}

TEST_F(ShockLook, IntensityAndFlashFollowTheirCurves) {
  struct Case {
    std::int64_t t;
    float intensity;
    float flash;
  };
  // Intensity climbs to 1 within 300 ms and falls in a straight line from 9000 to 9400, so 9260
  // gives 1 - 260/400 = 0.35. A flash starts at 0, 3000, 6000 and 9000 at 0.8 and loses 1/260 per
  // millisecond, held at 0. 12000 would be the next multiple of 3000, but the strike is over by
  // then.
  const Case cases[] = {
      {0, 0.0f, 0.8f},          {150, 0.875f, 0.8f - 150.0f / 260.0f},
      {300, 1.0f, 0.0f},        {3100, 1.0f, 0.8f - 100.0f / 260.0f},
      {3300, 1.0f, 0.0f},       {6000, 1.0f, 0.8f},
      {9000, 1.0f, 0.8f},       {9200, 0.5f, 0.8f - 200.0f / 260.0f},
      {9260, 0.35f, 0.0f},      {9400, 0.0f, 0.0f},
      {12000, 0.0f, 0.0f},      {-5, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(shock_timing::intensity(c.t), c.intensity, 1e-4f);
    EXPECT_NEAR(shock_timing::flash(c.t), c.flash, 1e-4f);
  }
  EXPECT_NEAR(shock_timing::flash(3100), 0.415f, 1e-3f);

  ShockState state;
  state.start = 1000;
  // is_active takes clock time, not elapsed time, and the end is exclusive: 9400 ms after the
  // start is already outside.
  EXPECT_TRUE(state.is_active(1000 + 9300));
  EXPECT_FALSE(state.is_active(1000 + 9400));
}

TEST_F(ShockLook, ABurstFollowsAFlashOnlyWithinHalfASecond) {
  // With a single body point the birthplace is certain: 200 + 3 = 203 and 300 - 20 = 280.
  const std::vector<ShockPoint> points{{3.0f, -20.0f}};
  struct Case {
    std::int64_t first_draw;
    std::size_t sparks;
  };
  // The first draw may come late. 3400 is 400 ms after the flash at 3000 and still bursts, 3600 is
  // 600 ms after it and does not; 499 and 500 pin the limit for the flash at 0.
  for (const Case c : {Case{3400, 12}, Case{3600, 0}, Case{100, 12}, Case{499, 12}, Case{500, 0}}) {
    SCOPED_TRACE(c.first_draw);
    ShockState state;
    state.start = 1000;
    state.update_sparks(1000 + c.first_draw, points, 200.0f, 300.0f);
    EXPECT_EQ(state.sparks.size(), c.sparks);
    EXPECT_EQ(state.prev_elapsed, c.first_draw);
    for (const ShockSpark& s : state.sparks) {
      EXPECT_FLOAT_EQ(s.x, 203.0f);
      EXPECT_FLOAT_EQ(s.y, 280.0f);
      EXPECT_LT(s.vy, 0.0f);  // thrown upward
      EXPECT_GE(s.life, 380.0f);
      EXPECT_LT(s.life, 700.0f);
      // Each spark gets its own floor, from 2 to just under 7 pixels below the drawn y of 300.
      EXPECT_GE(s.floor_y, 302.0f);
      EXPECT_LT(s.floor_y, 307.0f);
    }
  }

  // The same flash never bursts twice; no body points, no burst.
  ShockState state;
  state.start = 1000;
  state.update_sparks(1000 + 3100, points, 0.0f, 0.0f);
  state.update_sparks(1000 + 3200, points, 0.0f, 0.0f);
  EXPECT_EQ(state.sparks.size(), 12u);
  ShockState bare;
  bare.start = 1000;
  bare.update_sparks(1000 + 3100, {}, 0.0f, 0.0f);
  EXPECT_TRUE(bare.sparks.empty());
}

TEST_F(ShockLook, SparksStepAtMostATenthOfASecondAndBounceOnTheirFloor) {
  ShockState state;
  state.start = 0;
  state.prev_elapsed = 100000;  // no bursts
  state.sparks.push_back(ShockSpark{0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 1000.0f, 50.0f});
  state.update_sparks(2000, {}, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(state.sparks[0].age, 0.0f);  // the first update only sets the clock
  // The pause counts as 0.1 s. Gravity adds 35 to vy in that time and the new speed moves the
  // spark, so y is 35 * 0.1 = 3.5 and x is 10 * 0.1 = 1.
  state.update_sparks(7000, {}, 0.0f, 0.0f);   // a five-second pause
  ASSERT_EQ(state.sparks.size(), 1u);
  EXPECT_FLOAT_EQ(state.sparks[0].age, 100.0f);
  EXPECT_NEAR(state.sparks[0].vy, 35.0f, 1e-4f);
  EXPECT_NEAR(state.sparks[0].x, 1.0f, 1e-4f);
  EXPECT_NEAR(state.sparks[0].y, 3.5f, 1e-4f);

  // Starts below its floor of 50, so this 50 ms step must bounce it: vx halves, vy turns upward at
  // 0.3 of its size, about -35.25, and y continues from the floor to about 48.24.
  ShockSpark falling{0.0f, 60.0f, 10.0f, 100.0f, 0.0f, 1000.0f, 50.0f};
  state.sparks = {falling};
  state.update_sparks(7050, {}, 0.0f, 0.0f);
  EXPECT_NEAR(state.sparks[0].vx, 5.0f, 1e-4f);
  EXPECT_NEAR(state.sparks[0].vy, -(100.0f + 17.5f) * 0.3f, 1e-3f);
  EXPECT_NEAR(state.sparks[0].y, 50.0f + state.sparks[0].vy * 0.05f, 1e-3f);

  // Spent sparks go, the others keep their order.
  state.sparks = {ShockSpark{1, 0, 0, 0, 990, 1000, 1e6f}, ShockSpark{2, 0, 0, 0, 0, 1000, 1e6f},
                  ShockSpark{3, 0, 0, 0, 0, 1000, 1e6f}};
  // A 20 ms step takes the first spark from age 990 past its life of 1000. The floors lie far away
  // so that no bounce interferes.
  state.update_sparks(7070, {}, 0.0f, 0.0f);
  ASSERT_EQ(state.sparks.size(), 2u);
  EXPECT_FLOAT_EQ(state.sparks[0].x, 2.0f);
  EXPECT_FLOAT_EQ(state.sparks[1].x, 3.0f);
}

TEST_F(ShockLook, ArcsEndNearestThirteenPixelsFromTheirStart) {
  ShockState state;
  state.rebuild_arcs({});
  EXPECT_TRUE(state.arcs.empty());
  state.rebuild_arcs({{0.0f, 0.0f}, {13.0f, 0.0f}, {40.0f, 0.0f}});
  ASSERT_EQ(state.arcs.size(), 3u);
  for (const ShockArc& arc : state.arcs) {
    const float length = std::hypot(arc.x2 - arc.x1, arc.y2 - arc.y1);
    // From 0 or 13 the best end lies 13 away; from 40 it is 27 away.
    EXPECT_TRUE(std::abs(length - 13.0f) < 1e-4f || std::abs(length - 27.0f) < 1e-4f) << length;
  }
}

TEST_F(ShockLook, OpaquePointsFollowTheMaskAndTheCacheStaysBounded) {
  EXPECT_TRUE(opaque_points_of_frame(nullptr, 0).empty());
  qm::test::RecordingSprite sheet(3000, 2, 2);
  // The mask runs row by row, so the two set pixels are (1, 0) and (0, 1), and the points come
  // back in that order.
  ASSERT_TRUE(sheet.set_opacity_mask(0, {false, true, true, false}));
  const std::vector<ShockPoint>& points = opaque_points_of_frame(&sheet, 0);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0].x, 1.0f);
  EXPECT_FLOAT_EQ(points[0].y, 0.0f);
  EXPECT_FLOAT_EQ(points[1].x, 0.0f);
  EXPECT_FLOAT_EQ(points[1].y, 1.0f);
  EXPECT_TRUE(opaque_points_of_frame(&sheet, 3000).empty());
  EXPECT_TRUE(opaque_points_of_frame(&sheet, -1).empty());

  for (int frame = 0; frame < 3000; ++frame) {
    opaque_points_of_frame(&sheet, frame);
    // Checked after each frame, since a cache that outgrew its limit and was trimmed later would
    // pass a check at the end.
    ASSERT_LE(opaque_points_cache_size(), kOpaquePointsCacheLimit);
  }
  // Guards against meeting the limit by storing nothing at all.
  EXPECT_GT(opaque_points_cache_size(), 0u);
}

}  // namespace
