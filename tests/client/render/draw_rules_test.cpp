// The arithmetic behind drawing: the opacity rule, the colour hook, zoom
// mapping, scissor normalisation, frame placement, rounded corners and the
// grading presets.
#include <gtest/gtest.h>

#include "client/render/color_grading.h"
#include "client/render/color_rules.h"
#include "client/render/round_rect_outline.h"
#include "client/render/zoom.h"

namespace {

using namespace qm::shared::render;

// The opacity factor and the colour hook are globals that the colour functions read, so TearDown
// puts back 1 and null. Without it, a setting left by one test would change the colours of the
// next.
class ColourRules : public ::testing::Test {
 protected:
  void TearDown() override {
    ui_opacity = 1.0f;
    color_hook = nullptr;
  }
};

// The product is cut, not rounded: 0.5 * 255 is 127.5 and gives 127, and 0.25 * 3 is 0.75 and
// gives 0. A factor below zero gives 0, and one of 1 or more leaves the alpha alone, so 1.5 keeps
// 200 at 200.
TEST_F(ColourRules, OpacityScalesAlphaOnlyBelowOne) {
  const struct {
    float opacity;
    std::uint8_t in;
    std::uint8_t out;
  } cases[] = {{0.5f, 255, 127}, {0.f, 255, 0}, {-1.f, 200, 0}, {1.5f, 200, 200},
               {1.f, 77, 77},    {0.25f, 3, 0}};
  for (const auto& c : cases) {
    ui_opacity = c.opacity;
    // The cast to int makes a failure print a number, since a uint8_t is streamed as a character.
    EXPECT_EQ(apply_ui_opacity(c.in), c.out) << c.opacity << " " << int(c.in);
  }
}

// A hook writes its colour to out and returns the colour to use. It keeps the input's alpha, so
// the opacity rule still has something to scale.
const RgbaColor* to_red(RgbaColor* out, const RgbaColor* in) {
  *out = {255, 0, 0, in->a};
  return out;
}

TEST_F(ColourRules, HookReplacesTheColourBeforeTheOpacityRule) {
  color_hook = to_red;
  ui_opacity = 0.5f;
  const RgbaColor blue{0, 0, 255, 200};
  // The hook turns blue into red and keeps alpha 200, then the opacity halves that to 100. With
  // false as the second argument, the alpha stays 200 although the opacity is still 0.5.
  const RgbaColor hooked = prepare_color(&blue, true);
  EXPECT_EQ(hooked.r, 255);
  EXPECT_EQ(hooked.b, 0);
  EXPECT_EQ(hooked.a, 100);
  EXPECT_EQ(prepare_color(&blue, false).a, 200);
}

TEST(Zoom, PointsShrinkTowardsTheCentre) {
  // A point maps to centre + (point - centre) * factor, so x 0 becomes 400 - 400 * 0.5 = 200.
  // Unmapping must lead back to 0.
  const ZoomState zoom{true, 400.f, 300.f, 0.5f};
  EXPECT_FLOAT_EQ(zoom.map_x(400.f), 400.f);
  EXPECT_FLOAT_EQ(zoom.map_y(300.f), 300.f);
  EXPECT_FLOAT_EQ(zoom.map_x(0.f), 200.f);
  EXPECT_FLOAT_EQ(zoom.map_y(0.f), 150.f);
  EXPECT_FLOAT_EQ(zoom.unmap_x(200.f), 0.f);
}

TEST(Zoom, RectanglesMapAndSnapToAtLeastOnePixel) {
  const ZoomState zoom{true, 400.f, 300.f, 0.5f};
  const FloatRect r = zoom_rect(zoom, {10.f, 20.f, 30.f, 40.f});
  EXPECT_FLOAT_EQ(r.x, 205.f);
  EXPECT_FLOAT_EQ(r.y, 160.f);
  EXPECT_FLOAT_EQ(r.width, 15.f);
  EXPECT_FLOAT_EQ(r.height, 20.f);

  // Half of one pixel would vanish as a whole number, so the snapped size is held at 1.
  const IntRect tiny = zoom_rect_snapped(zoom, 401.f, 301.f, 1.f, 1.f);
  EXPECT_EQ(tiny.width, 1);
  EXPECT_EQ(tiny.height, 1);
  // A default ZoomState passes the rectangle through unchanged.
  const IntRect plain = zoom_rect_snapped(ZoomState{}, 3.f, 4.f, 5.f, 6.f);
  EXPECT_EQ(plain.x, 3);
  EXPECT_EQ(plain.width, 5);
  EXPECT_EQ(plain.height, 6);
}

TEST(Scissor, NormalisedBoxIsClampedToTheScreen) {
  const FloatRect full = normalised_scissor(0, 0, 800, 600, 800, 600);
  EXPECT_FLOAT_EQ(full.width, 1.f);
  EXPECT_FLOAT_EQ(full.height, 1.f);
  // The box spans x -100 to 200 and y 500 to 800. Clipped to the screen, 200 of 800 columns and
  // 100 of 600 rows remain.
  const FloatRect outside = normalised_scissor(-100, 500, 300, 300, 800, 600);
  EXPECT_FLOAT_EQ(outside.x, 0.f);
  EXPECT_FLOAT_EQ(outside.width, 0.25f);
  EXPECT_NEAR(outside.y, 500.f / 600.f, 1e-6);
  EXPECT_NEAR(outside.height, 100.f / 600.f, 1e-6);
  // A box that starts right of the screen gets width 0, not a negative one.
  EXPECT_FLOAT_EQ(normalised_scissor(900, 0, 10, 10, 800, 600).width, 0.f);
}

TEST(FramePlacement, LetterboxAndStretchIn1080p) {
  // Without stretch both axes take the smaller ratio. For 1920x1080 that is min(2.4, 1.8) = 1.8,
  // so the picture is 1440 wide and (1920 - 1440) / 2 = 240 is left on each side.
  const struct {
    float cw, ch, bw, bh;
    bool stretch;
    FramePlacement want;
  } cases[] = {
      {1920, 1080, 800, 600, false, {1.8f, 1.8f, 240.f, 0.f}},
      {1920, 1080, 800, 600, true, {2.4f, 1.8f, 0.f, 0.f}},
      {1600, 1200, 1600, 1200, false, {1.f, 1.f, 0.f, 0.f}},
      {800, 1000, 800, 600, false, {1.f, 1.f, 0.f, 200.f}},
  };
  for (const auto& c : cases) {
    const FramePlacement p = place_frame(c.cw, c.ch, c.bw, c.bh, c.stretch);
    EXPECT_FLOAT_EQ(p.scale_x, c.want.scale_x);
    EXPECT_FLOAT_EQ(p.scale_y, c.want.scale_y);
    EXPECT_FLOAT_EQ(p.x, c.want.x);
    EXPECT_FLOAT_EQ(p.y, c.want.y);
  }
}

TEST(RoundRectOutline, SquareOfTwiceTheRadiusDropsTheMeetingPoints) {
  OutlinePoint points[32];
  // Each corner has eight points. In a 20x20 square with radius 10 the straight edges have no
  // length, so neighbouring corners meet in one point, and four duplicates drop out of 32.
  EXPECT_EQ(build_round_rect_outline(0.f, 0.f, 20.f, 20.f, 10.f, points), 28);
  // A wider shape keeps all 32 points; the first starts on the left edge.
  EXPECT_EQ(build_round_rect_outline(0.f, 0.f, 100.f, 40.f, 10.f, points), 32);
  EXPECT_NEAR(points[0].x, 0.f, 1e-4);
  EXPECT_NEAR(points[0].y, 10.f, 1e-4);
  // Point 7 ends the first corner, where the arc reaches the top edge.
  EXPECT_NEAR(points[7].x, 10.f, 1e-4);
  EXPECT_NEAR(points[7].y, 0.f, 1e-4);
}

TEST(ColourGrading, PresetTableAndItsFallback) {
  // Index 7 has no preset of its own and falls back to Classic.
  EXPECT_STREQ(grading_preset(7).name, "Classic");
  EXPECT_STREQ(grading_preset(4).name, "Movie");
  EXPECT_FLOAT_EQ(grading_preset(2).gamma_inv(), 1.0f / 1.06f);
  // Classic leaves every colour as it is.
  const auto same = grade_pixel(grading_preset(0), {0.2f, 0.5f, 0.9f});
  EXPECT_NEAR(same[0], 0.2f, 1e-6);
  EXPECT_NEAR(same[1], 0.5f, 1e-6);
  EXPECT_NEAR(same[2], 0.9f, 1e-6);
  // Soft lowers the contrast and lifts black: black comes out grey.
  EXPECT_GT(grade_pixel(grading_preset(3), {0.f, 0.f, 0.f})[0], 0.06f);
}

}  // namespace
