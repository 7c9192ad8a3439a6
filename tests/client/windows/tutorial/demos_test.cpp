// The guide's key and camera demos drawn into a recording renderer and text
// back-end on an 800 x 600 screen, the clock moved by hand: their fade-in,
// the key's press and the mouse's swing over the loops, the captions and
// their fonts, and the strips' placement.
#include "client/windows/tutorial/demos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/text/font_table.h"
#include "client/ui/ui_theme.h"
#include "client/windows/tutorial/navi.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::client::navi::DemoRow;
using qm::client::navi::NaviStep;
using qm::client::navi::state;

// Any start time would do as long as the state holds the same one; the tests give times as
// milliseconds after it.
constexpr std::int64_t kStepStart = 40000;

// One recorded draw_image call, read back from its text.
struct Image {
  std::string path;
  float x = 0, y = 0, w = 0, h = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  bool flip = false;
  // No drawn image has this alpha, so an Image left at its defaults cannot pass for a drawn one in
  // an alpha check.
  int alpha = -1;
};

// Takes apart a recorded line of the form "path x,y WxH src x,y WxH", then an optional "flip" and
// the alpha after an "a". The path ends at the first space, so it must not contain one.
Image parse_image(const std::string& call) {
  Image out;
  const std::string prefix = "renderer.draw_image ";
  const std::size_t path_end = call.find(' ', prefix.size());
  out.path = call.substr(prefix.size(), path_end - prefix.size());
  const std::string rest = call.substr(path_end);
  std::sscanf(rest.c_str(), " %f,%f %fx%f src %d,%d %dx%d", &out.x, &out.y, &out.w, &out.h, &out.sx,
              &out.sy, &out.sw, &out.sh);
  out.flip = rest.find(" flip ") != std::string::npos;
  // The search runs from the end because the alpha is the last field.
  const std::size_t a = rest.rfind(" a");
  out.alpha = std::stoi(rest.substr(a + 2));
  return out;
}

std::string strip(const char* name) { return std::string("sprites/effects/navi_demo_") + name + ".png"; }

// Each test sets the clock to a point in the step, draws one demo and reads back what reached the
// recording renderer and text back-end. Images come back as copies from key_at() and camera_at(),
// while texts are looked up in the text member and belong to the latest drawing.
class Demos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scope.ok());
    state() = qm::client::navi::NaviState{};
    state().loaded = true;
    state().step_start_ms = static_cast<std::uint32_t>(kStepStart);
    // The source reads the member on each call, so assigning to now moves the clock. It holds a
    // pointer to this fixture, which is why TearDown has to remove it before the fixture is
    // destroyed.
    qm::shared::set_time_ms_source([this] { return now; });
    step.demo_key = "I";
  }
  void TearDown() override {
    qm::shared::set_time_ms_source({});
    qm::shared::text::set_text_translator(nullptr);
    // The hook, like the clock source and the translator, is global. Clearing it here also covers
    // a test that stopped at a failed assertion half way.
    qm::shared::render::color_hook = nullptr;
    state() = qm::client::navi::NaviState{};
  }

  // Draws the key demo e ms into its step; the images it drew.
  std::vector<Image> key_at(std::int64_t e) {
    // The time into the step comes from the shared state's step_start_ms; the step itself supplies
    // the key and its label.
    reset(e);
    qm::client::navi::draw_key_demo(game, step);
    return images();
  }
  std::vector<Image> camera_at(std::int64_t e) {
    reset(e);
    qm::client::navi::draw_camera_demo(game);
    return images();
  }
  // Both recordings are emptied with each move of the clock, so counts and lookups concern one
  // drawing and not the sum of several.
  void reset(std::int64_t e) {
    now = kStepStart + e;
    record->clear();
    text.clear();
  }
  std::vector<Image> images() const {
    std::vector<Image> out;
    // Other calls, such as the fill_rect dashes of the camera track, are left out here and have to
    // be read from the record itself.
    for (const std::string& call : record->names_starting("renderer.draw_image ")) {
      out.push_back(parse_image(call));
    }
    return out;
  }
  static std::vector<Image> of(const std::vector<Image>& all, const std::string& path) {
    std::vector<Image> out;
    for (const Image& i : all) {
      if (i.path == path) out.push_back(i);
    }
    return out;
  }
  // The one image of a strip; fails the test when there is not exactly one.
  static Image one(const std::vector<Image>& all, const std::string& path) {
    const std::vector<Image> found = of(all, path);
    // This has to be EXPECT, because a fatal assertion cannot be used in a function that returns a
    // value. The empty Image returned on failure lets the caller go on without reading past an
    // empty vector.
    EXPECT_EQ(found.size(), 1u) << path;
    return found.empty() ? Image{} : found.front();
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = kStepStart;
  // Members are built in the order they are declared, so the record has to stand before the
  // renderer scope that is handed it.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope scope{record};
  qm::test::RecordingText text;
  NaviStep step;
};

