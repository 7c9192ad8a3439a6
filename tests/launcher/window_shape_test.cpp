// The window outline from image alpha and the caption strip.
#include <gtest/gtest.h>

#include <vector>

#include "launcher/app/toast.h"
#include "launcher/app/window_shape.h"

namespace qm::launcher {
namespace {

// The one value goes into each byte, colour as well as alpha, so a test that cares about single
// pixels overwrites byte 3 of the pixel afterwards.
std::vector<uint8_t> image(int w, int h, uint8_t alpha) { return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, alpha); }

TEST(WindowShape, OpaqueRunsCentredInTheWindow) {
  struct Case {
    int w;
    int dx;
  };
  // The expected offset fits (800 - w) / 2 rounded toward zero: 799 gives 0, 802 gives -1 and 600
  // gives 100.
  for (const Case c : {Case{800, 0}, Case{799, 0}, Case{802, -1}, Case{600, 100}}) {
    auto px = image(c.w, 2, 255);
    const auto rects = window_region_from_pixels(px.data(), c.w, 2, c.w * 4);
    ASSERT_EQ(rects.size(), 2u) << c.w;
    EXPECT_EQ(rects[0], (platform::Rect{c.dx, 0, c.dx + c.w, 1}));
    EXPECT_EQ(rects[1], (platform::Rect{c.dx, 1, c.dx + c.w, 2}));
  }
}

TEST(WindowShape, AlphaElevenIsCutTwelveStays) {
  auto px = image(800, 1, 255);
  for (int x = 10; x < 20; ++x) px[x * 4 + 3] = 11;
  px[30 * 4 + 3] = 12;
  // Clearing the last column ends the second run at 799, while pixel 30 with alpha 12 must not
  // split it.
  px[799 * 4 + 3] = 0;
  const auto rects = window_region_from_pixels(px.data(), 800, 1, 800 * 4);
  EXPECT_EQ(rects, (std::vector<platform::Rect>{{0, 0, 10, 1}, {20, 0, 799, 1}}));
  const auto clear = image(10, 10, 11);
  EXPECT_TRUE(window_region_from_pixels(clear.data(), 10, 10, 40).empty());
  EXPECT_TRUE(window_region_from_pixels(nullptr, 10, 10, 40).empty());
  // A stride of 20 bytes is too short for ten 4-byte pixels, so the answer is an empty region.
  EXPECT_TRUE(window_region_from_pixels(clear.data(), 10, 10, 20).empty());
}

TEST(WindowShape, CaptionStrip) {
  struct Case {
    int x, y;
    bool caption;
  };
  // For a width of 800 the strip covers x from 0 to 707 and y from 0 to 35; both far edges are
  // exclusive.
  const Case cases[] = {{0, 0, true},   {707, 35, true},  {708, 35, false}, {707, 36, false},
                        {10, -1, false}, {-1, 10, false}, {400, 20, true}};
  for (const Case& c : cases) EXPECT_EQ(is_caption_point(c.x, c.y, 800), c.caption) << c.x << "," << c.y;
}

TEST(Toast, PlacementAndColours) {
  const ToastPlacement p = toast_placement(1920, 1040);
  EXPECT_EQ(p.x, 1920 - 456);
  EXPECT_EQ(p.y, 1040 - 142);
  EXPECT_EQ(toast_colours(false).frame, 0xd4a64au);
  EXPECT_EQ(toast_colours(true).frame, 0xc05050u);
  EXPECT_EQ(toast_colours(true).title, 0xe08a5au);
  EXPECT_EQ(toast_colours(false).background, toast_colours(true).background);
}

}  // namespace
}  // namespace qm::launcher
