// The HUD paint steps the war bar and the invasion bar share: colour mixing,
// anchored text boxes and the progress bar's gold frame.
#include <gtest/gtest.h>

#include "client/ui/hud/hud_paint.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;

// t is held to 0..1, so -1 gives the first colour and 3 the second. At 0.5 red lies midway between
// 0 and 255, and 127.5 is expected as 128. The inputs carry alphas 10 and 20, which must not reach
// the result: alpha comes from the last argument.
TEST(HudPaint, LerpColorClampsTAndTakesTheGivenAlpha) {
  struct Case {
    float t;
    RgbaColor expected;
  } cases[] = {
      {-1.0f, {0, 100, 200, 77}}, {0.0f, {0, 100, 200, 77}}, {0.5f, {128, 150, 100, 77}},
      {1.0f, {255, 200, 0, 77}},  {3.0f, {255, 200, 0, 77}},
  };
  for (const Case& c : cases) {
    const RgbaColor got = lerp_color({0, 100, 200, 10}, {255, 200, 0, 20}, c.t, 77);
    EXPECT_TRUE(qm::test::same_colour(got, c.expected)) << c.t << ": " << int(got.r) << "," << int(got.g)
                                                        << "," << int(got.b) << "," << int(got.a);
  }
}

// The text goes into a box 600 wide, placed by its anchor: left starts it at x, centre at 100.6 -
// 300 = -199.4, expected as -199, and right at 700 - 600 = 100. The box is 16 high, so its top is
// 50 - 8 = 42.
TEST(HudPaint, AnchoredTextBoxes) {
  qm::test::RecordingText text;
  struct Case {
    int anchor;
    float x;
    int box_x;
  } cases[] = {{kAnchorLeft, 100.4f, 100}, {kAnchorCentre, 100.6f, -199}, {kAnchorRight, 700.0f, 100}};
  for (const Case& c : cases) {
    text.clear();
    draw_anchored_text(0, "Mana", c.x, 50.0f, 10, {1, 2, 3, 255}, c.anchor, true);
    ASSERT_FALSE(text.texts().empty()) << c.anchor;
    const qm::test::RecordedText* t = text.last("Mana");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, c.box_x) << c.anchor;
    EXPECT_EQ(t->w, 600);
    EXPECT_EQ(t->h, 16) << "size + 6";
    EXPECT_EQ(t->y, 42) << "centred on y";
    EXPECT_EQ(t->size, 10);
    EXPECT_EQ(text.all("Mana").size(), 2u) << "one shadow copy, effect 5";
  }
  text.clear();
  draw_anchored_text(0, "", 10.0f, 10.0f, 10, {1, 2, 3, 255}, kAnchorLeft, false);
  EXPECT_TRUE(text.draws.empty());
}

TEST(HudPaint, ProgressBarFrameIsCutIntoThirds) {
  qm::test::BoxRecorder rec;
  draw_crusade_progress_bar(&rec, 10, 20, 50, 10);
  const auto fills = rec.of("fill");
  ASSERT_EQ(fills.size(), 2u + 6u);
  EXPECT_EQ(fills[0].x, 9);
  EXPECT_EQ(fills[0].y, 19);
  EXPECT_EQ(fills[0].w, 52);
  EXPECT_TRUE(qm::test::same_colour(fills[0].colour, {246, 220, 147, 255}));
  EXPECT_EQ(fills[1].y, 30);
  EXPECT_TRUE(qm::test::same_colour(fills[1].colour, {110, 77, 23, 255}));
  // Rows 0-2, 3-5 and 6-9 (integer thirds of 10), left then right.
  const int tops[3] = {20, 23, 26};
  const int heights[3] = {3, 3, 4};
  // The top and bottom edges take the first two fills, and the sides follow as left and right
  // pairs, so third k sits at 2 + 2k and 3 + 2k. Each colour is sampled at the middle of its
  // third: 1/6, 1/2, 5/6.
  for (int k = 0; k < 3; ++k) {
    const auto& left = fills[2 + 2 * k];
    const auto& right = fills[3 + 2 * k];
    EXPECT_EQ(left.x, 9);
    EXPECT_EQ(right.x, 60);
    EXPECT_EQ(left.y, tops[k]);
    EXPECT_EQ(left.h, heights[k]);
    EXPECT_TRUE(qm::test::same_colour(left.colour, gold_gradient((k + 0.5f) / 3.0f)));
  }
  EXPECT_TRUE(qm::test::same_colour(fills[4].colour, gold_gradient(0.5f)));
  // A bar of no width draws no frame either, although its height is still 10.
  rec.boxes.clear();
  draw_crusade_progress_bar(&rec, 0, 0, 0, 10);
  EXPECT_TRUE(rec.boxes.empty());
}

}  // namespace
