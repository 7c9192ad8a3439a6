/*
 * Checks how HeroAura turns one sprite frame into an AuraShape, caches the result and picks points
 * from it. Frames are drawn as rows of text where '#' is opaque, and PictureSprite passes them to
 * build_shape through its mask and hit test. The expected pixels, outline, weights and regions are
 * worked out by hand from the picture. The cache tests check exact entry counts in a store that
 * outlives a single test, so they depend on the fixture for an empty start. The last two tests use
 * no sprite: they fill an AuraShape by hand and script the random value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/base/rand_source.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace effects = qm::shared::effects;
using effects::AuraPoint;
using effects::AuraShape;
using effects::HeroAura;

// A sheet whose frames are hit where a picture says, with the frame's
// top-left corner at the pivot from the draw point.
class PictureSprite : public qm::test::RecordingSprite {
 public:
  // The mask is one flat list, row after row, and the width comes from the first row alone, so all
  // rows must be equally long or later pixels shift. Each frame gets the same mask.
  PictureSprite(const std::vector<std::string>& rows, std::int16_t pivot_x = 0,
                std::int16_t pivot_y = 0, int frames = 1)
      : RecordingSprite(frames, rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                        static_cast<int>(rows.size())),
        pivot_x_(pivot_x),
        pivot_y_(pivot_y) {
    set_frame_offset(pivot_x, pivot_y);
    std::vector<bool> mask;
    for (const std::string& row : rows) {
      for (const char c : row) mask.push_back(c == '#');
    }
    for (int f = 0; f < frames; ++f) set_opacity_mask(f, mask);
  }
  // Moves the asked point back by the pivot before the base class looks it up. With pivot (-10,
  // -20) and the draw point at (0, 0), asking for (-8, -20) looks up picture cell (2, 0).
  bool hit_test(int x, int y, int frame, int point_x, int point_y) override {
    return RecordingSprite::hit_test(x, y, frame, point_x - pivot_x_, point_y - pivot_y_);
  }

 private:
  int pivot_x_, pivot_y_;
};

std::vector<std::string> block(int width, int height, char c = '#') {
  return std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), c));
}

bool contains(const std::vector<AuraPoint>& points, AuraPoint p) {
  return std::find(points.begin(), points.end(), p) != points.end();
}

// A body 6 wide and 60 tall with arms out to both sides on rows 25..27.
std::vector<std::string> figure() {
  // The trunk fills columns 12 to 17 and the arms reach from column 2 to 27, so 10 columns of arm
  // stick out on either side.
  std::vector<std::string> rows = block(30, 60, '.');
  for (int y = 0; y < 60; ++y) {
    for (int x = 12; x < 18; ++x) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
  }
  for (int y = 25; y < 28; ++y) {
    for (int x = 2; x < 28; ++x) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
  }
  return rows;
}

class HeroAuraShapeTest : public ::testing::Test {
 protected:
  qm::test::FreshStatics fresh_;
};

TEST_F(HeroAuraShapeTest, AFrameWithoutOpaquePixelsGivesAnEmptyShape) {
  PictureSprite sprite(block(12, 20, '.'));
  const AuraShape shape = HeroAura::build_shape(sprite, 0);
  EXPECT_TRUE(shape.pixels.empty());
  EXPECT_TRUE(shape.outline.empty());
  EXPECT_TRUE(shape.weights.empty());
  for (const auto& region : shape.regions) EXPECT_TRUE(region.empty());
}

TEST_F(HeroAuraShapeTest, AOnePixelWideLineIsOutlineEverywhere) {
  std::vector<std::string> rows = block(5, 30, '.');
  // The pixels two steps left and right, in columns 0 and 4, are inside the frame but transparent,
  // so no pixel of the line can be an inner one.
  for (auto& row : rows) row[2] = '#';
  PictureSprite sprite(rows);
  const AuraShape shape = HeroAura::build_shape(sprite, 0);
  ASSERT_EQ(shape.pixels.size(), 30u);
  EXPECT_EQ(shape.outline, shape.pixels);
}

TEST_F(HeroAuraShapeTest, OnlyPixelsWithAllFourHitsTwoStepsAwayInsideTheFrameAreInner) {
  // A solid 5 x 5 frame: only the middle has its four neighbours two steps
  // away inside the frame. A 7 x 5 bar inside a bigger, empty frame gives
  // the same inner pixels in its own middle row.
  {
    // For (2, 2) the four probes are (0, 2), (4, 2), (2, 0) and (2, 4), all still in the frame.
    // Every other pixel has a probe that leaves it, so 25 - 1 = 24 are outline.
    PictureSprite sprite(block(5, 5));
    const AuraShape shape = HeroAura::build_shape(sprite, 0);
    EXPECT_EQ(shape.pixels.size(), 25u);
    EXPECT_EQ(shape.outline.size(), 24u);
    EXPECT_FALSE(contains(shape.outline, {2, 2}));
  }
  {
    std::vector<std::string> rows = block(11, 9, '.');
    // The bar covers columns 2 to 8 and rows 2 to 6. Two steps in from each side leave columns 4
    // to 6 on row 4, so 35 - 3 = 32 pixels are outline.
    for (int y = 2; y < 7; ++y) rows[static_cast<std::size_t>(y)].replace(2, 7, "#######");
    PictureSprite sprite(rows);
    const AuraShape shape = HeroAura::build_shape(sprite, 0);
    EXPECT_EQ(shape.pixels.size(), 35u);
    EXPECT_EQ(shape.outline.size(), 32u);
    for (const AuraPoint inner : {AuraPoint{4, 4}, AuraPoint{5, 4}, AuraPoint{6, 4}}) {
      EXPECT_FALSE(contains(shape.outline, inner)) << inner.x;
    }
  }
}

TEST_F(HeroAuraShapeTest, PixelsAreRelativeToTheDrawPointInScanOrder) {
  PictureSprite sprite({"..#", "##."}, -10, -20);
  const AuraShape shape = HeroAura::build_shape(sprite, 0);
  // The scan goes row by row and left to right, and the pivot is added to each cell: (2, 0)
  // becomes (-8, -20). The comparison is element by element, so the order counts.
  const std::vector<AuraPoint> expected = {{-8, -20}, {-10, -19}, {-9, -19}};
  EXPECT_EQ(shape.pixels, expected);
  EXPECT_FLOAT_EQ(shape.bottom, -19.0f);
  EXPECT_FLOAT_EQ(shape.centre_x, -9.0f);
}

TEST_F(HeroAuraShapeTest, ASinglePixelWeighsByItsDistanceFromTheRaisedCentre) {
  // The centre sits 4.98 above the pixel, which is also the farthest
  // distance; on the bottom band the factor is 0.6: (2.5 + 0.2) * 0.6.
  PictureSprite sprite({"...", ".#.", "..."}, 4, 7);
  const AuraShape shape = HeroAura::build_shape(sprite, 0);
  ASSERT_EQ(shape.weights.size(), 1u);
  EXPECT_NEAR(shape.weights[0], 1.62f, 1e-4f);
  // With one pixel the top and bottom rows are the same, so it lies in the head band and the feet
  // band at once. Regions may overlap.
  EXPECT_EQ(shape.regions[effects::kRegionHead].size(), 1u);
  EXPECT_EQ(shape.regions[effects::kRegionFeet].size(), 1u);
  EXPECT_EQ(shape.centroids[effects::kRegionHead], (AuraPoint{5, 8}));
}

TEST_F(HeroAuraShapeTest, WeightsAreARunningSumFavouringTheHighAndFarParts) {
  PictureSprite sprite(figure());
  const AuraShape shape = HeroAura::build_shape(sprite, 0);
  ASSERT_EQ(shape.weights.size(), shape.outline.size());
  ASSERT_FALSE(shape.weights.empty());
  EXPECT_GT(shape.weights[0], 0.0f);
  // The sum must grow at each step: a point that added nothing could not be picked by weight.
  for (std::size_t i = 1; i < shape.weights.size(); ++i) {
    EXPECT_GT(shape.weights[i], shape.weights[i - 1]) << i;
  }
  // The top corner (high band, factor 1.6) outweighs a bottom corner
  // (factor 0.6) though the bottom one lies farther from the centre.
  const auto weight_of = [&](AuraPoint p) {
    // Recovers a point's own weight as the step between neighbouring sums: with sums 1.0, 1.5 and
    // 3.0 the second point weighs 0.5. The point must be on the outline, or the index runs past
    // the end of weights.
    const auto at = std::find(shape.outline.begin(), shape.outline.end(), p) - shape.outline.begin();
    const auto i = static_cast<std::size_t>(at);
    return i == 0 ? shape.weights[0] : shape.weights[i] - shape.weights[i - 1];
  };
  EXPECT_GT(weight_of({12, 0}), weight_of({12, 59}));
}

TEST_F(HeroAuraShapeTest, RegionsHoldTheOutlineNearHeadHandsAndFeet) {
  PictureSprite sprite(figure());
  const AuraShape shape = HeroAura::build_shape(sprite, 0);
  std::vector<AuraPoint> head, feet;
  for (const AuraPoint& p : shape.outline) {
    // The top is row 0, so the head band takes rows 0 to 15. The bottom is row 59, and 59 - 4.15 =
    // 54.85 leaves rows 55 to 59 for the feet.
    if (p.y < 15.77f) head.push_back(p);
    if (p.y > 59.0f - 4.15f) feet.push_back(p);
  }
  EXPECT_EQ(shape.regions[effects::kRegionHead], head);
  EXPECT_EQ(shape.regions[effects::kRegionFeet], feet);
  // The hand points are the means of the arm ends: (3, 26) and (26, 26).
  const auto& left = shape.regions[effects::kRegionLeftHand];
  const auto& right = shape.regions[effects::kRegionRightHand];
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(right.empty());
  EXPECT_TRUE(contains(left, {2, 26}));
  EXPECT_TRUE(contains(right, {27, 26}));
  for (const AuraPoint& p : left) EXPECT_LT(std::hypot(p.x - 3.0f, p.y - 26.0f), 5.395f);
  for (const AuraPoint& p : right) EXPECT_LT(std::hypot(p.x - 26.0f, p.y - 26.0f), 5.395f);
  EXPECT_LT(shape.centroids[effects::kRegionLeftHand].x, 6.0f);
  EXPECT_GT(shape.centroids[effects::kRegionRightHand].x, 23.0f);
  EXPECT_NEAR(shape.centroids[effects::kRegionLeftHand].y, 26.0f, 1.0f);
}

TEST_F(HeroAuraShapeTest, AShortFrameHasNoHandsButAHead) {
  PictureSprite sprite(block(10, 17));
  const AuraShape shape = HeroAura::build_shape(sprite, 0);
  for (const int hand : {effects::kRegionLeftHand, effects::kRegionRightHand}) {
    EXPECT_TRUE(shape.regions[static_cast<std::size_t>(hand)].empty());
    // A missing hand has the centroid (0, 0), which could also be a real point, so the empty
    // region is what tells that there is no hand.
    EXPECT_EQ(shape.centroids[static_cast<std::size_t>(hand)], (AuraPoint{0, 0}));
  }
  std::vector<AuraPoint> head;
  for (const AuraPoint& p : shape.outline) {
    if (p.y < 15.77f) head.push_back(p);
  }
  EXPECT_FALSE(head.empty());
  EXPECT_EQ(shape.regions[effects::kRegionHead], head);
}

TEST_F(HeroAuraShapeTest, TheCacheKeepsOneShapePerSpriteAndFrame) {
  PictureSprite a(figure(), 0, 0, 2), b(figure(), 0, 0, 2);
  const AuraShape* first = HeroAura::shape_for(&a, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(HeroAura::shape_for(&a, 1), first);
  EXPECT_NE(HeroAura::shape_for(&a, 0), first);
  // Both sprites show the same picture yet get separate entries, because the key is the sprite
  // object with the frame, not the pixels. The cache now holds (a, 1), (a, 0) and (b, 1).
  EXPECT_NE(HeroAura::shape_for(&b, 1), first);
  EXPECT_EQ(HeroAura::shape_cache_size(), 3u);
  // The pointer is read after two more shapes were stored, so it must survive insertions that do
  // not empty the cache.
  EXPECT_EQ(first->outline, HeroAura::build_shape(a, 1).outline);

  EXPECT_EQ(HeroAura::shape_for(nullptr, 0), nullptr);
  EXPECT_EQ(HeroAura::shape_for(&a, -1), nullptr);
  EXPECT_EQ(HeroAura::shape_for(&a, 2), nullptr);
  EXPECT_EQ(HeroAura::shape_cache_size(), 3u);
}

TEST_F(HeroAuraShapeTest, TheCacheEmptiesItselfBeforeGrowingPast4096) {
  PictureSprite sprite({"#"}, 0, 0, 5000);
  // The size is tested when a new key arrives, before it is stored. With 4096 entries the next
  // still goes in, giving 4097; the one after that clears the cache and is then alone. Pointers
  // handed out before the clearing must not be used after it.
  for (int f = 0; f < 4097; ++f) ASSERT_NE(HeroAura::shape_for(&sprite, f), nullptr);
  EXPECT_EQ(HeroAura::shape_cache_size(), 4097u);
  HeroAura::shape_for(&sprite, 4096);  // cached: no growth
  EXPECT_EQ(HeroAura::shape_cache_size(), 4097u);
  const AuraShape* fresh = HeroAura::shape_for(&sprite, 4097);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(HeroAura::shape_cache_size(), 1u);
  EXPECT_EQ(fresh->pixels.size(), 1u);
}

TEST_F(HeroAuraShapeTest, ResetForgetsTheCache) {
  PictureSprite sprite({"#"});
  HeroAura::shape_for(&sprite, 0);
  qm::shared::reset_process_statics();
  EXPECT_EQ(HeroAura::shape_cache_size(), 0u);
}

TEST_F(HeroAuraShapeTest, OutlinePicksFollowTheCumulativeWeights) {
  AuraShape shape;
  // This pixel is not on the outline, so it would show up if the pick used pixels while an outline
  // exists.
  shape.pixels = {{9, 9}};
  shape.outline = {{1, 0}, {2, 0}, {3, 0}};
  shape.weights = {1.0f, 1.5f, 3.0f};
  // The random value is scaled to the total weight of 3, and the first point whose sum lies beyond
  // the target wins. At kRandMax the target equals the total, and the last point must still be
  // found.
  const struct {
    int rand;
    AuraPoint expected;
  } cases[] = {
      {0, {1, 0}},                               // target 0: the first
      {qm::shared::kRandMax / 3, {1, 0}},        // just under 1
      {qm::shared::kRandMax * 2 / 5, {2, 0}},    // 1.2
      {qm::shared::kRandMax * 3 / 5, {3, 0}},    // 1.8: past the second
      {qm::shared::kRandMax, {3, 0}},            // the last
  };
  for (const auto& c : cases) {
    qm::test::RandScript rand({c.rand});
    EXPECT_EQ(HeroAura::pick_outline_point(shape), c.expected) << c.rand;
  }
}

TEST_F(HeroAuraShapeTest, AnEmptyOutlinePicksAnOpaquePixel) {
  AuraShape shape;
  shape.pixels = {{1, 1}, {2, 2}, {3, 3}};
  // Values above the count of three check that the random number is brought into the index range.
  for (const int value : {0, 1, 2, 100, qm::shared::kRandMax}) {
    qm::test::RandScript rand({value});
    EXPECT_TRUE(contains(shape.pixels, HeroAura::pick_outline_point(shape))) << value;
  }
}

}  // namespace
