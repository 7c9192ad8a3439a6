// The skinned window frame through a recording renderer.
#include "client/ui/skin/window_skin.h"

#include <gtest/gtest.h>

#include <string>

#include "client/render/color_rules.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/ui_theme.h"
#include "tests/client/ui/skin/skin_recorder.h"

namespace {

using qm::test::ImageDraw;
using qm::test::SizedFont;
using qm::test::SkinRecorder;
using qm::test::TitleFontScope;

// Checks the geometry, colours and text of the window frame by reading back recorded draws. The
// fixture fixes the theme and the clock, because the header takes its accents from one and its
// moving band from the other. Pictures are picked out by path, and the pieces of a stretched frame
// are then checked by their draw order. Title tests also register a font with predictable widths.
constexpr const char* kWindowBg = "sprites/effects/hrui_window_bg.png";
constexpr const char* kPattern = "sprites/effects/hrui_pattern.png";

float g_now = 0.0f;
float fake_now() { return g_now; }

class WindowSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTheme::set_current(0);
    g_now = 0.0f;
    // The mask offset of the header band depends on time, so exact checks need a clock that stands
    // still.
    set_ui_time_source(&fake_now);
  }
  void TearDown() override {
    set_ui_time_source(nullptr);
    UiTheme::set_current(0);
  }
  SkinRecorder renderer;
};

TEST_F(WindowSkin, CloseButtonRectangleFollowsTheHeaderHeight) {
  // The sizes agree with 0.55 of the header height, rounded: 68 gives 37.4, so 37, and 34 gives
  // 18.7, so 19.
  const struct {
    float w, h;
    int x, y, size;
  } cases[] = {{310, 40, 277, 11, 22}, {400, 68, 344, 19, 37}, {200, 34, 172, 10, 19}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const auto r = window_close_button_rect(c.w, c.h);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.width, c.size);
    EXPECT_EQ(r.height, c.size);
  }
}

TEST_F(WindowSkin, BodyIsANineSliceAtAQuarterWithThePatternWhenFilled) {
  draw_window_body(&renderer, 10, 20, 100, 60, true);
  const auto frame = renderer.of(kWindowBg);
  // Pieces come row by row, so index 0 is the top left corner, 4 the centre and 8 the bottom right
  // corner, which starts at 10 + 100 - 5 = 105.
  ASSERT_EQ(frame.size(), 9u);
  // Corners keep 5 pixels (20 art pixels at a quarter).
  EXPECT_FLOAT_EQ(frame[0]->w, 5.0f);
  EXPECT_FLOAT_EQ(frame[0]->h, 5.0f);
  EXPECT_EQ(frame[0]->sw, 20);
  EXPECT_FLOAT_EQ(frame[4]->x, 15.0f);
  EXPECT_FLOAT_EQ(frame[4]->w, 90.0f);
  EXPECT_EQ(frame[4]->sx, 20);
  EXPECT_EQ(frame[4]->sw, 24);
  EXPECT_FLOAT_EQ(frame[8]->x, 105.0f);
  for (const ImageDraw* d : frame) EXPECT_TRUE(d->window_area);
  const auto pattern = renderer.of(kPattern);
  ASSERT_EQ(pattern.size(), 1u);
  // The pattern is inset by 3.75 on each side: 10 + 3.75, and 100 - 7.5 wide.
  EXPECT_FLOAT_EQ(pattern[0]->x, 13.75f);
  EXPECT_FLOAT_EQ(pattern[0]->w, 92.5f);
  EXPECT_EQ(pattern[0]->sw, 512);

  renderer.images.clear();
  draw_window_body(&renderer, 10, 20, 100, 60, false);
  // An unfilled body leaves out the centre piece, so eight of the nine remain.
  EXPECT_EQ(renderer.of(kWindowBg).size(), 8u);
  EXPECT_TRUE(renderer.of(kPattern).empty());
}

TEST_F(WindowSkin, NarrowBodyShrinksItsBordersAndDrawsNoCentre) {
  // Two 5-pixel borders do not fit in a width of 8, so each shrinks to 4 and nothing is left for
  // the centre column. Three rows of two pieces make six.
  draw_window_body(&renderer, 10, 20, 8, 50, true);
  const auto frame = renderer.of(kWindowBg);
  ASSERT_EQ(frame.size(), 6u);
  for (const ImageDraw* d : frame) {
    EXPECT_NE(d->sx, 20) << "centre column drawn";
    EXPECT_FLOAT_EQ(d->w, 4.0f);
  }
  EXPECT_FLOAT_EQ(frame[1]->x, 14.0f);
}

TEST_F(WindowSkin, EmptyRectangleDrawsNothing) {
  draw_window_body(&renderer, 10, 20, 0, 50, false);
  draw_window_body(&renderer, 10, 20, 50, -1, false);
  draw_skin_panel(&renderer, 0, 0, 0, 0, 255);
  // One check covers all three calls, since any image from a zero or negative size would still be
  // in the list.
  EXPECT_TRUE(renderer.images.empty());
}

