// Skinned buttons, check boxes, icon buttons and tabs through a recording renderer.
#include "client/ui/skin/skin_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/ui_theme.h"
#include "tests/client/ui/skin/skin_recorder.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::ImageDraw;
using qm::test::SizedFont;
using qm::test::SkinRecorder;
using qm::test::TitleFontScope;

// Drives the button, check box, icon button and tab drawing functions against a renderer that
// stores what it is asked to draw, then compares the stored positions, sizes and colours with
// fixed numbers. The fixture pins what the results depend on from outside: the theme, the clock,
// the remembered toggle fades and the font size setting. Recorded draws pile up, so a test clears
// the lists before it counts again. Tests that need a mouse state also install an input object and
// remove it at the end.
float g_now = 0.0f;
float fake_now() { return g_now; }

class SkinControls : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTheme::set_current(0);
    g_now = 100.0f;
    set_ui_time_source(&fake_now);
    // Fades are remembered by position between draws, so a box left over from another test could
    // make a first draw here look like a flip.
    reset_ui_toggle_fades();
    // The settings object is shared by the whole process; tests overwrite this value and TearDown
    // puts it back.
    font_size_ = ConfigManager::get().display.uiFontSize;
  }
  void TearDown() override {
    ConfigManager::get().display.uiFontSize = font_size_;
    reset_ui_toggle_fades();
    set_ui_time_source(nullptr);
    UiTheme::set_current(0);
  }
  SkinRecorder renderer;
  int font_size_ = 15;
};

// Checks all four channels even after a mismatch. A failure is reported at these lines rather than
// at the caller, which is why looping callers add a trace with the case name.
void expect_rgba(const RgbaColor& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
  EXPECT_EQ(c.a, a);
}

// The expected values agree with scaling the distance to 255 or 0 and dropping the fraction.
// Lightening 174 by 26 gives 174 + 81 * 26 / 255 = 182.3, so 182; darkening 166 by 51 gives 166 *
// 204 / 255 = 132.8, so 132. Alpha is carried through unchanged.
TEST_F(SkinControls, ShadeMovesChannelsTowardWhiteOrBlack) {
  const struct {
    RgbaColor in;
    bool lighten;
    int amount;
    RgbaColor out;
  } cases[] = {
      {{174, 166, 156, 255}, true, 26, {182, 175, 166, 255}},
      {{174, 166, 156, 255}, false, 51, {139, 132, 124, 255}},
      {{0, 255, 100, 7}, true, 255, {255, 255, 255, 7}},
      {{0, 255, 100, 7}, false, 255, {0, 0, 0, 7}},
      {{10, 20, 30, 40}, true, 0, {10, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    const RgbaColor out = shade_colour(c.in, c.lighten, c.amount);
    expect_rgba(out, c.out.r, c.out.g, c.out.b, c.out.a);
  }
}

TEST_F(SkinControls, ButtonBackgroundStatesAndLabelColours) {
  // The rows fix the precedence: disabled beats every other flag, and a press darkens only while
  // the button is also hovered. The label is the idle colour shaded by the same amount as the
  // overlay's alpha, for example 174 * (255 - 102) / 255 = 104 when disabled.
  const struct {
    const char* name;
    bool hovered, pressed, enabled, active;
    int overlay_alpha;  // -1: no overlay
    RgbaColor label;
  } cases[] = {
      {"idle", false, false, true, false, -1, {174, 166, 156, 255}},
      {"disabled", true, true, false, true, 102, {104, 99, 93, 255}},
      {"pressed", true, true, true, false, 51, {139, 132, 124, 255}},
      {"hovered", true, false, true, false, 26, {182, 175, 166, 255}},
      {"active", false, false, true, true, 26, {182, 175, 166, 255}},
      {"active, pressed elsewhere", false, true, true, true, 26, {182, 175, 166, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.fills.clear();
    const RgbaColor label =
        draw_skin_button_bg(&renderer, 10, 20, 80, 24, c.hovered, c.pressed, c.enabled, c.active);
    expect_rgba(label, c.label.r, c.label.g, c.label.b, c.label.a);
    // Fill 0 is the outer rectangle, fill 1 the body inset by one pixel (10 + 1, 80 - 2), and fill
    // 2 the overlay if there is one. The count is asserted because the next lines index the list.
    ASSERT_EQ(renderer.fills.size(), c.overlay_alpha < 0 ? 2u : 3u);
    expect_rgba(renderer.fills[0].colour, 40, 44, 46, 255);
    EXPECT_EQ(renderer.fills[1].x, 11);
    EXPECT_EQ(renderer.fills[1].w, 78);
    expect_rgba(renderer.fills[1].colour, 53, 58, 60, 255);
    if (c.overlay_alpha >= 0) {
      EXPECT_EQ(renderer.fills[2].colour.a, c.overlay_alpha);
    }
  }
  UiTheme::set_current(6);  // Steel: greys on a grey base
  renderer.fills.clear();
  draw_skin_button_bg(&renderer, 10, 20, 80, 24, false, false, true, false);
  expect_rgba(renderer.fills[0].colour, 43, 43, 43, 255);
}

TEST_F(SkinControls, ButtonLabelShrinksButStopsAtSeven) {
  SizedFont font;
  // The scope registers a plain pointer to the font, so the font is declared first and is
  // destroyed last.
  TitleFontScope scope(font);
  qm::shared::render::install_input_without_window();
  ConfigManager::get().display.uiFontSize = 15;
  // 100 wide leaves 94 pixels; the fake font is size pixels per byte.
  const struct {
    std::string label;
    int size;
  } cases[] = {{"ok", 13}, {std::string(7, 'a'), 13}, {std::string(8, 'a'), 11},
               {std::string(11, 'a'), 8}, {std::string(12, 'a'), 7}, {std::string(40, 'a'), 7}};
  // Eight letters need 104 pixels at 13 and 96 at 12, so they land on 11 with 88. Forty letters
  // still overflow at 7, which shows that the floor wins over fitting.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    font.drawn.clear();
    draw_skin_button(&renderer, {10, 20, 100, 24}, c.label.c_str(), false, true, false);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].size, c.size);
    EXPECT_EQ(font.drawn[0].flags, 5);
    std::string upper = c.label;
    // Valid only because the labels above hold nothing but lower-case letters; a digit or space
    // would be shifted to another character.
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(font.drawn[0].text, upper);
  }
  const struct {
    int setting;
    int size;
  } start[] = {{10, 9}, {20, 18}, {30, 28}, {5, 9}, {40, 28}};
  // Settings 5 and 40 give the same sizes as 10 and 30, so the setting is bounded at both ends.
  // The 400-pixel button keeps the one-letter label from shrinking and hiding the starting size.
  for (const auto& c : start) {
    ConfigManager::get().display.uiFontSize = c.setting;
    font.drawn.clear();
    draw_skin_button(&renderer, {0, 0, 400, 24}, "x", false, true, false);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].size, c.size) << c.setting;
  }
  qm::shared::render::destroy_window();
}

