// The last-seen panel's picture fitting, thumbnail choice and caption.
#include <gtest/gtest.h>

#include "client/ui/frontend/last_seen_panel.h"

namespace {

using namespace qm::client::frontend;

// The area is 170 by 130 with its corner at 25,376, and the smaller of the two ratios sets the
// scale. For 512 by 384 that is 170 / 512, so the height is 127.5 cut to 127 and the top is 376 +
// 3 / 2 = 377. The 128-pixel square is enlarged to 130 and centred at 25 + 40 / 2 = 45.
TEST(LastSeenPanel, FitsPicturesIntoTheCentredArea) {
  struct Case {
    int w, h, x, y, dw, dh;
  };
  const Case cases[] = {{512, 384, 25, 377, 170, 127},  // width bound
                        {340, 100, 25, 416, 170, 50},
                        {128, 128, 45, 376, 130, 130}};  // height bound
  for (const Case& c : cases) {
    const FittedPicture f = fit_last_seen_picture(c.w, c.h, 19);
    EXPECT_EQ(f.width, c.dw) << c.w;
    EXPECT_EQ(f.height, c.dh) << c.w;
    EXPECT_EQ(f.x, c.x) << c.w;
    EXPECT_EQ(f.y, c.y) << c.w;
  }
}

// Up to index 34 the index is the frame of sprite 420. From 35 on, a frame count of 0 falls back
// to sprite 455 with frame index - 35, while a nonzero count selects sprite index + 421, as 38
// gives 459.
TEST(LastSeenPanel, ThumbnailSpriteAndFrameFollowTheMapIndex) {
  struct Case {
    int index, frames, sprite, frame;
  };
  const Case cases[] = {{3, 0, 420, 3},   {34, 0, 420, 34}, {35, 0, 455, 0},
                        {37, 0, 455, 2},  {38, 2, 459, 1},  {40, 1, 461, 0}};
  for (const Case& c : cases) {
    const ThumbnailChoice t = last_seen_thumbnail(c.index, c.frames);
    EXPECT_EQ(t.sprite, c.sprite) << c.index;
    EXPECT_EQ(t.frame, c.frame) << c.index;
  }
}

TEST(LastSeenPanel, CaptionNamesTheMapAndTile) {
  EXPECT_EQ(last_seen_caption("vuzariv", "Vuzariv Town", 12, 34), "Vuzariv Town (12, 34)");
  EXPECT_EQ(last_seen_caption("odd", "", 1, 2), "odd (1, 2)");
  // With neither key nor name the tile is left out as well.
  EXPECT_EQ(last_seen_caption("", "", 1, 2), "---");
}

TEST(LastSeenPanel, AMapIsShownUnderItsBuiltInNameAndAnUnknownKeyAsItself) {
  const struct {
    const char* key;
    const char* shown;
  } cases[] = {{"huntzone1", "Rocky Highland"}, {"cityhall_1", "Officer Castle"}, {"odd", "odd"}};
  for (const auto& c : cases) EXPECT_EQ(map_shown_name(c.key), c.shown) << c.key;
}

}  // namespace
