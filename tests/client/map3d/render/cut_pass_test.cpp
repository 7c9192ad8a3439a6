// Which instances the cut pass redraws: those whose circle, widened by the
// cut radius, touches the segment from the view centre to the eye.
#include <gtest/gtest.h>

#include <cmath>

#include "client/map3d/render/cut_pass.h"

namespace {

TEST(Map3dCutReach, CircleMustTouchTheSegmentFromCentreToEye) {
  // Centre (100, 100), eye's ground position (100, 300).
  struct reach_case {
    float x, y, reach;
    bool within;
  };
  const reach_case cases[] = {
      {100, 200, 1, true},     // on the segment
      {150, 200, 50, true},    // exactly the reach beside it
      {150.5f, 200, 50, false},
      {100, 49, 50, false},    // before the centre: measured to the centre
      {100, 51, 50, true},
      {100, 349, 50, true},    // past the eye: measured to the eye
      {100, 351, 50, false},
      {135, 335, 50, true},    // diagonal to the eye's end, 49.5 away
      {136, 336, 50, false},   // 50.9 away
  };
  for (const reach_case& c : cases) {
    EXPECT_EQ(map3d::within_cut_reach(c.x, c.y, c.reach, 100, 100, 0, 200), c.within) << c.x << ", " << c.y;
  }
}

TEST(Map3dCutReach, AnEyeAboveTheCentreMakesTheSegmentAPoint) {
  struct point_case {
    float dx, dy, x;
    bool within;
  };
  const point_case cases[] = {{0, 0, 10, true}, {0, 0, 10.5f, false}, {0.3f, 0, 10.2f, true}};
  for (const point_case& c : cases) {
    EXPECT_EQ(map3d::within_cut_reach(c.x, 0, 10, 0, 0, c.dx, c.dy), c.within) << c.dx << " " << c.x;
  }
}

}  // namespace
