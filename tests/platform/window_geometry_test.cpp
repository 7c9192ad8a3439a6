/*
 * Checks the arithmetic behind a window that keeps its aspect ratio, with no window involved. One
 * function limits which edges can be dragged, another corrects the dragged rectangle, and two more
 * place the picture inside a screen and a window inside an area. The sizing function works on
 * outer rectangles, so the frame's width and height are taken off before the ratio is applied and
 * added back afterwards.
 */
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

namespace {

using platform::HitArea;
using platform::Rect;
using platform::SizingEdge;

TEST(AspectLockHitArea, OnlyBottomEdgeAndCornerStayResizable) {
  // The bottom left corner becomes a plain border although it touches the bottom edge, because
  // dragging it would move the left side too.
  const struct {
    HitArea reported;
    HitArea expected;
  } cases[] = {
      {HitArea::left, HitArea::border},          {HitArea::right, HitArea::border},
      {HitArea::top, HitArea::border},           {HitArea::top_left, HitArea::border},
      {HitArea::top_right, HitArea::border},     {HitArea::bottom_left, HitArea::border},
      {HitArea::bottom, HitArea::bottom},        {HitArea::bottom_right, HitArea::bottom_right},
      {HitArea::caption, HitArea::caption},      {HitArea::client, HitArea::client},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::aspect_lock_hit_area(c.reported), c.expected)
        << static_cast<int>(c.reported);
  }
}

TEST(AspectLockSizing, BottomEdgeAdjustsWidthOtherEdgesAdjustHeight) {
  // Frame 16 across, 39 down; client 900 x 500 after the drag.
  const Rect dragged{100, 50, 100 + 916, 50 + 539};
  // Dragging the bottom edge makes the height the leading size: client height 500 gives width 666,
  // and the right edge moves while left and top stay.
  const Rect by_bottom = platform::aspect_lock_sizing(SizingEdge::bottom, dragged, 16, 39, 800, 600);
  EXPECT_EQ(by_bottom, (Rect{100, 50, 100 + 666 + 16, 50 + 539}));  // trunc(500 * 4/3) = 666

  // For the other edges the width leads: client width 900 gives height 675, so the bottom edge
  // moves. Even for the left and top edges the top left corner of the rectangle stays put.
  for (SizingEdge edge : {SizingEdge::right, SizingEdge::bottom_right, SizingEdge::left,
                          SizingEdge::top, SizingEdge::top_left, SizingEdge::top_right,
                          SizingEdge::bottom_left}) {
    const Rect r = platform::aspect_lock_sizing(edge, dragged, 16, 39, 800, 600);
    EXPECT_EQ(r, (Rect{100, 50, 100 + 916, 50 + 675 + 39})) << static_cast<int>(edge);  // 900 * 3/4
  }
}

TEST(AspectLockSizing, ClientSizesFollowTheLogicalScreen) {
  // The size that does not lead is often an odd number such as 123, 77 or 5, to show that it has
  // no influence. In the last row 1000 * 720 / 1280 is 562.5 and is truncated to 562.
  const struct {
    SizingEdge edge;
    int logical_width, logical_height;
    int client_width, client_height;  // as dragged
    int expected_width, expected_height;
  } cases[] = {
      {SizingEdge::bottom, 800, 600, 123, 600, 800, 600},
      {SizingEdge::bottom_right, 800, 600, 1000, 77, 1000, 750},
      {SizingEdge::right, 800, 600, 1000, 77, 1000, 750},
      {SizingEdge::bottom, 800, 600, 5, 1, 1, 1},            // 1.33 truncated
      {SizingEdge::left, 800, 600, 3, 5, 3, 2},              // 2.25 truncated
      {SizingEdge::bottom, 800, 600, 5, 1200, 1600, 1200},
      {SizingEdge::bottom_right, 800, 600, 1920, 5, 1920, 1440},
      {SizingEdge::bottom, 1280, 720, 5, 720, 1280, 720},
      {SizingEdge::bottom_right, 1280, 720, 1000, 5, 1000, 562},
  };
  // A frame like a titled window's: 8 on each side, a 31-pixel caption.
  constexpr int frame_width = 16, frame_height = 39;
  for (const auto& c : cases) {
    // The table holds client sizes, so the frame is added to build the dragged rectangle and
    // subtracted again from the result.
    const Rect dragged{200, 100, 200 + c.client_width + frame_width,
                       100 + c.client_height + frame_height};
    const Rect r = platform::aspect_lock_sizing(c.edge, dragged, frame_width, frame_height,
                                                c.logical_width, c.logical_height);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.width() - frame_width, c.expected_width)
        << static_cast<int>(c.edge) << " " << c.client_width << "x" << c.client_height;
    EXPECT_EQ(r.height() - frame_height, c.expected_height)
        << static_cast<int>(c.edge) << " " << c.client_width << "x" << c.client_height;
  }
}

// With one logical side at zero, the ratio would shrink the computed client side to nothing, so
// the rectangle must come back unchanged.
TEST(AspectLockSizing, EmptyLogicalScreenLeavesTheRectangle) {
  const Rect dragged{10, 20, 500, 400};
  EXPECT_EQ(platform::aspect_lock_sizing(SizingEdge::bottom, dragged, 16, 39, 0, 600), dragged);
  EXPECT_EQ(platform::aspect_lock_sizing(SizingEdge::right, dragged, 16, 39, 800, 0), dragged);
}

TEST(LetterboxClip, CoversOnlyTheLogicalScreen) {
  // Height 1080 allows a width of 1080 * 800 / 600 = 1440, leaving 480 to split, so the picture
  // spans 240 to 1680. In the square case 1024 * 600 / 800 = 768 leaves bars of 128 above and
  // below.
  EXPECT_EQ(platform::letterbox_clip_rect(1920, 1080, 800, 600), (Rect{240, 0, 1680, 1080}));
  EXPECT_EQ(platform::letterbox_clip_rect(800, 600, 800, 600), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(platform::letterbox_clip_rect(1024, 1024, 800, 600), (Rect{0, 128, 1024, 896}));
}

TEST(CentreInArea, TruncatesTowardZero) {
  EXPECT_EQ(platform::centre_in_area({0, 0, 1920, 1040}, 800, 600), (platform::Point{560, 220}));
  // The window is one pixel wider than the area: -1 / 2 gives 0, where rounding down would give
  // -1. Vertically 479 / 2 gives 239.
  EXPECT_EQ(platform::centre_in_area({0, 0, 1920, 1080}, 1921, 601), (platform::Point{0, 239}));
  // The area is given by its edges, not its size, so its origin is added back: 30 + (970 - 960) /
  // 2 = 35.
  EXPECT_EQ(platform::centre_in_area({100, 30, 1380, 1000}, 1280, 960), (platform::Point{100, 35}));
}

}  // namespace
