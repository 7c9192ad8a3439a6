#include "platform/window_geometry.h"

#include <gtest/gtest.h>

namespace {

using platform::HitArea;
using platform::Rect;
using platform::SizingEdge;

TEST(AspectLockHitArea, OnlyBottomEdgeAndCornerStayResizable) {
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
  constexpr double aspect = 800.0 / 600.0;
  // Frame 16 across, 39 down; client 900 x 500 after the drag.
  const Rect dragged{100, 50, 100 + 916, 50 + 539};
  const Rect by_bottom = platform::aspect_lock_sizing(SizingEdge::bottom, dragged, 16, 39, aspect);
  EXPECT_EQ(by_bottom, (Rect{100, 50, 100 + 666 + 16, 50 + 539}));  // trunc(500 * 4/3) = 666

  for (SizingEdge edge : {SizingEdge::right, SizingEdge::bottom_right, SizingEdge::left,
                          SizingEdge::top, SizingEdge::top_left}) {
    const Rect r = platform::aspect_lock_sizing(edge, dragged, 16, 39, aspect);
    EXPECT_EQ(r, (Rect{100, 50, 100 + 916, 50 + 675 + 39})) << static_cast<int>(edge);  // 900 * 3/4
  }
}

TEST(LetterboxClip, CoversOnlyTheLogicalScreen) {
  EXPECT_EQ(platform::letterbox_clip_rect(1920, 1080, 800, 600), (Rect{240, 0, 1680, 1080}));
  EXPECT_EQ(platform::letterbox_clip_rect(800, 600, 800, 600), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(platform::letterbox_clip_rect(1024, 1024, 800, 600), (Rect{0, 128, 1024, 896}));
}

TEST(CentreInArea, TruncatesTowardZero) {
  EXPECT_EQ(platform::centre_in_area({0, 0, 1920, 1040}, 800, 600), (platform::Point{560, 220}));
  EXPECT_EQ(platform::centre_in_area({0, 0, 1920, 1080}, 1921, 601), (platform::Point{0, 239}));
  EXPECT_EQ(platform::centre_in_area({100, 30, 1380, 1000}, 1280, 960), (platform::Point{100, 35}));
}

}  // namespace