TEST_F(Demos, FadeInEasesOutOverThreeHundredMilliseconds) {
  struct Case {
    std::uint32_t e;
    float a;
  };
  // The values follow 1 - (1 - e/300)^3: at 150 ms that is 1 - 0.125 = 0.875. Past 300 ms the
  // result stays at 1.
  const Case cases[] = {{0, 0.0f}, {150, 0.875f}, {300, 1.0f}, {5000, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_NEAR(qm::client::navi::demo_fade_in(c.e), c.a, 1e-5f);
  }
}

TEST_F(Demos, NothingShowsAtTheStepStartAndAllAfterTheFadeIn) {
  step.demo_label = "Your bag";
  EXPECT_TRUE(key_at(0).empty());
  EXPECT_TRUE(text.draws.empty());
  EXPECT_TRUE(camera_at(0).empty());
  // camera_at() has emptied the record since the key demo, so this speaks for the camera demo's
  // track alone.
  EXPECT_TRUE(record->names_starting("renderer.fill_rect").empty());
  EXPECT_TRUE(text.draws.empty());

  // 1900 ms: the key rests at the start of its second loop, fully faded in.
  std::vector<Image> key = key_at(1900);
  EXPECT_EQ(one(key, "sprites/effects/navi_demo_backdrop.png").alpha, 99);
  EXPECT_EQ(one(key, strip("key_base")).alpha, 255);
  EXPECT_EQ(one(key, strip("key_top")).alpha, 255);
  ASSERT_NE(text.last("PRESS I"), nullptr);
  EXPECT_EQ(text.last("PRESS I")->colour.a, 255);
  ASSERT_NE(text.last("Your bag"), nullptr);
  EXPECT_EQ(text.last("Your bag")->colour.a, 255);

  // 3200 ms is where the camera demo's second loop begins, at rest and long past the fade-in.
  std::vector<Image> camera = camera_at(3200);
  EXPECT_EQ(one(camera, "sprites/effects/navi_demo_backdrop.png").alpha, 140);
  EXPECT_EQ(one(camera, strip("mouse")).alpha, 255);
  EXPECT_EQ(one(camera, strip("plus")).alpha, 255);
  ASSERT_NE(text.last("CTRL + MIDDLE CLICK"), nullptr);
  EXPECT_EQ(text.last("CTRL + MIDDLE CLICK")->colour.a, 255);
  // The dashes of the track under the mouse: 120 pixels every 12.
  EXPECT_EQ(record->names_starting("renderer.fill_rect").size(), 10u);

  // Half way through the fade the key is partly there.
  key = key_at(150);
  // The fade is 0.875 at 150 ms, and 0.875 * 255 = 223.1 is cut to 223.
  EXPECT_EQ(one(key, strip("key_base")).alpha, 223);
}

TEST_F(Demos, KeyIsFullyDownFrom32To48PercentOfEachLoop) {
  struct Case {
    float q;
    const char* where;  // "up", "down", "moving"
  };
  const Case cases[] = {{0.0f, "up"},     {0.24f, "up"},     {0.285f, "moving"}, {0.33f, "down"},
                        {0.40f, "down"},  {0.47f, "down"},   {0.515f, "moving"}, {0.56f, "up"},
                        {0.90f, "up"}};
  // The first loop is left out because its beginning is still fading in: at 0 ms no image is drawn
  // and one() would fail.
  for (int loop : {1, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(loop) + " " + std::to_string(c.q));
      const std::vector<Image> key = key_at(loop * 1900 + static_cast<std::int64_t>(c.q * 1900.0f));
      // Cap and base have the same y at rest, so their difference is the depth of the press
      // wherever the demo stands on the screen. Fully down it is 8 pixels at the key's scale of
      // 0.6875, which is 5.5.
      const float drop = one(key, strip("key_top")).y - one(key, strip("key_base")).y;
      if (std::strcmp(c.where, "up") == 0) {
        EXPECT_NEAR(drop, 0.0f, 1e-3f);
      } else if (std::strcmp(c.where, "down") == 0) {
        EXPECT_NEAR(drop, 8.0f * 0.6875f, 1e-3f);
      } else {
        // The two moving samples are taken mid-way, at 28.5 and 51.5 percent, and must lie clearly
        // between 0 and 5.5, so a key that jumps from up to down fails.
        EXPECT_GT(drop, 0.1f);
        EXPECT_LT(drop, 5.4f);
      }
      // The label rides on the key cap.
      const qm::test::RecordedText* label = text.last("I");
      ASSERT_NE(label, nullptr);
      // The label is measured from the cap and not from the base, so it has to sink along with the
      // key. Its offset is 8.25 + 1.375 = 9.625 pixels, checked to within one pixel.
      EXPECT_NEAR(label->y, one(key, strip("key_top")).y + 12.0f * 0.6875f + 1.375f, 1.0f);
    }
  }
  // At rest no glow is drawn at all.
  EXPECT_TRUE(of(key_at(1900 + 190), strip("key_glow")).empty());
}

