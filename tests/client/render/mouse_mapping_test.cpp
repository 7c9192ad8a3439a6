/*
 * Checks how a window pixel becomes a point on the 800 by 600 logical screen, letterboxed or
 * stretched, with points outside clamped to its edge.
 */
#include "client/render/mouse_mapping.h"

#include <gtest/gtest.h>

namespace {

using qm::shared::render::LogicalPoint;
using qm::shared::render::map_window_to_logical;

TEST(MouseMapping, WindowPixelsToLogicalScreen) {
  // At 1920x1080 the letterbox scale is 1080 / 600 = 1.8, so the picture is 1440 wide between bars
  // of 240: x 960 gives (960 - 240) / 1.8 = 400. Stretched, x 100 gives 100 * 800 / 1920, cut to
  // 41.
  const struct {
    int px, py, cw, ch;
    bool stretch;
    LogicalPoint expected;
  } cases[] = {
      {240, 0, 1920, 1080, false, {0, 0}},
      {1679, 1079, 1920, 1080, false, {799, 599}},
      {100, 500, 1920, 1080, false, {0, 277}},      // in the left bar
      {1900, 10, 1920, 1080, false, {799, 5}},      // in the right bar
      {960, 540, 1920, 1080, false, {400, 300}},
      {960, 540, 1920, 1080, true, {400, 300}},
      {1919, 1079, 1920, 1080, true, {799, 599}},
      {100, 500, 1920, 1080, true, {41, 277}},
      {-50, -50, 800, 600, false, {0, 0}},
      {400, 300, 800, 600, false, {400, 300}},
      {1200, 1000, 1600, 1200, false, {600, 500}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map_window_to_logical(c.px, c.py, c.cw, c.ch, c.stretch), c.expected)
        << c.px << "," << c.py << " in " << c.cw << "x" << c.ch << (c.stretch ? " stretched" : "");
  }
}

}  // namespace
