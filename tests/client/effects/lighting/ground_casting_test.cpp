// Screen points cast onto the ground through a fixed world-turn view.
#include "client/effects/lighting/ground_casting.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/map3d/world_turn_view.h"

namespace {

// A camera 500 px above the ground looking north and slightly down, so the top
// of the screen shows the sky.
WorldTurnView shallow_view() {
  WorldTurnView v;
  v.on = true;
  v.origin_x = 1000;
  v.origin_y = 2000;
  v.focus_x = 400;
  v.focus_y = 1500;
  v.cx = 400;
  v.cy = 240;
  v.f = 724;
  v.pivot_row = 300;
  v.stretch = 1;
  v.eye_x = 1400;
  v.eye_y = 2000;
  v.eye_height = 500;
  const float down = 0.3122f;
  const float level = std::sqrt(1 - down * down);
  v.forward[0] = 0;
  v.forward[1] = level;
  v.forward[2] = -down;
  v.right[0] = 1;
  v.right[1] = 0;
  v.right[2] = 0;
  v.up[0] = 0;
  v.up[1] = down;
  v.up[2] = level;
  return v;
}

TEST(GroundCasting, ThePointUnderTheScreenCentreLiesAheadOfTheEye) {
  const WorldTurnView v = shallow_view();
  GroundPoint g;
  ASSERT_TRUE(unproject_to_ground(v, 400, 500, g));
  // Straight below the view's middle column, relative to the origin.
  EXPECT_NEAR(g.x, v.eye_x - v.origin_x, 0.01);
  EXPECT_GT(g.y, v.eye_y - v.origin_y);
  // And it projects back to the same screen point.
  float sx = 0, sy = 0, depth = 0;
  ASSERT_TRUE(project_to_screen(v, g.x + v.origin_x, g.y + v.origin_y, 0, sx, sy, depth));
  EXPECT_NEAR(sx, 400, 0.05);
  EXPECT_NEAR(sy, 500, 0.05);
  // The top row looks above the horizon.
  EXPECT_FALSE(unproject_to_ground(v, 400, 0, g));
}

TEST(GroundCasting, CornersAboveTheHorizonAreHeldAtTheFarLimit) {
  const WorldTurnView v = shallow_view();
  const auto corners = project_view3d(v, 0, 0, 800, 600, 4000);
  for (int i : {0, 1}) {  // the top corners
    const float dx = corners[i].x - v.focus_x;
    const float dy = corners[i].y - v.focus_y;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 4000, 0.5) << i;
    EXPECT_GT(dy, 0) << i;  // ahead, along the view
  }
  EXPECT_LT(corners[0].x, v.focus_x);  // top left leans left
  EXPECT_GT(corners[1].x, v.focus_x);
  for (int i : {2, 3}) {  // the bottom corners hit the ground nearby
    GroundPoint g;
    ASSERT_TRUE(unproject_to_ground(v, i == 2 ? 800 : 0, 600, g));
    EXPECT_FLOAT_EQ(corners[i].x, g.x) << i;
    EXPECT_FLOAT_EQ(corners[i].y, g.y) << i;
  }
  // A tighter limit holds the near corners too.
  const auto tight = project_view3d(v, 0, 0, 800, 600, 10);
  for (const GroundPoint& c : tight) {
    EXPECT_NEAR(std::hypot(c.x - v.focus_x, c.y - v.focus_y), 10, 0.01);
  }
}

TEST(GroundCasting, DefaultBeamDirectionIsSixtyDegrees) {
  EXPECT_NEAR(default_beam_direction().x, 0.5, 1e-6);
  EXPECT_NEAR(default_beam_direction().y, 0.8660254, 1e-6);
}

}  // namespace
