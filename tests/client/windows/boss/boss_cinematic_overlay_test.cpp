// The boss cut-scene's picture in the running game screen, drawn from a
// hand-filled cut-scene record on a scripted clock with a recording
// renderer, text and body sheet: the zoomed world and its fade, the focus
// kept so the zoomed picture covers the screen, the figures in and out of
// the reply, the box between the reply and the second line, and the typed
// lines running across their breaks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/render/color_rules.h"
#include "client/windows/boss/boss_cinematic.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {
namespace {

// The drawn portrait is looked up by this exact path, so the row and the tests share one constant.
constexpr const char* kPortrait = "sprites/interface/boss_cine_testboss.png";
constexpr const char* kVignette = "sprites/interface/boss_cine_vignette.png";

// The body sheet, noting the interface opacity each draw was made under.
class OpacitySprite : public RecordingSprite {
 public:
  using RecordingSprite::RecordingSprite;
  // The opacity is noted before the base class records the draw, so entry 0 belongs to the first
  // draw of the frame.
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override {
    opacities.push_back(qm::shared::render::ui_opacity);
    RecordingSprite::draw(x, y, frame, params);
  }
  std::vector<float> opacities;
};

// Fills the one shared cut-scene record by hand and draws single overlay frames from it. No voice
// or sighting logic runs, so the phase times stay at the constants below, whatever the lengths of
// the lines.
class BossOverlay : public NpcWindowFixture {
 protected:
  BossOverlay() {
    row.type = 100;
    row.key = "testboss";
    row.display_name = "Test Boss";
    row.portrait_path = kPortrait;
    row.accent_r = 184;
    row.accent_g = 26;
    row.accent_b = 44;
    row.portrait_x = 704;
    row.portrait_y = 457;
    row.portrait_size = 190;
    row.focus_height = 55;

    BossCinematicState& s = boss_cinematic_state();
    s = BossCinematicState{};
    s.active = true;
    // The shared record points into this fixture. A test can therefore change `row` between frames
    // and the next draw sees it, and the record must be cleared before `row` goes away.
    s.row = &row;
    s.start_ms = static_cast<std::uint32_t>(now);
    s.last_frame_ms = s.start_ms;
    s.speaker_name = "Test Boss";
    s.title = "Lord of Tests";
    s.player_name = "Hero";
    s.first_lines = {"I smell you, Hero."};
    s.reply_lines = {"Not today."};
    s.second_lines = {"Kneel."};
    s.first_end = kT1;
    s.reply_start = kT1 + 0.15f;
    s.reply_end = kT2;
    s.second_start = kT3;
    s.second_end = kT4;
    s.end = kT5;

    body = new OpacitySprite(16, 32, 32);
    game.sprites.set(200, body);
    player().appearance_type = 1;
  }
  // Both values outlive the fixture. The record would keep a pointer to a destroyed row, and an
  // opacity of 0.5 left by the fade test would dim later tests.
  ~BossOverlay() override {
    boss_cinematic_state() = BossCinematicState{};
    qm::shared::render::ui_opacity = 1.0f;
  }

