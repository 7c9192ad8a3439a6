// The boxes a still background pass draws again: every pixel near a hole of
// the ground picture is inside one, the boxes keep to whole cells, never
// overlap, and give way to their bounding box past the limit.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "client/map3d/render/ground_holes.h"

namespace {

using map3d::pixel_box;

// With cells of 16 px the picture is 6 cells wide and 4 high.
constexpr int kW = 96;
constexpr int kH = 64;

// Starts fully opaque. A hole changes only the alpha byte, the fourth of its pixel.
struct picture {
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(kW) * kH * 4u, 255);
  void hole(int x, int y, std::uint8_t alpha = 0) { rgba[(static_cast<std::size_t>(y) * kW + x) * 4u + 3u] = alpha; }
};

bool covered(const std::vector<pixel_box>& boxes, int x, int y) {
  for (const pixel_box& b : boxes) {
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return true;
  }
  return false;
}

TEST(Map3dGroundHoles, AnOpaquePictureNeedsNoBox) {
  const picture p;
  EXPECT_TRUE(map3d::ground_hole_boxes(p.rgba.data(), kW, kH, 16, 2, 8).empty());
}

TEST(Map3dGroundHoles, BoxesCoverEveryPixelNearAHoleInWholeCellsWithoutOverlap) {
  struct hole_case {
    const char* name;
    std::vector<std::array<int, 2>> holes;
    std::uint8_t alpha;
  };
  // Pixel 47 is the last of its cell, so a margin of 2 reaches 48 and 49 in the next one. Alpha
  // 254 is the highest value that still counts as a hole.
  const hole_case cases[] = {
      {"one pixel inside a cell", {{40, 20}}, 0},
      {"a pixel by a cell edge reaches the next cell", {{47, 20}}, 0},
      {"a half-transparent pixel counts", {{5, 60}}, 254},
      {"two holes in different rows of cells", {{3, 3}, {90, 50}}, 0},
      {"an L shape", {{20, 20}, {21, 20}, {22, 20}, {20, 36}, {20, 52}, {60, 52}}, 0},
      {"the picture's corners", {{0, 0}, {kW - 1, kH - 1}}, 0},
  };
  constexpr int kCell = 16;
  constexpr int kMargin = 2;
  for (const hole_case& c : cases) {
    picture p;
    for (const auto& h : c.holes) p.hole(h[0], h[1], c.alpha);
    // The limit of 32 is more than the 24 cells of the picture, so the fallback to one bounding
    // box can't hide a wrong layout here.
    const std::vector<pixel_box> boxes = map3d::ground_hole_boxes(p.rgba.data(), kW, kH, kCell, kMargin, 32);
    ASSERT_FALSE(boxes.empty()) << c.name;
    for (const auto& h : c.holes) {
      for (int dy = -kMargin; dy <= kMargin; ++dy) {
        for (int dx = -kMargin; dx <= kMargin; ++dx) {
          const int x = h[0] + dx;
          const int y = h[1] + dy;
          // The margin is cut off at the picture's edge, which matters for the corner holes.
          if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
          EXPECT_TRUE(covered(boxes, x, y)) << c.name << ": " << x << ", " << y;
        }
      }
    }
    int area = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const pixel_box& b = boxes[i];
      EXPECT_EQ(b.x % kCell, 0) << c.name;
      EXPECT_EQ(b.y % kCell, 0) << c.name;
      // A box may end off the cell grid only where it meets the picture's edge.
      EXPECT_TRUE(b.w % kCell == 0 || b.x + b.w == kW) << c.name;
      EXPECT_TRUE(b.h % kCell == 0 || b.y + b.h == kH) << c.name;
      area += b.w * b.h;
    }
    int counted = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) counted += covered(boxes, x, y) ? 1 : 0;
    }
    // Counting each covered pixel once and comparing with the summed areas exposes any overlap,
    // since shared pixels would be counted twice in the sum.
    EXPECT_EQ(counted, area) << c.name << ": boxes overlap";
    // Only cells a hole's margin reaches are drawn again.
    EXPECT_LE(area, static_cast<int>(c.holes.size()) * 4 * kCell * kCell) << c.name;
  }
}

TEST(Map3dGroundHoles, EqualRunsOfCellsMergeDownTheRows) {
  picture p;
  // The column at x = 20 lies in the second cell across, and rows 0 to 39 touch three cells down.
  // With no margin that is one box, 16 wide and 48 high.
  for (int y = 0; y < 40; ++y) p.hole(20, y);
  const std::vector<pixel_box> boxes = map3d::ground_hole_boxes(p.rgba.data(), kW, kH, 16, 0, 8);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (pixel_box{16, 0, 16, 48}));
}

TEST(Map3dGroundHoles, PastTheLimitOneBoundingBoxStandsForTheBoxes) {
  picture p;
  // The holes fall in cells (0, 0), (3, 0) and (5, 3), none of which touch, so each needs its own
  // box.
  p.hole(2, 2);
  p.hole(50, 2);
  p.hole(90, 60);
  // Exactly as many boxes as the limit is still allowed; the fallback begins with one more. The
  // bounding box of these three cells happens to be the whole picture.
  EXPECT_EQ(map3d::ground_hole_boxes(p.rgba.data(), kW, kH, 16, 0, 3).size(), 3u);
  const std::vector<pixel_box> boxes = map3d::ground_hole_boxes(p.rgba.data(), kW, kH, 16, 0, 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (pixel_box{0, 0, kW, kH}));
}

}  // namespace