TEST_F(SkinControls, ButtonReadsTheHeldLeftButtonAsPressed) {
  qm::shared::render::install_input_without_window();
  auto& input = *qm::shared::render::get_input();
  input.feed_mouse_down(0);
  EXPECT_TRUE(ui_left_mouse_down());
  // The button takes no pressed argument: it asks the input object itself. Hover has to be true
  // here, or the press would not show.
  draw_skin_button(&renderer, {10, 20, 100, 24}, "", true, true, false);
  ASSERT_EQ(renderer.fills.size(), 3u);
  EXPECT_EQ(renderer.fills[2].colour.a, 51);
  input.feed_mouse_up(0);
  EXPECT_TRUE(ui_left_mouse_down()) << "a tap inside one frame shows pressed for that frame";
  // The release takes effect for this query only when the next frame begins.
  input.begin_frame();
  EXPECT_FALSE(ui_left_mouse_down());
  qm::shared::render::destroy_window();
  // With the input object gone the query must answer false.
  EXPECT_FALSE(ui_left_mouse_down());
}

TEST_F(SkinControls, CheckboxShowsItsStateAtOnceThenFadesOnAFlip) {
  const char* mark = "sprites/effects/hrui_check_mark.png";
  draw_skin_checkbox(&renderer, 40, 50, 36, true, false, false);
  // These pointers refer to elements of the recorder's image list, so they are fetched again after
  // each clear or further draw.
  auto marks = renderer.of(mark);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->colour.a, 255);
  EXPECT_FLOAT_EQ(marks[0]->w, 16.0f);
  EXPECT_FLOAT_EQ(marks[0]->x, 50.0f);
  EXPECT_EQ(renderer.of("sprites/effects/hrui_check_bg.png").size(), 9u);

  renderer.images.clear();
  // A new x makes this a different box, so it shows its unchecked state at once instead of fading
  // from the box at 40.
  draw_skin_checkbox(&renderer, 140, 50, 36, false, false, false);
  EXPECT_TRUE(renderer.of(mark).empty());

  renderer.images.clear();
  g_now = 200.0f;
  // The draw that first sees the flip starts the fade at zero, so no mark appears yet. Half of the
  // 0.1 second fade later the alpha is about 255 / 2.
  draw_skin_checkbox(&renderer, 140, 50, 36, true, false, false);  // flipped on
  EXPECT_TRUE(renderer.of(mark).empty());
  g_now = 200.05f;
  draw_skin_checkbox(&renderer, 140, 50, 36, true, false, false);
  marks = renderer.of(mark);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0]->colour.a, 127, 2);

  renderer.images.clear();
  draw_skin_checkbox(&renderer, 140, 50, 36, true, true, true);
  const auto hover = renderer.of("sprites/effects/hrui_check_hover.png");
  ASSERT_EQ(hover.size(), 1u);
  EXPECT_FLOAT_EQ(hover[0]->w, 26.0f);
  // Fills are not cleared in this test, so a count of one also shows that the earlier draws made
  // none. The fill is centred on 140 + 36 / 2 = 158.
  ASSERT_EQ(renderer.fills.size(), 1u);
  EXPECT_EQ(renderer.fills[0].x, 158 - 14);
  EXPECT_EQ(renderer.fills[0].w, 28);
  EXPECT_EQ(renderer.fills[0].colour.a, 77);
}

