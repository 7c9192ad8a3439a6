// The recording sprite's opacity masks, which the pixel hit tests of the
// bag and the paperdoll are checked against.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/recording_sprite.h"

namespace {

TEST(RecordingSpriteMask, HitsOnlyOpaquePixelsOfTheDrawnFrame) {
  qm::test::RecordingSprite sheet(4, 3, 2);
  // Frame 1: only the middle column of the top row and the right column of
  // the bottom row are opaque.
  ASSERT_TRUE(sheet.set_opacity_mask(1, {false, true, false, false, false, true}));
  struct Case {
    int frame;
    int px;
    int py;
    bool hit;
  };
  const Case cases[] = {
      {1, 11, 20, true},   // (1, 0)
      {1, 10, 20, false},  // (0, 0)
      {1, 12, 21, true},   // (2, 1)
      {1, 13, 21, false},  // right of the frame
      {1, 11, 22, false},  // below the frame
      {1, 9, 20, false},   // left of the frame
      {0, 11, 20, false},  // a frame without a mask
      {7, 11, 20, false},  // no such frame
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheet.hit_test(10, 20, c.frame, c.px, c.py), c.hit) << c.frame << " " << c.px << "," << c.py;
  }
}

TEST(RecordingSpriteMask, RefusesMasksOfAnotherSizeOrFrame) {
  qm::test::RecordingSprite sheet(2, 2, 2);
  EXPECT_FALSE(sheet.set_opacity_mask(0, {true, true, true}));
  EXPECT_FALSE(sheet.set_opacity_mask(5, {true, true, true, true}));
  EXPECT_FALSE(sheet.hit_test(0, 0, 0, 0, 0));
  ASSERT_TRUE(sheet.set_opacity_mask(0, {true, true, true, true}));
  sheet.set_frame_size(4, 4);
  EXPECT_FALSE(sheet.hit_test(0, 0, 0, 3, 3)) << "past the mask once the frame grew";
}

}  // namespace
