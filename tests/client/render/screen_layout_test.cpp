/*
 * Checks that set_screen_layout centres the fixed 800 x 600 logical screen in a larger window,
 * with offsets rounded down and held at zero, through the one shared layout that get_screen_layout
 * hands out.
 */
#include "client/render/screen_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace qm::shared::render;

TEST(ScreenLayout, OffsetsAreHalfTheSpareSpaceNeverNegative) {
  EXPECT_EQ(get_screen_layout().bottom_hud_reserve, 53);
  // At 803 the 3 spare pixels give an offset of 1.
  const struct {
    int w, h, ox, oy;
  } cases[] = {{1024, 768, 112, 84}, {640, 480, 0, 0}, {801, 600, 0, 0}, {803, 601, 1, 0},
               {800, 600, 0, 0}};
  for (const auto& c : cases) {
    set_screen_layout(c.w, c.h);
    const ScreenLayout& layout = get_screen_layout();
    EXPECT_EQ(layout.offset_x, c.ox) << c.w;
    EXPECT_EQ(layout.offset_y, c.oy) << c.h;
    EXPECT_EQ(layout.window_width, c.w);
    EXPECT_EQ(layout.logical_width, 800);
    EXPECT_EQ(layout.logical_height, 600);
  }
  // The layout is shared, so it goes back to 800 x 600.
  set_screen_layout(800, 600);
}

}  // namespace