  BossCinematicState& s() { return boss_cinematic_state(); }
  // One overlay frame `o` seconds into the cut-scene (after any pre-roll).
  void frame_at(float o) {
    // The pre-roll is added back because `o` counts from its end: o = 0.05 with a 2 s pre-roll is
    // 2050 ms after `start_ms`. Rounding keeps a float just under a whole millisecond from losing
    // one.
    now = static_cast<std::int64_t>(s().start_ms) +
          static_cast<std::int64_t>(std::lround((o + s().preroll) * 1000.0f));
    recorded().scene_zooms.clear();
    recorded().image_draws.clear();
    recorded().shapes.clear();
    body->opacities.clear();
    texts.clear();
    draw_boss_cinematic_overlay(game, s());
  }
  // Reports a missing or repeated zoom without stopping the test, then hands back a zeroed call so
  // that the caller never reads the front of an empty list. The reference holds only until the
  // next frame_at clears the list.
  const RecordingRenderer::SceneZoomCall& zoom() {
    EXPECT_EQ(recorded().scene_zooms.size(), 1u);
    static const RecordingRenderer::SceneZoomCall none{};
    return recorded().scene_zooms.empty() ? none : recorded().scene_zooms.front();
  }
  // Null means the image was not drawn in this frame. The pointer leads into the recorder's list,
  // so it must not be kept across frame_at.
  const RecordingRenderer::ImageCall* image(const std::string& path) {
    for (const auto& d : recorded().image_draws) {
      if (d.path == path) return &d;
    }
    return nullptr;
  }
  // The height of the black bar at the top, 0 without one.
  int top_bar() {
    for (const auto& sh : recorded().shapes) {
      // The height limit keeps a black fill of the whole screen from counting as a bar.
      if (sh.kind == RecordingRenderer::ShapeCall::kFill && sh.x == 0 && sh.y == 0 && sh.width == 800 &&
          sh.height < 600 && sh.color.r == 0 && sh.color.g == 0 && sh.color.b == 0 && sh.color.a == 255) {
        return sh.height;
      }
    }
    return 0;
  }
  std::vector<std::string> shown_texts() const {
    std::vector<std::string> out;
    for (const RecordedText& t : texts.texts()) out.push_back(t.text);
    return out;
  }
  // Compares whole strings, so a half-typed "Not t" is not mistaken for the full line, nor the
  // other way round.
  bool shows(const std::string& line) const {
    for (const std::string& t : shown_texts()) {
      if (t == line) return true;
    }
    return false;
  }

  static constexpr float kT1 = 4.0f;
  static constexpr float kT2 = 6.0f;
  static constexpr float kT3 = 7.5f;
  static constexpr float kT4 = 10.0f;
  static constexpr float kT5 = 10.7f;
  BossCinematicDef row;
  OpacitySprite* body = nullptr;
};

TEST_F(BossOverlay, TheWorldFadesInThenOutOverTheLastFifthOfASecondAsTheZoomReturnsToOne) {
  struct Case {
    float o, alpha;
  };
  // Both fades last 0.2 s: 0.1 s in gives 0.1 / 0.2 = 0.5, and 0.05 s before the end gives 0.25.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.1f, 0.5f}, Case{0.2f, 1.0f}, Case{kT5 - 0.3f, 1.0f},
                        Case{kT5 - 0.2f, 1.0f}, Case{kT5 - 0.1f, 0.5f}, Case{kT5 - 0.05f, 0.25f}}) {
    frame_at(c.o);
    // A wholly transparent world is not drawn at all, so zoom() would fail here for want of a
    // call.
    if (c.alpha == 0.0f) {
      EXPECT_TRUE(recorded().scene_zooms.empty()) << c.o;
      continue;
    }
    EXPECT_NEAR(zoom().alpha, c.alpha, 2e-3f) << c.o;
  }
  frame_at(kT5 - 0.001f);
  EXPECT_NEAR(zoom().scale, 1.0f, 1e-3f) << "the zoom is back to 1 at the end";
  EXPECT_EQ(top_bar(), 0) << "the bars have slid away";
  EXPECT_EQ(image(kVignette), nullptr);

  s().preroll = 2.0f;
  // Without the pre-roll this moment would still be fading in, at 0.05 / 0.2 = 0.25.
  frame_at(0.05f);
  EXPECT_NEAR(zoom().alpha, 1.0f, 1e-4f) << "after a pre-roll the world is already shown";

  s().preroll = 0.0f;
  // The two factors multiply: the fade's 0.5 times the interface's 0.5 is 0.25.
  qm::shared::render::ui_opacity = 0.5f;
  frame_at(kT5 - 0.1f);
  EXPECT_NEAR(zoom().alpha, 0.25f, 2e-3f) << "the interface opacity fades the redrawn world too";
}

