// The bag's place rules: item limits for a frame and window size, the
// per-axis records that bring items back after a shrink, the forgiving ring
// around an item's opaque pixels and the resize edges.
#include <gtest/gtest.h>

#include "client/windows/items/bag/bag_geometry.h"
#include "tests/support/recording_sprite.h"

namespace {

using bag::AxisLimits;
using bag::SavedAxis;

TEST(BagGeometry, LimitsFollowTheFrameAndTheWindow) {
  struct Case {
    const char* name;
    int fw, fh, px, py, ww, wh;
    AxisLimits x, y;
  } cases[] = {
      // A 32-pixel icon centred on its point: a few pixels may leave the bag;
      // the right and bottom margins of the window bound the rest.
      {"centred icon", 32, 32, -16, -16, 225, 200, {-28, 189}, {-40, 152}},
      {"no sprite", 0, 0, 0, 0, 225, 200, {-28, 189}, {-40, 152}},
      // A frame far left of its point must stay further right.
      {"pivot far left", 10, 10, -40, -60, 225, 200, {8, 189}, {16, 152}},
      // A window too small for the frame pins the item to its low limit.
      {"window too small", 20, 20, -80, -90, 20, 20, {40, 40}, {38, 38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bag::ItemLimits l = bag::item_limits(c.fw, c.fh, c.px, c.py, c.ww, c.wh);
    EXPECT_EQ(l.x.lo, c.x.lo);
    EXPECT_EQ(l.x.hi, c.x.hi);
    EXPECT_EQ(l.y.lo, c.y.lo);
    EXPECT_EQ(l.y.hi, c.y.hi);
  }
}

TEST(BagGeometry, ShrinkPushesInAndGrowingBackRestores) {
  const bag::ItemLimits wide = bag::item_limits(32, 32, -16, -16, 420, 380);
  const bag::ItemLimits narrow = bag::item_limits(32, 32, -16, -16, 200, 185);
  std::int16_t x = 300;
  std::int16_t y = 250;
  SavedAxis rx, ry;
  bag::fit_axis(x, rx, narrow.x);
  bag::fit_axis(y, ry, narrow.y);
  EXPECT_EQ(x, narrow.x.hi);
  EXPECT_EQ(y, narrow.y.hi);
  EXPECT_TRUE(rx.saved);
  EXPECT_EQ(rx.position, 300);

  // A second shrink step keeps the first place, not the pushed one.
  const bag::ItemLimits narrower = bag::item_limits(32, 32, -16, -16, 150, 150);
  bag::fit_axis(x, rx, narrower.x);
  EXPECT_EQ(rx.position, 300);

  bag::fit_axis(x, rx, wide.x);
  bag::fit_axis(y, ry, wide.y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 250);
  EXPECT_FALSE(rx.saved);
  EXPECT_FALSE(ry.saved);

  // An item that fits is left alone and remembers nothing.
  std::int16_t inside = 20;
  SavedAxis none;
  bag::fit_axis(inside, none, narrow.x);
  EXPECT_EQ(inside, 20);
  EXPECT_FALSE(none.saved);
}

// A 10 x 10 frame drawn with its corner on the point, opaque only at (5, 5).
class RingHit : public ::testing::Test {
 protected:
  RingHit() : sprite(1, 10, 10) {
    std::vector<bool> mask(100, false);
    mask[5 * 10 + 5] = true;
    sprite.set_opacity_mask(0, mask);
  }
  qm::test::RecordingSprite sprite;
};

TEST_F(RingHit, ForgivesEightPixelsAroundAnOpaquePixel) {
  struct Case {
    int mx, my;
    bool hit;
  } cases[] = {
      {105, 105, true},   // on the opaque pixel
      {113, 105, true},   // 8 to the right: still within the frame grown by 8
      {114, 105, false},  // 9 away
      {110, 110, true},   // 5,5 diagonal: 50 <= 64
      {111, 111, false},  // 6,6 diagonal: 72 > 64
      {100, 100, true},   // transparent corner, 5,5 from the opaque pixel
      {97, 105, true},    // outside the frame but within the grown box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bag::ring_hit(sprite, 100, 100, 0, c.mx, c.my), c.hit) << c.mx << "," << c.my;
  }
}

TEST_F(RingHit, FrameContainsIsStrict) {
  EXPECT_TRUE(bag::frame_contains(sprite, 100, 100, 0, 101, 101));
  EXPECT_FALSE(bag::frame_contains(sprite, 100, 100, 0, 100, 105));
  EXPECT_FALSE(bag::frame_contains(sprite, 100, 100, 0, 110, 105));
}

TEST(BagGeometry, EdgesUnderTheMouse) {
  EXPECT_EQ(bag::edges_under(100, 100, 225, 200, 103, 150), 1);
  EXPECT_EQ(bag::edges_under(100, 100, 225, 200, 320, 150), 2);
  EXPECT_EQ(bag::edges_under(100, 100, 225, 200, 150, 104), 4);
  EXPECT_EQ(bag::edges_under(100, 100, 225, 200, 150, 296), 8);
  EXPECT_EQ(bag::edges_under(100, 100, 225, 200, 102, 298), 1 | 8);
  EXPECT_EQ(bag::edges_under(100, 100, 225, 200, 200, 200), 0);
}

}  // namespace
