// The rules behind the trap marks and the wheel: how a trap's mark fades and
// blinks, which throws are in reach, how big the aimed square is, how the
// wheel opens and where a tile's mark sits on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "client/effects/world_fx/ground_marks.h"
#include "client/windows/traps/trap_hud.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/world/render/event_prop_state.h"

namespace {

WorldTrap trap(std::uint8_t owner, std::int32_t armed_at) {
  WorldTrap t;
  t.owner = owner;
  t.kind = 1;
  t.armed_at = armed_at;
  return t;
}

TEST(TrapMarkAlpha, SteadyOnceArmedAndFainterForSomeoneElses) {
  struct Case {
    std::uint8_t owner;
    std::int32_t armed_at;
    std::int32_t now;
    float alpha;
  };
  const Case cases[] = {
      {1, 0, 5'000, 0.8f},       // armed on arrival
      {2, 0, 5'000, 0.45f},      // someone else's
      {1, 5'000, 5'000, 0.8f},   // the arming moment itself counts as armed
      {2, 4'000, 9'999, 0.45f},  // long after arming
      {0, 0, 100, 0.8f},         // an owner byte other than 2 draws as own
      {1, 0, -5'000, 0.8f},      // 0 stays armed after the clock wraps
      {1, 2'147'483'000, -2'147'483'000, 0.8f},  // armed just before the wrap
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(trap_mark_alpha(trap(c.owner, c.armed_at), c.now), c.alpha)
        << int(c.owner) << " armed at " << c.armed_at << " now " << c.now;
  }
}

TEST(TrapMarkAlpha, BlinksOverFourHundredMillisecondsUntilArmed) {
  const WorldTrap own = trap(1, 100'000);
  const WorldTrap foreign = trap(2, 100'000);
  struct Case {
    std::int32_t now;
    float alpha;
  };
  // 0.4 + 0.35 sin(2 pi phase / 400).
  const Case cases[] = {{40'000, 0.4f}, {40'100, 0.75f}, {40'200, 0.4f}, {40'300, 0.05f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(trap_mark_alpha(own, c.now), c.alpha, 1e-4) << c.now;
    // The owner does not matter while it blinks.
    EXPECT_NEAR(trap_mark_alpha(foreign, c.now), c.alpha, 1e-4) << c.now;
  }
  for (std::int32_t now = 50'000; now < 50'400; now += 37) {
    EXPECT_NEAR(trap_mark_alpha(own, now), trap_mark_alpha(own, now + kTrapBlinkPeriodMs), 1e-4);
  }
  // A clock before zero blinks on the same phase grid.
  EXPECT_NEAR(trap_mark_alpha(own, -300), trap_mark_alpha(own, 100), 1e-4);
}

TEST(TrapReach, TargetMustBeCloserThanSevenOnBothAxes) {
  struct Case {
    int dx, dy;
    bool in_reach;
  };
  const Case cases[] = {{0, 0, true},   {6, 0, true},   {0, -6, true}, {6, 6, true},
                        {-6, 6, true},  {7, 0, false},  {0, 7, false}, {-7, 2, false},
                        {3, -8, false}, {8, 8, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(trap_target_in_reach(100, 50, 100 + c.dx, 50 + c.dy), c.in_reach)
        << c.dx << "," << c.dy;
  }
}

TEST(TrapArea, RadiusFollowsTheKindsSquare) {
  for (const TrapKind& kind : trap_kinds) {
    EXPECT_EQ(2 * trap_area_radius(kind) + 1, kind.area) << kind.name;
  }
  EXPECT_EQ(trap_area_radius(*find_trap_kind(1)), 1);  // fire: 3 x 3
  EXPECT_EQ(trap_area_radius(*find_trap_kind(4)), 0);  // lightning: one tile
  TrapKind broken;
  broken.area = 0;
  EXPECT_EQ(trap_area_radius(broken), 0);
}

TEST(TrapWheel, OpensOverAHundredAndTwentyMilliseconds) {
  struct Case {
    std::int32_t since;
    float fraction;
  };
  const Case cases[] = {{-50, 0.0f}, {0, 0.0f}, {30, 0.25f}, {60, 0.5f}, {120, 1.0f}, {5'000, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(trap_wheel_opening(20'000 + c.since, 20'000), c.fraction) << c.since;
  }
  // Opened just before the 32-bit clock wrapped.
  EXPECT_FLOAT_EQ(trap_wheel_opening(-2'147'483'606, 2'147'483'630), 0.5f);
}

TEST(TrapWheel, QuartersStartAtTheTopAndTurnClockwise) {
  const float pi = std::numbers::pi_v<float>;
  EXPECT_FLOAT_EQ(trap_wheel_sector_angle(0), -pi / 2);
  EXPECT_FLOAT_EQ(trap_wheel_sector_angle(1), 0.0f);
  EXPECT_FLOAT_EQ(trap_wheel_sector_angle(2), pi / 2);
  EXPECT_FLOAT_EQ(trap_wheel_sector_angle(3), pi);
}

TEST(AreaMarks, OutOfRangeSquarePulsesAtTwentyTwoRadiansASecond) {
  const double quarter_turn = std::numbers::pi / 2 / 22.0;  // sin(22 t) = 1
  struct Case {
    double seconds;
    float alpha;
  };
  const Case cases[] = {{0.0, 0.75f}, {quarter_turn, 1.0f}, {3 * quarter_turn, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(out_of_reach_pulse(static_cast<float>(c.seconds)), c.alpha, 1e-5) << c.seconds;
  }
}

TEST(AreaMarks, TileCentreFollowsTheViewCornerAndOffset) {
  struct Case {
    int tile_x, tile_y, view_x, view_y, pixel_x, pixel_y;
    float x, y;
  };
  // A tile's centre lies on its own corner point of the 32-pixel grid, as
  // the pick under the mouse reads it.
  const Case cases[] = {
      {10, 5, 10, 5, 0, 0, 0.0f, 0.0f},
      {12, 6, 10, 5, 3, 7, 2 * 32 - 3, 32 - 7},
      {9, 5, 10, 5, 0, 0, -32.0f, 0.0f},  // left of the view
  };
  for (const Case& c : cases) {
    const GroundMarkPainter p(nullptr, nullptr, c.view_x, c.view_y, c.pixel_x, c.pixel_y);
    EXPECT_FLOAT_EQ(p.tile_x(c.tile_x), c.x) << c.tile_x;
    EXPECT_FLOAT_EQ(p.tile_y(c.tile_y), c.y) << c.tile_y;
  }
}

}  // namespace