TEST_F(BossOverlay, TheZoomFollowsItsCurveThroughThePhases) {
  struct Case {
    float o, zoom;
  };
  // Mid-first-line: eased intro done, 5 % creep towards T1.
  const float creep = 0.05f * (2.0f - 0.7f) / (kT1 - 0.7f);
  // At 2.0 s the creep is 0.05 * 1.3 / 3.3, about 0.0197, so the zoom is about 1.632. At 5.0 s the
  // reply is half over, giving 2.1 * 1.025 = 2.1525. At 8.75 s, 2.75 of the 4 s since the reply's
  // end have passed, giving about 1.999.
  for (const Case& c : {Case{2.0f, (1.0f + creep) * 1.6f}, Case{5.0f, 2.1f * (1.0f + 0.05f * 0.5f)},
                        Case{8.75f, 1.92f * (1.0f + 0.06f * 2.75f / 4.0f)}, Case{kT4, 2.032f}}) {
    frame_at(c.o);
    EXPECT_NEAR(zoom().scale, c.zoom, 1e-3f) << c.o;
  }
  frame_at(8.75f);
  EXPECT_NEAR(zoom().x, 400.0f, 1e-3f) << "no shake long after the roar";
  // A focus height of 18 aims at y = 294, and each unit above that moves the aim one pixel up: 55
  // gives 257.
  EXPECT_NEAR(zoom().y, 294.0f + (18.0f - 55.0f), 1e-3f) << "looking at the boss";
  frame_at(5.0f);
  EXPECT_NEAR(zoom().y, 294.0f, 1e-3f) << "looking at the player during the reply";
  frame_at(kT2 + 0.3f);
  // 257 is the unshaken aim. Summing both axes lets a shake along either one count.
  EXPECT_GT(std::fabs(zoom().x - 400.0f) + std::fabs(zoom().y - 257.0f), 1e-3f) << "the roar shakes the picture";
}

TEST_F(BossOverlay, AFocusNearAnEdgeIsClampedSoTheZoomedPictureCoversTheScreen) {
  for (const int focus : {-600, -100, 0, 55, 300, 900}) {
    row.focus_height = focus;
    for (float o = 0.0f; o < kT5; o += 0.05f) {
      frame_at(o);
      if (recorded().scene_zooms.empty()) continue;
      const auto& z = recorded().scene_zooms.front();
      // Half the part of the world that is visible. At zoom 2 it is 200 by 150, so the focus must
      // stay within 200..600 across and 150..450 down, or the picture would run past the captured
      // scene.
      const float half_w = 800.0f / (2.0f * z.scale);
      const float half_h = 600.0f / (2.0f * z.scale);
      EXPECT_GE(z.x - half_w, -1e-3f) << focus << " at " << o;
      EXPECT_LE(z.x + half_w, 800.0f + 1e-3f) << focus << " at " << o;
      EXPECT_GE(z.y - half_h, -1e-3f) << focus << " at " << o;
      EXPECT_LE(z.y + half_h, 600.0f + 1e-3f) << focus << " at " << o;
    }
  }
  row.focus_height = 900;
  frame_at(8.75f);
  // Unclamped, the aim would be 294 + 18 - 900 = -588. It is held half a visible height from the
  // top, about 150 at this zoom.
  EXPECT_NEAR(zoom().y, 600.0f / (2.0f * zoom().scale), 1e-3f) << "held at the top edge";
}

TEST_F(BossOverlay, DuringTheReplyThePortraitIsGreyAndTheFigureOpaqueOtherwiseWhiteAndDimmed) {
  struct Case {
    float o;
    std::uint8_t grey;
    float figure;
  };
  for (const Case& c : {Case{2.0f, 255, 0.65f}, Case{5.0f, 166, 1.0f}, Case{8.75f, 255, 0.65f}}) {
    frame_at(c.o);
    const RecordingRenderer::ImageCall* portrait = image(kPortrait);
    ASSERT_NE(portrait, nullptr) << c.o;
    EXPECT_EQ(portrait->color.r, c.grey) << c.o;
    EXPECT_EQ(portrait->color.g, c.grey) << c.o;
    EXPECT_EQ(portrait->color.b, c.grey) << c.o;
    EXPECT_EQ(portrait->color.a, 255) << c.o;
    EXPECT_FLOAT_EQ(portrait->width, 190.0f);
    ASSERT_FALSE(body->opacities.empty()) << c.o;
    EXPECT_NEAR(body->opacities.front(), c.figure, 1e-5f) << c.o;
  }
  EXPECT_FLOAT_EQ(qm::shared::render::ui_opacity, 1.0f) << "the opacity is put back";

  frame_at(5.0f);
  const auto& d = body->draws().front();
  EXPECT_NEAR(d.scale(), 2.4832451f, 1e-5f);
  EXPECT_EQ(d.frame, 0) << "body type 1";

  row.portrait_path = "sprites/interface/boss_cine_missing.png";
  frame_at(2.0f);
  EXPECT_NE(image(kVignette), nullptr) << "a missing portrait leaves the rest of the picture";
  EXPECT_EQ(top_bar(), 58);
}