TEST_F(Demos, KeyCaptionIsPressAndTheKeyUpperCased) {
  struct Case {
    const char* key;
    const char* caption;
    int label_size;
  };
  // Upper-casing applies to the caption and touches ASCII letters alone: the two-byte character in
  // the last row comes through unchanged. The label on the cap keeps the key's own spelling, at
  // size 25 for the one- and two-character names and 22 for the longer ones.
  const Case cases[] = {{"i", "PRESS I", 25},
                        {"F1", "PRESS F1", 25},
                        {"Tab", "PRESS TAB", 22},
                        {"space", "PRESS SPACE", 22},
                        {"\xC3\xB1", "PRESS \xC3\xB1", 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    step.demo_key = c.key;
    key_at(1900);
    const qm::test::RecordedText* caption = text.last(c.caption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->font, -3);
    EXPECT_EQ(caption->size, 12);
    const qm::test::RecordedText* label = text.last(c.key);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size, c.label_size);
    EXPECT_EQ(label->font, -3);
  }
}

// Matches whole strings, so a caption is translated only if it arrives here already put together,
// key included. Any other text is handed back as the same pointer, which leaves it untranslated.
const char* to_wide(const char* text) {
  if (std::strcmp(text, "PRESS I") == 0) return "\xE6\x8C\x89 I";
  if (std::strcmp(text, "CTRL + MIDDLE CLICK") == 0) return "CTRL + \xE4\xB8\xAD";
  return text;
}

TEST_F(Demos, TranslatedTextWithWideCharactersUsesTheDefaultFont) {
  qm::shared::text::set_text_translator(&to_wide);
  key_at(1900);
  ASSERT_NE(text.last("\xE6\x8C\x89 I"), nullptr);
  EXPECT_EQ(text.last("\xE6\x8C\x89 I")->font, 0);
  // The lookup by the English text must find nothing, or the caption would have been drawn
  // untranslated as well.
  EXPECT_EQ(text.last("PRESS I"), nullptr);
  camera_at(3200);
  ASSERT_NE(text.last("CTRL + \xE4\xB8\xAD"), nullptr);
  EXPECT_EQ(text.last("CTRL + \xE4\xB8\xAD")->font, 0);
  // The translator leaves this label as it is, so it keeps the font -3 while the caption of the
  // same drawing changes to 0.
  ASSERT_NE(text.last("Ctrl"), nullptr);
  EXPECT_EQ(text.last("Ctrl")->font, -3);
  EXPECT_EQ(text.last("Ctrl")->size, 31);
  ASSERT_NE(text.last("Hold and drag to turn the camera"), nullptr);
  EXPECT_EQ(text.last("Hold and drag to turn the camera")->font, 0);
}

