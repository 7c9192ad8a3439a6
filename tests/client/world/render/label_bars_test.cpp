// The bevelled status bar and the kit construction bar: rectangles, colours
// and what reaches the renderer.
#include "client/world/render/label_bars.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/recording_backend.h"

namespace {

using qm::shared::render::RgbaColor;

// Checks the geometry and colours of the status bar, the kit construction bar and the pair of pet
// bars, mostly as plain lists of rectangles without a renderer. Rectangles are turned into strings
// such as "9,19 64x9 0/0/0/240", meaning position, size and red/green/blue/alpha, so that a failed
// comparison is readable. The lists are in paint order, with the frame first, then the background
// and then the fill on top, so tests address rectangles by index.
std::string describe(const LabelRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + " " + std::to_string(r.colour.r) + "/" +
         std::to_string(r.colour.g) + "/" + std::to_string(r.colour.b) + "/" +
         std::to_string(r.colour.a);
}

// Keeps the order of the rectangles, so comparing two results also checks which one is painted
// over which.
std::vector<std::string> describe(const std::vector<LabelRect>& rects) {
  std::vector<std::string> out;
  for (const LabelRect& r : rects) out.push_back(describe(r));
  return out;
}

const RgbaColor kBackground{25, 5, 5, 240};
// The expected bands derive from this colour: the top one goes 45 % of the way to white (150
// becomes 197, 20 becomes 126) and the bottom one keeps 55 % (83 and 11).
const RgbaColor kFill{150, 20, 20, 255};

TEST(StatusBar, Bands) {
  // The frame reaches one pixel past the bar on each side, so a 62x7 bar at 10,20 has a 64x9 frame
  // at 9,19. A height of 7 splits into bands of 2 + 3 + 2 and a height of 4 into 1 + 2 + 1. At
  // height 2 the middle band is gone, and at height 1 only the top one is left. A bar without area
  // gives no rectangles at all, not even a frame.
  struct Case {
    const char* what;
    int width, height, fill;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"tall bar: two-pixel bands", 62, 7, 31,
       {"9,19 64x9 0/0/0/240", "10,20 62x7 25/5/5/240", "10,20 31x2 197/126/126/255",
        "10,22 31x3 150/20/20/255", "10,25 31x2 83/11/11/255"}},
      {"short bar: one-pixel bands", 44, 4, 22,
       {"9,19 46x6 0/0/0/240", "10,20 44x4 25/5/5/240", "10,20 22x1 197/126/126/255",
        "10,21 22x2 150/20/20/255", "10,23 22x1 83/11/11/255"}},
      {"no fill", 62, 7, 0, {"9,19 64x9 0/0/0/240", "10,20 62x7 25/5/5/240"}},
      {"negative fill", 62, 7, -40, {"9,19 64x9 0/0/0/240", "10,20 62x7 25/5/5/240"}},
      {"fill past the end is held inside", 62, 7, 158,
       {"9,19 64x9 0/0/0/240", "10,20 62x7 25/5/5/240", "10,20 62x2 197/126/126/255",
        "10,22 62x3 150/20/20/255", "10,25 62x2 83/11/11/255"}},
      {"one-pixel bar", 10, 1, 5,
       {"9,19 12x3 0/0/0/240", "10,20 10x1 25/5/5/240", "10,20 5x1 197/126/126/255"}},
      {"two-pixel bar", 10, 2, 5,
       {"9,19 12x4 0/0/0/240", "10,20 10x2 25/5/5/240", "10,20 5x1 197/126/126/255",
        "10,21 5x1 83/11/11/255"}},
      {"zero width", 0, 7, 5, {}},
      {"negative height", 10, -3, 5, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(describe(status_bar_rects(10, 20, c.width, c.height, c.fill, kBackground, kFill)),
              c.expected)
        << c.what;
}

TEST(StatusBar, FillAlphaCarriesToAllBands) {
  const auto rects = status_bar_rects(0, 0, 10, 7, 10, kBackground, RgbaColor{20, 150, 20, 140});
  ASSERT_EQ(rects.size(), 5u);
  // Starts at 2 because the first two rectangles are the frame and the background, which keep
  // their own alpha.
  for (std::size_t i = 2; i < rects.size(); ++i) EXPECT_EQ(rects[i].colour.a, 140) << i;
}

TEST(StatusBar, DrawsEachRectOnce) {
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer(record);
  draw_status_bar(renderer, 10, 20, 62, 7, 31, kBackground, kFill);
  const std::vector<std::string> expected{
      "renderer.fill_rect 9,19 64x9 a240", "renderer.fill_rect 10,20 62x7 a240",
      "renderer.fill_rect 10,20 31x2 a255", "renderer.fill_rect 10,22 31x3 a255",
      "renderer.fill_rect 10,25 31x2 a255"};
  // The complete call list is compared, so an extra, missing or reordered fill fails the test. The
  // record names only the alpha of a colour; the full colours are checked in Bands.
  EXPECT_EQ(record->names(), expected);
}

TEST(KitBar, ColoursBySideAndTown) {
  struct Case {
    bool citizen, vuzariv;
    int side;
    RgbaColor top;
  };
  const RgbaColor gold{227, 191, 108, 255}, red{214, 52, 58, 255}, blue{64, 120, 230, 255};
  // The vuzariv flag swaps blue and red: side 1 is blue without it and red with it, and side 255
  // the other way round. Gold appears for sides 0 and 2 of a non-citizen, while a citizen gets
  // blue for side 0.
  const Case cases[] = {
      {false, false, 0, gold},  {false, false, 2, gold},   {false, false, 1, blue},
      {false, false, 255, red}, {true, false, 0, blue},    {true, false, 254, red},
      {true, true, 1, red},     {true, true, 255, blue},   {false, true, 1, red},
  };
  for (const Case& c : cases) {
    const KitBarColours colours = kit_bar_colours(c.citizen, c.vuzariv, c.side);
    // The bare colour is wrapped in an empty rectangle so that describe() can print it.
    EXPECT_EQ(describe(LabelRect{0, 0, 0, 0, colours.top}), describe(LabelRect{0, 0, 0, 0, c.top}))
        << c.citizen << c.vuzariv << " side " << c.side;
  }
}

TEST(KitBar, RowGradientLightensTheUpperRows) {
  const KitBarColours blue = kit_bar_colours(true, false, 1);
  struct Case {
    int row;
    RgbaColor colour;
  };
  // Row 0 is the top of the five-pixel bar. Each listed row is darker than the one before, blue
  // falling from 226 through 167 and 134 to 102.
  const Case cases[] = {
      {0, {107, 147, 226, 255}},
      {2, {47, 86, 167, 255}},
      {3, {31, 63, 134, 255}},
      {4, {20, 44, 102, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(describe(LabelRect{0, 0, 0, 0, kit_bar_row_colour(blue, c.row)}),
              describe(LabelRect{0, 0, 0, 0, c.colour}))
        << c.row;
}

TEST(KitBar, Layout) {
  const KitBarColours colours = kit_bar_colours(true, false, 1);
  struct Case {
    const char* what;
    int owner_type, progress;
    int top, fill_width;
    const char* text;
  };
  // The 50-pixel bar is centred on x 100, so it starts at 75. Its top is 53 above the given y, or
  // 68 for types 92 and 93. Fill width is half the percentage rounded down: 57 gives 28, and 1
  // gives 0 although the text still says 1%. Progress is held between 0 and 100 for both fill and
  // text.
  const Case cases[] = {
      {"half way", 36, 57, 147, 28, "57%"},   {"tall types sit higher", 92, 57, 132, 28, "57%"},
      {"type 93", 93, 10, 132, 5, "10%"},      {"no entry", 36, -1, 147, 0, "0%"},
      {"one percent", 36, 1, 147, 0, "1%"},    {"capped", 39, 250, 147, 50, "100%"},
      {"huge", 36, INT_MAX, 147, 50, "100%"},
  };
  for (const Case& c : cases) {
    const KitBar bar = kit_progress_bar(100, 200, c.owner_type, c.progress, colours);
    ASSERT_GE(bar.rects.size(), 2u) << c.what;
    EXPECT_EQ(describe(bar.rects[0]), "74," + std::to_string(c.top - 1) + " 52x7 0/0/0/217")
        << c.what;
    EXPECT_EQ(describe(bar.rects[1]), "75," + std::to_string(c.top) + " 50x5 6/6/10/217")
        << c.what;
    // A fill adds five rectangles, one per pixel row, to the frame and the background.
    EXPECT_EQ(bar.rects.size(), c.fill_width > 0 ? 7u : 2u) << c.what;
    for (std::size_t i = 2; i < bar.rects.size(); ++i) {
      EXPECT_EQ(bar.rects[i].y, c.top + static_cast<int>(i) - 2) << c.what;
      EXPECT_EQ(bar.rects[i].width, c.fill_width) << c.what;
      EXPECT_EQ(bar.rects[i].height, 1) << c.what;
    }
    EXPECT_EQ(bar.text, c.text) << c.what;
    // 30 right of the centre, which is 5 pixels past the right end of the bar.
    EXPECT_EQ(bar.text_x, 130) << c.what;
    EXPECT_EQ(bar.text_y, c.top - 4) << c.what;
  }
}

}  // namespace

namespace {

TEST(PetBars, SecondBarColourBands) {
  struct Case {
    const char* what;
    int first, second;
    std::vector<std::string> tail;  // what follows the first bar
  };
  const std::string frame = "-2,39 64x9 0/0/0/255";
  const std::string well = "-1,40 62x7 5/25/5/240";
  // The fill is 62 * percent / 100 rounded down: 30 gives 18, 31 gives 19, and 60 and 61 both give
  // 37. A value of 1 comes to less than a pixel and adds no fill. The colour changes above 30 and
  // above 60, so those neighbours differ in colour even where the width is the same.
  const Case cases[] = {
      {"second 0: no fill", 50, 0, {frame, well}},
      {"second 1: no fill", 50, 1, {frame, well}},
      {"low", 50, 30, {frame, well, "-1,40 18x7 150/20/20/255", "-1,40 18x2 185/60/60/140"}},
      {"middle", 50, 31, {frame, well, "-1,40 19x7 160/140/20/255", "-1,40 19x2 200/180/60/140"}},
      {"middle top", 50, 60, {frame, well, "-1,40 37x7 160/140/20/255",
                              "-1,40 37x2 200/180/60/140"}},
      {"high", 50, 61, {frame, well, "-1,40 37x7 20/150/20/255", "-1,40 37x2 60/185/60/140"}},
      {"past 100 is held", 50, 255, {frame, well, "-1,40 62x7 20/150/20/255",
                                     "-1,40 62x2 60/185/60/140"}},
  };
  for (const Case& c : cases) {
    // With the first bar fixed at 50 %, the second one begins at index 5.
    const auto all = describe(pet_bar_rects(0, 0, c.first, c.second));
    ASSERT_GE(all.size(), 2u) << c.what;
    // The first bar: frame, background and three fill bands for 50 %.
    ASSERT_EQ(all.size(), 5u + c.tail.size()) << c.what;
    EXPECT_EQ(all[0], "-2,29 64x9 0/0/0/240") << c.what;
    EXPECT_EQ(all[2], "-1,30 31x2 197/126/126/255") << c.what;
    EXPECT_EQ(std::vector<std::string>(all.begin() + 5, all.end()), c.tail) << c.what;
  }
}

TEST(PetBars, FirstBarFollowsItsPercentage) {
  struct Case {
    int first;
    std::size_t rects;
    int fill_width;
  };
  // Four rectangles are the frames and backgrounds of both bars; a visible first fill adds its
  // three bands. 10 % gives 62 * 10 / 100 = 6 pixels, and values outside 0 to 100 are held at the
  // ends.
  const Case cases[] = {{0, 4, 0}, {100, 7, 62}, {-20, 4, 0}, {300, 7, 62}, {10, 7, 6}};
  for (const Case& c : cases) {
    const auto rects = pet_bar_rects(0, 0, c.first, 0);
    ASSERT_EQ(rects.size(), c.rects) << c.first;
    if (c.fill_width > 0) {
      EXPECT_EQ(rects[2].width, c.fill_width) << c.first;
    }
  }
}

}  // namespace