TEST_F(WindowSkin, TitleShrinksToFitButStopsAtNine) {
  SizedFont font;
  TitleFontScope scope(font);
  // Header 310 wide leaves 230 pixels; the fake font is size pixels per byte.
  const struct {
    std::string title;
    int size;
  } cases[] = {{"Bank", 15}, {std::string(15, 'a'), 15}, {std::string(16, 'a'), 14},
               {std::string(22, 'a'), 10}, {std::string(23, 'a'), 10},
               {std::string(26, 'a'), 9}, {std::string(60, 'a'), 9}};
  // Sixteen letters need 240 pixels at 15 and 224 at 14. Twenty-three at 10 need exactly 230, so
  // an exact fit is accepted. Twenty-six at 9 need 234, yet the size stops there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    font.drawn.clear();
    draw_window_header(&renderer, 5, 7, 310, c.title.c_str(), false, 40, true, nullptr);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].size, c.size);
    EXPECT_EQ(font.drawn[0].flags, 5);
    // The text rectangle is the whole header; the narrower 230 pixels only limit the font size.
    EXPECT_EQ(font.drawn[0].x, 5);
    EXPECT_EQ(font.drawn[0].y, 7);
    EXPECT_EQ(font.drawn[0].w, 310);
    EXPECT_EQ(font.drawn[0].h, 40);
    EXPECT_EQ(font.drawn[0].colour.r, 185);
  }
  font.drawn.clear();
  // An empty and a null title both draw no text at all.
  draw_window_header(&renderer, 5, 7, 310, "", false, 40, true, nullptr);
  draw_window_header(&renderer, 5, 7, 310, nullptr, false, 40, true, nullptr);
  EXPECT_TRUE(font.drawn.empty());
}

TEST_F(WindowSkin, HeaderPiecesCloseButtonAndAnimatedBand) {
  g_now = 2.0f;
  // Scale from header art to pixels for a height of 40, about 0.294. The close icon's 32 art units
  // become about 9.4 pixels.
  const float m = 40.0f * 0.25f / 34.0f;
  draw_window_header(&renderer, 0, 0, 310, nullptr, true, 40, true, nullptr);
  const auto bg = renderer.of("sprites/effects/hrui_header_bg.png");
  ASSERT_EQ(bg.size(), 9u);
  EXPECT_FLOAT_EQ(bg[0]->x, 9 * m);
  const auto icon = renderer.of("sprites/effects/hrui_close_icon.png");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_FLOAT_EQ(icon[0]->x, 277 + 21 * m);
  EXPECT_FLOAT_EQ(icon[0]->y, 11 + 21 * m);
  EXPECT_FLOAT_EQ(icon[0]->w, 32 * m);
  ASSERT_EQ(renderer.fills.size(), 1u);
  // The overlay is inset two pixels inside the 22-pixel close button: 277 + 2, 11 + 2 and 22 - 4.
  EXPECT_EQ(renderer.fills[0].x, 279);
  EXPECT_EQ(renderer.fills[0].y, 13);
  EXPECT_EQ(renderer.fills[0].w, 18);
  EXPECT_EQ(renderer.fills[0].colour.a, 13);
  const auto band = renderer.of("sprites/effects/hrui_tribal_fill.png");
  ASSERT_EQ(band.size(), 2u);
  EXPECT_EQ(band[0]->mask, "sprites/effects/hrui_tribal_light.png");
  // This offset belongs to the time of 2 seconds set at the top of the test.
  EXPECT_FLOAT_EQ(band[0]->mask_x, -0.4f);
  EXPECT_FLOAT_EQ(band[0]->mask_y, 0.1f - 0.2f);
  EXPECT_FALSE(band[0]->flip);
  // The second band and the second gradient are mirrored copies of the first.
  EXPECT_TRUE(band[1]->flip);
  // Legacy accents: gradient in the first, band in the second.
  EXPECT_EQ(band[0]->colour.r, 88);
  const auto gradient = renderer.of("sprites/effects/hrui_header_gradient.png");
  ASSERT_EQ(gradient.size(), 2u);
  EXPECT_EQ(gradient[0]->colour.r, 30);
  EXPECT_TRUE(gradient[1]->flip);
  EXPECT_EQ(renderer.of("sprites/effects/hrui_header_notch.png").size(), 1u);
  EXPECT_FALSE(renderer.of("sprites/effects/hrui_header_side.png").empty());

  renderer.images.clear();
  renderer.fills.clear();
  // A caller's accent replaces both theme accents, so the gradient and the band, which differed
  // above (30 and 88), now share the red value 200.
  const qm::shared::render::RgbaColor red{200, 0, 0, 255};
  draw_window_header(&renderer, 0, 0, 310, nullptr, false, 40, false, &red);
  EXPECT_TRUE(renderer.fills.empty());
  EXPECT_TRUE(renderer.of("sprites/effects/hrui_close_icon.png").empty());
  for (const ImageDraw* d : renderer.of("sprites/effects/hrui_header_gradient.png")) {
    EXPECT_EQ(d->colour.r, 200);
  }
  for (const ImageDraw* d : renderer.of("sprites/effects/hrui_tribal_fill.png")) {
    EXPECT_EQ(d->colour.r, 200);
  }
}

TEST_F(WindowSkin, PanelAlphaIsClamped) {
  const struct {
    int alpha;
    int drawn;
  } cases[] = {{-5, 0}, {128, 128}, {999, 255}};
  for (const auto& c : cases) {
    renderer.images.clear();
    draw_skin_panel(&renderer, 0, 0, 200, 100, c.alpha);
    // An alpha clamped to zero does not skip the drawing: all nine pieces are still issued.
    ASSERT_EQ(renderer.images.size(), 9u);
    EXPECT_EQ(renderer.images[0].colour.a, c.drawn);
    EXPECT_FLOAT_EQ(renderer.images[0].w, 13.0f);  // 12.5 rounded at the edge
    EXPECT_FLOAT_EQ(renderer.images[0].h, 8.0f);
  }
}

}  // namespace
