// Where a thing goes that would open over something already on the screen:
// its own spot when clear, else the nearest clear spot beside what is there.
#include "client/ui/clear_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clear_placement::Rect;

constexpr Rect kScreen{0, 0, 800, 577};

std::string text(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

TEST(ClearPlacement, OverlapsNeedASharedPixelAndNoEmptyRectangle) {
  const struct {
    Rect a;
    Rect b;
    bool overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false},  // side by side
      {{0, 0, 10, 10}, {0, 10, 10, 10}, false},  // one on the other
      {{0, 0, 10, 10}, {9, 9, 1, 1}, true},
      {{0, 0, 10, 10}, {2, 2, 0, 5}, false},  // empty
      {{0, 0, 0, 0}, {0, 0, 10, 10}, false},
      {{20, 20, 5, 5}, {0, 0, 100, 100}, true},  // inside
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clear_placement::overlaps(c.a, c.b), c.overlap) << text(c.a) << " " << text(c.b);
    EXPECT_EQ(clear_placement::overlaps(c.b, c.a), c.overlap) << text(c.b) << " " << text(c.a);
  }
}

TEST(ClearPlacement, UnitedTakesBothAndIgnoresAnEmptyOne) {
  const Rect both = clear_placement::united({10, 10, 5, 5}, {0, 20, 3, 3});
  EXPECT_EQ(text(both), text({0, 10, 15, 13}));
  EXPECT_EQ(text(clear_placement::united({}, {4, 4, 2, 2})), text({4, 4, 2, 2}));
  EXPECT_EQ(text(clear_placement::united({4, 4, 2, 2}, {})), text({4, 4, 2, 2}));
}

TEST(ClearPlacement, MovesToTheNearestClearSpotOrStays) {
  const int g = clear_placement::kGap;
  const struct {
    const char* name;
    Rect wanted;
    std::vector<Rect> obstacles;
    unsigned sides;
    Rect placed;
  } cases[] = {
      {"clear already", {10, 10, 100, 15}, {{200, 0, 50, 50}}, clear_placement::kAround, {10, 10, 100, 15}},
      {"nothing there", {10, 10, 100, 15}, {}, clear_placement::kAround, {10, 10, 100, 15}},
      // A line over a window at the top left moves right of it, keeping its
      // row, rather than above the window's top.
      {"beside only", {10, 85, 165, 15}, {{16, 24, 317, 434}}, clear_placement::kBeside, {333 + g, 85, 165, 15}},
      {"nearest side is above", {10, 85, 165, 15}, {{16, 24, 317, 434}}, clear_placement::kAround,
       {10, 24 - g - 15, 165, 15}},
      // A page under a banner goes below it: beside it there is no room.
      {"below the banner", {20, 65, 312, 360}, {{220, 24, 360, 92}}, clear_placement::kAround,
       {20, 116 + g, 312, 360}},
      // The nearest spot clear of one thing must be clear of the others too.
      {"past the second", {700, 545, 82, 28}, {{729, 569, 37, 17}, {676, 500, 100, 47}},
       clear_placement::kAbove, {700, 500 - g - 28, 82, 28}},
      // No spot on the screen: the first placement stays.
      {"no room", {0, 0, 800, 577}, {{100, 100, 10, 10}}, clear_placement::kAround, {0, 0, 800, 577}},
      {"off the screen on every side", {300, 200, 600, 300}, {{250, 150, 50, 50}}, clear_placement::kBeside,
       {300, 200, 600, 300}},
      {"an empty wanted box stays", {10, 10, 0, 0}, {{0, 0, 50, 50}}, clear_placement::kAround, {10, 10, 0, 0}},
  };
  for (const auto& c : cases) {
    const Rect got = clear_placement::place_clear(c.wanted, c.obstacles, kScreen, c.sides);
    EXPECT_EQ(text(got), text(c.placed)) << c.name;
  }
}

TEST(ClearPlacement, ClearNeedsTheWholeBoxOnTheArea) {
  EXPECT_TRUE(clear_placement::clear({0, 0, 800, 577}, {}, kScreen));
  EXPECT_FALSE(clear_placement::clear({1, 0, 800, 577}, {}, kScreen));
  EXPECT_FALSE(clear_placement::clear({-1, 10, 10, 10}, {}, kScreen));
  EXPECT_FALSE(clear_placement::clear({10, 10, 10, 10}, {{15, 15, 1, 1}}, kScreen));
}

}  // namespace
