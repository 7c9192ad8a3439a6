// A box that follows a point stays on the 800 x 600 logical screen: moved
// left and up only as far as its size asks, never past the top-left corner.
#include "client/ui/dialogs/keep_on_screen.h"

#include <gtest/gtest.h>

#include "client/render/screen_layout.h"

namespace {

TEST(KeepOnScreen, MovesABoxBackInsideEachEdgeOnlyAsFarAsNeeded) {
  qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  const struct {
    int x, y, w, h;
    int want_x, want_y;
  } cases[] = {
      {100, 100, 200, 50, 100, 100},   // inside: unchanged
      {700, 100, 200, 50, 599, 100},   // past the right edge: ends at 798
      {100, 580, 200, 50, 100, 549},   // past the bottom edge
      {-30, -12, 200, 50, 0, 0},       // past the left and top edges
      {799, 599, 1, 1, 798, 598},      // the last pixel is kept free
      {50, 50, 900, 700, 0, 0},        // larger than the screen: its corner shows
      {599, 549, 200, 50, 599, 549},   // just fits
  };
  for (const auto& c : cases) {
    const ScreenSpot at = keep_on_screen(c.x, c.y, c.w, c.h);
    EXPECT_EQ(at.x, c.want_x) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(at.y, c.want_y) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

}  // namespace
