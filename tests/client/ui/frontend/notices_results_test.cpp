/*
 * Exercises the crusade and meteor result windows through mouse frames, direct key calls and
 * recorded drawing. The helpers build an overlay, hand it to the mode manager and return a plain
 * pointer that is good only while that overlay stays up. A frame feeds the mouse state and then
 * updates whatever overlay is shown, so a press can close the window within that same call.
 * Expected positions assume an 800x600 screen, and time stands still unless a test moves the
 * fixture's clock. Sound requests collect in a process-wide list, which is emptied before a test
 * counts them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/frontend/crusade_war_result.h"
#include "client/ui/meteor_strike_result.h"
#include "client/ui/title_text.h"
#include "tests/client/ui/frontend/overlay_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;

class ResultOverlays : public ::testing::Test {
 protected:
  // The mode manager and the audio manager outlive the test. Clearing here, before f is destroyed,
  // removes the overlay while its game still exists.
  ~ResultOverlays() override {
    GameModeManager::instance().clear_overlay();
    AudioManager::instance().clear_sound_requests();
  }

  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  // One overlay update with the mouse at (x, y) and the buttons as given.
  void frame(int x, int y, bool left, bool right = false) {
    // Has to come before the feeding: it clears the previous frame's edges, and the press or
    // release fed below must survive until the update.
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    // Both buttons are fed in every frame, so passing false after a frame with true acts as the
    // release.
    if (left) input()->feed_mouse_down(0); else input()->feed_mouse_up(0);
    if (right) input()->feed_mouse_down(1); else input()->feed_mouse_up(1);
    // The overlay is looked up anew because an earlier frame may have closed it; with none up,
    // only the input changes.
    if (IGameScreen* shown = f.overlay()) shown->on_update();
  }
  Overlay_CrusadeWarResult* crusade() {
    auto overlay = std::make_unique<Overlay_CrusadeWarResult>(&f.game);
    // Taken before the move, since the unique_ptr is empty afterwards and the manager owns the
    // window.
    Overlay_CrusadeWarResult* shown = overlay.get();
    f.modes().set_overlay(std::move(overlay));
    return shown;
  }
  Overlay_MeteorStrikeResult* meteor(const char* target) {
    auto overlay = std::make_unique<Overlay_MeteorStrikeResult>(&f.game);
    Overlay_MeteorStrikeResult* shown = overlay.get();
    f.modes().set_overlay(std::move(overlay));
    // The last two numbers are drawn as a pair, here "2 / 5", which the text test looks for.
    shown->set_result(target, 0, 0, 0, 2, 5);
    return shown;
  }
  // Matches a whole drawn string, not a part of it, among everything recorded since the list was
  // last cleared.
  bool drew(const std::string& text) { return f.text(text) != nullptr; }

  qm::test::OverlayFixture f;
};

TEST_F(ResultOverlays, OutcomeWordsByResult) {
  struct Case {
    int result;
    const char* word;
    const char* message;
  };
  // Results 1 and 2 have words of their own. The other values tried, 0 and 255 among them, fall
  // back to the draw, so an unknown result still gives a usable text.
  const Case cases[] = {
      {1, "Victory", "Your nation has prevailed in the war."},
      {2, "Defeat", "Your nation has lost the war."},
      {3, "Draw", "The war ended in stalemate."},
      {7, "Draw", "The war ended in stalemate."},
      {0, "Draw", "The war ended in stalemate."},
      {255, "Draw", "The war ended in stalemate."},
  };
  for (const Case& c : cases) {
    const auto o = Overlay_CrusadeWarResult::outcome_of(static_cast<std::uint8_t>(c.result));
    EXPECT_STREQ(o.word, c.word) << c.result;
    EXPECT_STREQ(o.message, c.message) << c.result;
  }
  // Before set_result is called the window holds 3, which reads as a draw. It can also be built
  // without a game.
  EXPECT_EQ(Overlay_CrusadeWarResult(nullptr).result, 3);
}

TEST_F(ResultOverlays, CrusadeWindowOpensCentredAndKeepsItsValues) {
  Overlay_CrusadeWarResult* shown = crusade();
  shown->set_result(7, 120, 3400, 56, true);
  // A 330x230 window centred on the screen has its corner at 235,185.
  EXPECT_EQ(shown->window_x, (800 - 330) / 2);
  EXPECT_EQ(shown->window_y, (600 - 230) / 2);
  EXPECT_EQ(shown->opened_ms, f.now);
  EXPECT_EQ(shown->war_contribution, 120);
  EXPECT_EQ(shown->exp_reward, 3400);
  EXPECT_EQ(shown->construction_points, 56);
  EXPECT_TRUE(shown->prize_eligible);
  EXPECT_FALSE(shown->wants_dim_layer());
  EXPECT_FALSE(shown->blocks_input());
  EXPECT_EQ(shown->get_mode(), 254);
}

TEST_F(ResultOverlays, CrusadeDragStopsAtTheScreenEdges) {
  struct Case {
    const char* what;
    int to_x, to_y;
    int x, y;
  };
  // The window follows the pointer less the grab offset of 20,10 and is then held on screen, x
  // within 0 to 470 and y within 0 to 370. Dragging to x 5000 would give 4980 and stops at 470;
  // dragging to -400 stops at 0.
  const Case cases[] = {
      {"past the right edge", 5000, 200, 800 - 330, 200 - 10},
      {"past the bottom edge", 300, 5000, 300 - 20, 600 - 230},
      {"past the left edge", -400, 200, 0, 200 - 10},
      {"past the top edge", 300, -400, 300 - 20, 0},
      {"inside", 300, 200, 300 - 20, 200 - 10},
  };
  for (const Case& c : cases) {
    // A new window for each case starts centred again, so no case depends on where the last drag
    // ended.
    Overlay_CrusadeWarResult* shown = crusade();
    // Shows the window a raised button first, so the next frame brings a fresh press.
    frame(0, 0, false);
    // Grab the header 20 px right of and 10 px below the corner.
    frame(shown->window_x + 20, shown->window_y + 10, true);
    ASSERT_TRUE(shown->dragging) << c.what;
    frame(c.to_x, c.to_y, true);
    EXPECT_EQ(shown->window_x, c.x) << c.what;
    EXPECT_EQ(shown->window_y, c.y) << c.what;
    frame(c.to_x, c.to_y, false);
    EXPECT_FALSE(shown->dragging) << c.what;
    // Moving after the release leaves the window where it is.
    frame(10, 10, false);
    EXPECT_EQ(shown->window_x, c.x) << c.what;
  }
}

TEST_F(ResultOverlays, CrusadeClosesOnContinueRightButtonAndKeys) {
  Overlay_CrusadeWarResult* shown = crusade();
  const int x0 = shown->window_x;
  const int y0 = shown->window_y;
  frame(0, 0, false);
  // A press in the body but outside the header and the button does nothing.
  frame(x0 + 50, y0 + 150, true);
  EXPECT_EQ(f.overlay(), shown);
  EXPECT_FALSE(shown->dragging);
  frame(x0 + 50, y0 + 150, false);
  AudioManager::instance().clear_sound_requests();
  // The window closes on the press itself; no release is fed before the check.
  frame(x0 + 105, y0 + 192, true);
  EXPECT_EQ(f.overlay(), nullptr);
  // The list was emptied just before the press, so a count of one means the click sounded once.
  ASSERT_EQ(AudioManager::instance().sound_requests().size(), 1u);
  EXPECT_EQ(AudioManager::instance().sound_requests()[0].sound_id, 14);

  crusade();
  // The pointer is at 0,0, outside the window, so the right button closes it wherever the pointer
  // is.
  frame(0, 0, false, true);
  EXPECT_EQ(f.overlay(), nullptr);

  for (int key : {kEscape, kEnter}) {
    Overlay_CrusadeWarResult* again = crusade();
    // The return value tells whether the key was taken. The call also removes the window, so the
    // pointer must not be used after it.
    EXPECT_TRUE(again->on_key_down(key)) << key;
    EXPECT_EQ(f.overlay(), nullptr) << key;
  }
  Overlay_CrusadeWarResult* kept = crusade();
  EXPECT_FALSE(kept->on_key_down('a'));
  EXPECT_EQ(f.overlay(), kept);
}

TEST_F(ResultOverlays, MeteorCardClosesAtEightSecondsThoughHovered) {
  Overlay_MeteorStrikeResult* shown = meteor("Zazuvi Stronghold");
  // Half of the card's 380 width, so the pointer rests over the card throughout and would expose a
  // timer that pauses on hover.
  const int mx = shown->window_x + 190;
  const int my = shown->window_y + 130;
  // frame() does not move the clock, so the card's age is exactly 7999 ms here and 8000 ms after
  // the next step. The limit itself already closes it.
  f.now += 7999;
  frame(mx, my, false);
  EXPECT_EQ(f.overlay(), shown);
  f.now += 1;
  frame(mx, my, false);
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST_F(ResultOverlays, MeteorCardClosesOnItsButtonsRightButtonAndKeys) {
  struct Press {
    const char* what;
    int dx, dy;
    bool closes;
  };
  // Offsets count from the card's corner, so the table holds wherever the card opens.
  const Press presses[] = {
      {"close box", 365, 10, true},
      {"Close button", 150, 230, true},
      {"body", 100, 120, false},
  };
  for (const Press& p : presses) {
    Overlay_MeteorStrikeResult* shown = meteor("x");
    frame(0, 0, false);
    frame(shown->window_x + p.dx, shown->window_y + p.dy, true);
    EXPECT_EQ(f.overlay() == nullptr, p.closes) << p.what;
    // Needed after the body press, which leaves the card up; after the other two there is nothing
    // left to clear.
    f.modes().clear_overlay();
  }
  meteor("x");
  frame(0, 0, false, true);
  EXPECT_EQ(f.overlay(), nullptr);
  for (int key : {kEscape, kEnter}) {
    EXPECT_TRUE(meteor("x")->on_key_down(key));
    EXPECT_EQ(f.overlay(), nullptr);
  }
  Overlay_MeteorStrikeResult* kept = meteor("x");
  EXPECT_FALSE(kept->on_key_down(' '));
  EXPECT_EQ(f.overlay(), kept);
}

TEST_F(ResultOverlays, MeteorCardTextsForTheTarget) {
  Overlay_MeteorStrikeResult* shown = meteor("");
  EXPECT_EQ(shown->window_x, (800 - 380) / 2);
  // That is 110: the card sits in the upper part of the screen and, unlike the crusade window, is
  // centred only across.
  EXPECT_EQ(shown->window_y, 600 / 3 - 90);
  EXPECT_EQ(shown->get_mode(), 254);
  // Drops earlier draws, so that the checks below speak of this one render.
  f.font.drawn.clear();
  shown->on_render();
  EXPECT_TRUE(drew("Target: Unknown"));
  EXPECT_TRUE(drew("2 / 5"));
  EXPECT_TRUE(drew("Energy Shield held strong."));

  // New values on an open card show at its next render, so the recorded texts are cleared and
  // drawn again. An empty target read "Unknown" above; a given name is shown as it is.
  shown->set_result("Vuzariv Stronghold", 1, 0, 0, 0, 5);
  f.font.drawn.clear();
  shown->on_render();
  EXPECT_TRUE(drew("Target: Vuzariv Stronghold"));
  EXPECT_FALSE(drew("Energy Shield held strong."));
}

}  // namespace

namespace {

TEST(CrusadeFadingRule, BrightestInTheMiddleFadingToTheEnds) {
  // Steps 0 to 23 mirror each other around the middle, where 11 and 12 share the peak.
  EXPECT_EQ(Overlay_CrusadeWarResult::fading_rule_alpha(0), Overlay_CrusadeWarResult::fading_rule_alpha(23));
  EXPECT_EQ(Overlay_CrusadeWarResult::fading_rule_alpha(11), Overlay_CrusadeWarResult::fading_rule_alpha(12));
  EXPECT_LT(Overlay_CrusadeWarResult::fading_rule_alpha(0), 20);
  EXPECT_GT(Overlay_CrusadeWarResult::fading_rule_alpha(11), 210);
  EXPECT_LE(Overlay_CrusadeWarResult::fading_rule_alpha(11), 230);
  // Each step of the first half must be strictly brighter than the one before, so a flat stretch
  // fails as well.
  for (int i = 1; i < 12; ++i) {
    EXPECT_GT(Overlay_CrusadeWarResult::fading_rule_alpha(i),
              Overlay_CrusadeWarResult::fading_rule_alpha(i - 1)) << i;
  }
}

}  // namespace

namespace {

TEST_F(ResultOverlays, CrusadeWindowDrawsItsRows) {
  Overlay_CrusadeWarResult* shown = crusade();
  shown->set_result(3, 120, 3400, 56, false);
  qm::test::TitleFontScope title(f.font);
  // The body face (-4) records into the same font.
  qm::shared::text::set_text_renderer(3, &f.font);
  f.font.drawn.clear();
  shown->on_render();
  // The renderer table is shared by the process and would otherwise keep a pointer to a font that
  // dies with the fixture.
  qm::shared::text::set_text_renderer(3, nullptr);
  for (const char* t : {"+120", "+3400", "+56", "NO", "War Contribution", "Continue",
                        "The war ended in stalemate."}) {
    EXPECT_TRUE(drew(t)) << t;
  }
  // The result word is drawn in its title form, so the expected word goes through the same
  // conversion before the exact match.
  EXPECT_TRUE(drew(to_upper_title("Draw")));
  EXPECT_FALSE(drew(to_upper_title("Victory")));
}

}  // namespace

namespace {

// Colours pass unchanged; only its presence matters to the probe.
const qm::shared::render::RgbaColor* keep_colour(qm::shared::render::RgbaColor*,
                                                 const qm::shared::render::RgbaColor* in) {
  return in;
}

TEST_F(ResultOverlays, CrusadeWindowFadesInWithItsGlowAndContributionIcon) {
  namespace render = qm::shared::render;
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer_scope(record);
  ASSERT_TRUE(renderer_scope.ok());
  auto* renderer = dynamic_cast<qm::test::RecordingRenderer*>(render::get_renderer());
  ASSERT_NE(renderer, nullptr);
  // Gives the icon a 2:1 source size, from which the drawn width follows: 14 high makes it 28
  // wide.
  renderer->image_sizes["sprites/effects/cur_contribution.png"] = {32, 16};
  // The text made here is kept as the state of a recorded call. It catches opacity, clipping and
  // the colour hook as they stand during the draw, which could not be seen once on_render has put
  // them back.
  record->set_probe([renderer] {
    char state[64];
    std::snprintf(state, sizeof state, "op %.2f clip %s hook %s", render::ui_opacity,
                  renderer->scissor ? "on" : "off", render::color_hook ? "on" : "off");
    return std::string(state);
  });

  Overlay_CrusadeWarResult* shown = crusade();
  shown->set_result(1, 120, 3400, 56, true);
  const int x0 = shown->window_x;  // (800 - 330) / 2
  const int y0 = shown->window_y;  // (600 - 230) / 2
  // The draw strings below hold absolute pixels, so the corner is pinned first. The glow's x is
  // the window's middle, 400, less half of 180, which is 310. Its top at 159 lies above the
  // window's 185, which is why the clip matters.
  ASSERT_EQ(x0, 235);
  ASSERT_EQ(y0, 185);
  qm::shared::text::set_text_renderer(3, &f.font);

  struct Case {
    std::int64_t since_open_ms;
    // The fade is linear over 200 ms: 50 / 200 gives 0.25, and from 200 ms on it stays at 1.
    const char* opacity;
  } cases[] = {{0, "0.00"}, {50, "0.25"}, {100, "0.50"}, {200, "1.00"}, {900, "1.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since_open_ms);
    // Counted from the window's own opening time, so the cases do not add up.
    f.now = shown->opened_ms + c.since_open_ms;
    record->clear();
    f.font.drawn.clear();
    // A themed frame around it: the glow and the icon still keep their colours.
    render::color_hook = &keep_colour;
    shown->on_render();
    render::color_hook = nullptr;
    EXPECT_FLOAT_EQ(render::ui_opacity, 1.0f);  // put back after drawing

    const std::string op = std::string("op ") + c.opacity;
    const auto* glow = record->find("renderer.draw_image sprites/effects/cmdr_glow.png");
    ASSERT_NE(glow, nullptr);
    // Behind the result word, tinted in its colour, clipped below the header.
    EXPECT_EQ(glow->name,
              "renderer.draw_image sprites/effects/cmdr_glow.png 310,159 180x180 src 0,0 128x128 a56");
    // The hook was set just before on_render, so "hook off" means the window lifts it around this
    // draw.
    EXPECT_EQ(glow->state, op + " clip on hook off");
    const auto* icon = record->find("renderer.draw_image sprites/effects/cur_contribution.png");
    ASSERT_NE(icon, nullptr);
    // 14 high, centred on the first row's line (y0 + 115), twice as wide as high.
    EXPECT_EQ(icon->name,
              "renderer.draw_image sprites/effects/cur_contribution.png 263,293 28x14 src 0,0 "
              "32x16 a255");
    EXPECT_EQ(icon->state, op + " clip off hook off");
    const auto* body = record->find("renderer.fill_rect");
    ASSERT_NE(body, nullptr);
    // Only the opacity is compared: the body has to fade with the rest, while its clip and hook
    // are left open.
    EXPECT_EQ(body->state.substr(0, op.size()), op);
  }
  qm::shared::text::set_text_renderer(3, nullptr);
  // The first label makes room for the icon (28 wide plus its gap); the rest start
  // at the window's label column.
  const auto* contribution = f.text("War Contribution");
  // Both point into the font's list from the last pass of the loop and hold until that list
  // changes.
  const auto* exp = f.text("EXP Reward");
  ASSERT_NE(contribution, nullptr);
  ASSERT_NE(exp, nullptr);
  // The icon's 28 plus a gap of 3.
  EXPECT_EQ(contribution->x - exp->x, 31);
}

}  // namespace