TEST_F(Demos, CameraMouseRestsBefore30AndAfter80PercentOfTheLoop) {
  // Screen centre 400: the Ctrl key at 207.03, the plus at 354.97, the mouse
  // base at 400.97 and the mouse at rest 46 pixels right of it.
  const float rest_x = 400.96875f + 46.0f - 12.0f;
  struct Case {
    float q;
    int side;  // 0 at rest, 1 swung right, -1 swung left
  };
  // The mouse swings right first and then left, and is back at rest from 80 percent on. The
  // samples on each side are taken well into the swing, where it is more than 20 pixels from its
  // resting place.
  const Case cases[] = {{0.0f, 0},  {0.15f, 0}, {0.29f, 0}, {0.40f, 1}, {0.45f, 1},
                        {0.65f, -1}, {0.70f, -1}, {0.80f, 0}, {0.81f, 0}, {0.95f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q);
    const std::vector<Image> camera = camera_at(3200 + static_cast<std::int64_t>(c.q * 3200.0f));
    const Image mouse = one(camera, strip("mouse"));
    const Image arc = one(camera, strip("arc"));
    if (c.side == 0) {
      EXPECT_NEAR(mouse.x, rest_x, 0.01f);
      // The source x is the frame number times 440, so frame 4 starts at 1760. A larger value
      // means the arc leans with a swing to the right, a smaller one with a swing to the left.
      EXPECT_EQ(arc.sx, 4 * 440);  // the middle one of nine frames
    } else if (c.side > 0) {
      EXPECT_GT(mouse.x, rest_x + 20.0f);
      EXPECT_GT(arc.sx, 4 * 440);
    } else {
      EXPECT_LT(mouse.x, rest_x - 20.0f);
      EXPECT_LT(arc.sx, 4 * 440);
    }
    EXPECT_EQ(arc.sw, 440);
    EXPECT_EQ(arc.sh, 280);
  }
}

TEST_F(Demos, CameraHoldsCtrlAndTheMiddleButtonThroughTheDrag) {
  struct Case {
    float q;
    bool ctrl_down;
    bool wheel_on;
  };
  // Ctrl goes down before the wheel lights up and is let go after it goes out: the samples at 16
  // and 85 percent show the key held alone.
  const Case cases[] = {{0.05f, false, false}, {0.16f, true, false}, {0.5f, true, true},
                        {0.85f, true, false},  {0.95f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q);
    const std::vector<Image> camera = camera_at(3200 + static_cast<std::int64_t>(c.q * 3200.0f));
    const float drop = one(camera, strip("key_top")).y - one(camera, strip("key_base")).y;
    // This key is drawn at scale 0.96875, so its full press is 7.75 pixels deep.
    EXPECT_NEAR(drop, c.ctrl_down ? 8.0f * 0.96875f : 0.0f, 1e-3f);
    EXPECT_EQ(of(camera, strip("wheel_on")).size(), c.wheel_on ? 1u : 0u);
    // The arrows: the left one mirrored at the track's start.
    const std::vector<Image> arrows = of(camera, strip("arrow"));
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_TRUE(arrows[0].flip);
    EXPECT_FALSE(arrows[1].flip);
    // An arrow is 38 wide and starts 36 left of its anchor; mirrored, it starts 2 left instead.
    // Anchored at the two ends of the 192-pixel track, each therefore reaches 2 pixels beyond its
    // end.
    EXPECT_NEAR(arrows[0].x, 400.96875f - 2.0f, 0.01f);
    EXPECT_NEAR(arrows[1].x, 400.96875f + 192.0f - 36.0f, 0.01f);
  }
}

TEST_F(Demos, DemosDrawWithTheThemeRecolouringOff) {
  const qm::shared::render::ColorHook themed = &UiTheme::recolor_hook;
  qm::shared::render::color_hook = themed;
  // The probe runs as each call is recorded, so it shows whether the hook was set during the
  // drawing itself and not merely before or after it.
  record->set_probe([] { return qm::shared::render::color_hook != nullptr ? "themed" : "plain"; });
  camera_at(3200);
  // Without this an empty recording would let the loop below pass with nothing checked.
  ASSERT_FALSE(record->calls().empty());
  for (const auto& call : record->calls()) EXPECT_EQ(call.state, "plain") << call.name;
  // The demo must put back the hook it found; leaving it cleared would take the theme from
  // whatever is drawn next.
  EXPECT_EQ(qm::shared::render::color_hook, themed);
  key_at(1900);
  for (const auto& call : record->calls()) EXPECT_EQ(call.state, "plain") << call.name;
  EXPECT_EQ(qm::shared::render::color_hook, themed);
}