TEST_F(BossOverlay, BetweenTheReplyAndTheSecondLineTheBoxShowsNoSubtitles) {
  frame_at(kT1 - 0.2f);
  EXPECT_TRUE(shows("I smell you, Hero.")) << "the first line typed out";
  EXPECT_TRUE(shows("Lord of Tests")) << "the title under the header";
  // Five and a half characters' time at 26 a second shows five. Aiming at the middle of a
  // character keeps millisecond rounding away from the step to the next one.
  frame_at(kT1 + 0.15f + 5.5f / 26.0f);
  EXPECT_TRUE(shows("Not t")) << "the reply types from its own start";
  EXPECT_FALSE(shows("Lord of Tests")) << "no title during the reply";
  frame_at((kT2 + kT3) / 2.0f);
  EXPECT_FALSE(shows("Kneel.") || shows("Not today.") || shows("I smell you, Hero."));
  EXPECT_TRUE(shows("Lord of Tests")) << "the box is still there";
  frame_at(kT3 + 3.5f / 26.0f);
  EXPECT_TRUE(shows("Kne"));
}

TEST_F(BossOverlay, TypedLinesRunAcrossTheirBreaksEachBreakCountingAsOneCharacter) {
  // The literal is split because a hex escape takes every hex digit after it, and the "f" would
  // otherwise join \xA9.
  const std::vector<std::string> lines{"abc", "", "d\xC3\xA9" "fg"};
  struct Case {
    float n;
    std::vector<std::string> shown;
  };
  // "abc" uses counts 1 to 3, its break 4 and the empty line's break 5, so "d" first shows at 6.
  // The ends of the range matter too: a negative count shows nothing, and 1e30, far beyond an int,
  // shows everything.
  const std::vector<Case> cases{
      {-4.0f, {}},
      {0.0f, {}},
      {2.9f, {"ab"}},
      {3.0f, {"abc"}},
      {5.0f, {"abc"}},  // the break after "abc" and the empty line's own
      {6.0f, {"abc", "d"}},
      {7.0f, {"abc", "d\xC3\xA9"}},  // two bytes, one character
      {9.0f, {"abc", "d\xC3\xA9" "fg"}},
      {1e30f, {"abc", "d\xC3\xA9" "fg"}},
  };
  for (const Case& c : cases) {
    texts.clear();
    draw_typed_lines(lines, c.n, 100, 200, 300, 0.5f, 0);
    std::vector<std::string> got;
    for (const RecordedText& t : texts.texts()) got.push_back(t.text);
    EXPECT_EQ(got, c.shown) << c.n;
  }
  texts.clear();
  draw_typed_lines(lines, 100.0f, 100, 200, 300, 0.5f, 0);
  const std::vector<RecordedText> drawn = texts.texts();
  ASSERT_EQ(drawn.size(), 2u);
  // The empty line draws no text but keeps its row, so the second recorded text is the third line,
  // at 200 + 2 * 21 = 242.
  EXPECT_EQ(drawn[1].y, 200 + 2 * 21) << "rows keep their place";
  EXPECT_EQ(drawn[1].w, 300);
  EXPECT_EQ(drawn[1].h, 21);
  EXPECT_EQ(drawn[1].colour.r, 239);
  // Half opacity: 0.5 * 255 = 127.5, rounded up.
  EXPECT_EQ(drawn[1].colour.a, 128);
}

}  // namespace
}  // namespace qm::test