TEST_F(SkinControls, IconButtonPicksItsIconAndCentresIt) {
  draw_skin_icon_button(&renderer, 0, 0, 35, 1, true, false, true);
  ASSERT_EQ(renderer.fills.size(), 2u);
  expect_rgba(renderer.fills[0].colour, 43, 44, 45, 245);
  EXPECT_EQ(renderer.fills[1].colour.a, 13);
  ASSERT_EQ(renderer.images.size(), 1u);
  EXPECT_EQ(renderer.images[0].path, "sprites/effects/hrui_icon_plus.png");
  EXPECT_NEAR(renderer.images[0].w, 34 * 0.6f, 1e-4);
  // The icon is 20.4 pixels wide, so centring it on 17.5 puts its left edge at 7.3.
  EXPECT_NEAR(renderer.images[0].x, 17.5f - 34 * 0.6f / 2, 1e-4);
  EXPECT_EQ(renderer.images[0].colour.a, 255);

  renderer.images.clear();
  renderer.fills.clear();
  draw_skin_icon_button(&renderer, 0, 0, 35, 0, true, true, false);
  ASSERT_EQ(renderer.fills.size(), 1u);  // disabled: no hover overlay
  ASSERT_EQ(renderer.images.size(), 1u);
  EXPECT_EQ(renderer.images[0].path, "sprites/effects/hrui_icon_minus.png");
  EXPECT_EQ(renderer.images[0].colour.a, 90);

  renderer.fills.clear();
  // Pressing raises the overlay alpha from the 13 of plain hover to 38. Only the fills are looked
  // at here, so the images are left uncleared.
  draw_skin_icon_button(&renderer, 0, 0, 35, 2, true, true, true);
  ASSERT_EQ(renderer.fills.size(), 2u);
  EXPECT_EQ(renderer.fills[1].colour.a, 38);
}

TEST_F(SkinControls, TabGlowUnderlineAndArrowInTheDarkAccent) {
  draw_tab_glow(&renderer, 100, 60, 10, 20, false);
  ASSERT_EQ(renderer.images.size(), 4u);
  EXPECT_FLOAT_EQ(renderer.images[0].x, 48.0f);
  EXPECT_FLOAT_EQ(renderer.images[0].w, 104.0f);
  expect_rgba(renderer.images[0].colour, 32, 71, 94, 255);
  // The three pieces join without gaps, 57 to 63 to 137 to 143, and are centred on 100. The ends
  // keep their 6-pixel width while the middle takes up the rest.
  const struct {
    float x, w;
    int sx, sw;
  } line[] = {{57, 6, 0, 48}, {63, 74, 48, 32}, {137, 6, 80, 48}};
  for (int i = 0; i < 3; ++i) {
    // Image 0 is the glow, so the line pieces start at index 1.
    const ImageDraw& d = renderer.images[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(d.path, "sprites/effects/hrui_tab_line.png");
    EXPECT_FLOAT_EQ(d.x, line[i].x);
    EXPECT_FLOAT_EQ(d.w, line[i].w);
    EXPECT_FLOAT_EQ(d.y, 28.5f);
    EXPECT_FLOAT_EQ(d.h, 2.0f);
    EXPECT_EQ(d.sx, line[i].sx);
    EXPECT_EQ(d.sw, line[i].sw);
  }

  renderer.images.clear();
  UiTheme::set_current(3);
  // With the last argument true only the glow is drawn, at a lower alpha and without the
  // underline.
  draw_tab_glow(&renderer, 100, 60, 10, 20, true);
  ASSERT_EQ(renderer.images.size(), 1u);
  expect_rgba(renderer.images[0].colour, 30, 60, 94, 114);

  renderer.images.clear();
  draw_tab_arrow(&renderer, 50, 10, 20);
  ASSERT_EQ(renderer.images.size(), 1u);
  // The first coordinate is the arrow's centre: 50 - 6 / 2 = 47.
  EXPECT_FLOAT_EQ(renderer.images[0].x, 47.0f);
  EXPECT_FLOAT_EQ(renderer.images[0].y, 30.5f);
  EXPECT_FLOAT_EQ(renderer.images[0].w, 6.0f);
  EXPECT_EQ(renderer.images[0].sw, 22);
  expect_rgba(renderer.images[0].colour, 30, 60, 94, 255);
}

}  // namespace