TEST_F(Demos, SpritePlacementFramesAndMirroring) {
  struct Case {
    DemoRow row;
    float scale;
    float alpha;
    bool mirrored;
    int frame;
    Image want;  // path unset: nothing drawn
  };
  // The position is the anchor 100,50 plus the strip's offset times the scale: the arrow at scale
  // 2 starts at 100 - 72 = 28. Frames are held inside the strip, so arc frame 12 becomes 8 (8 *
  // 440 = 3520), -3 becomes 0, and the ripple's frame 2 falls back to 0. Alpha 3 is held to 255
  // and 0.5 is cut to 127. At 0.004 nothing is drawn, although that would still come to an alpha
  // of 1.
  const Case cases[] = {
      {DemoRow::arrow, 1.0f, 1.0f, false, 0, {strip("arrow"), 64, 36, 38, 28, 0, 0, 152, 112, false, 255}},
      {DemoRow::arrow, 1.0f, 1.0f, true, 0, {strip("arrow"), 98, 36, 38, 28, 0, 0, 152, 112, true, 255}},
      {DemoRow::arrow, 2.0f, 0.5f, false, 0, {strip("arrow"), 28, 22, 76, 56, 0, 0, 152, 112, false, 127}},
      {DemoRow::arc, 1.0f, 1.0f, false, 3, {strip("arc"), 45, 15, 110, 70, 1320, 0, 440, 280, false, 255}},
      {DemoRow::arc, 1.0f, 1.0f, false, 12, {strip("arc"), 45, 15, 110, 70, 3520, 0, 440, 280, false, 255}},
      {DemoRow::arc, 1.0f, 1.0f, false, -3, {strip("arc"), 45, 15, 110, 70, 0, 0, 440, 280, false, 255}},
      {DemoRow::ripple, 1.0f, 1.0f, false, 2, {strip("ripple"), 60, 10, 80, 80, 0, 0, 320, 320, false, 255}},
      {DemoRow::key_base, 1.0f, 3.0f, false, 0, {strip("key_base"), 88, 38, 154, 120, 0, 0, 616, 480, false, 255}},
      {DemoRow::plus, 1.0f, 0.004f, false, 0, {}},
      {DemoRow::plus, 1.0f, -1.0f, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want.path + " frame " + std::to_string(c.frame));
    record->clear();
    qm::client::navi::draw_demo_sprite(qm::shared::render::get_renderer(), c.row, 100.0f, 50.0f,
                                       c.scale, c.alpha, c.mirrored, c.frame);
    const std::vector<Image> drawn = images();
    if (c.want.path.empty()) {
      EXPECT_TRUE(drawn.empty());
      // Goes on to the next row, since a return would end the whole test here.
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u);
    const Image& got = drawn.front();
    EXPECT_EQ(got.path, c.want.path);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
    EXPECT_FLOAT_EQ(got.w, c.want.w);
    EXPECT_FLOAT_EQ(got.h, c.want.h);
    EXPECT_EQ(got.sx, c.want.sx);
    EXPECT_EQ(got.sy, c.want.sy);
    EXPECT_EQ(got.sw, c.want.sw);
    EXPECT_EQ(got.sh, c.want.sh);
    EXPECT_EQ(got.flip, c.want.flip);
    EXPECT_EQ(got.alpha, c.want.alpha);
  }
}

TEST_F(Demos, NothingWithoutARenderer) {
  qm::shared::render::destroy_renderer();
  // Taking the renderer down unpublished the text back-end too.
  qm::test::RecordingText later;
  // Both demos are fully faded in at this time, so the missing text comes from the missing
  // renderer and not from an alpha of zero.
  now = kStepStart + 1900;
  qm::client::navi::draw_key_demo(game, step);
  qm::client::navi::draw_camera_demo(game);
  EXPECT_TRUE(later.draws.empty());
}

}  // namespace
