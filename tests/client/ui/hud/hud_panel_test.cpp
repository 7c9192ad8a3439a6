// The HUD panel: which presentation each style gives, the classic bar's
// rectangle and clicks, the commands it sends and the overlay requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_queries.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/ui/hud/hud_test_support.h"

namespace {

using qm::test::HudFixture;

// Stands in for a HUD piece and notes every opening and closing.
class PieceStub : public DialogBox_Placeholder {
 public:
  // The log belongs to the test; the stub only writes to it, so it must outlive every opening and
  // closing.
  PieceStub(int id, std::vector<std::string>* log) : DialogBox_Placeholder(id, nullptr), log_(log) {}
  bool on_enable(int, std::int64_t, int, const char*) override {
    log_->push_back("open " + std::to_string(id));
    return true;
  }
  bool on_disable() override {
    log_->push_back("close " + std::to_string(id));
    return true;
  }

 private:
  std::vector<std::string>* log_;
};

// The fixture registers the stubs after create_all so that they stand under the ids of the real
// pieces, then resets the manager and looks up the panel. The manager owns the panel, and the
// pointer here only borrows it.
class HudPanelTest : public ::testing::Test, public HudFixture {
 protected:
  HudPanelTest() {
    manager.create_all();
    for (int id = qm::hud::kHudPieceFirst; id <= qm::hud::kHudPieceLast; ++id) {
      manager.register_dialog(std::make_unique<PieceStub>(id, &log));
    }
    manager.reset();
    panel = dynamic_cast<DialogBox_HudPanel*>(manager.get_dialog(dialog_id::kHudPanel));
  }

  // Setting the style alone changes nothing on screen: the panel compares styles when it is drawn,
  // so the draw is what opens or closes the pieces.
  void frame_with_style(int style) {
    config().set_hud_style(style);
    panel->on_draw();
  }
  // The ids are written out here, not taken from the constants, so a shifted piece range fails the
  // test. Closing is expected in the same ascending order as opening, 15 entries each.
  static std::vector<std::string> expected(const char* verb) {
    std::vector<std::string> out;
    for (int id = 95; id <= 109; ++id) out.push_back(std::string(verb) + " " + std::to_string(id));
    return out;
  }

  std::vector<std::string> log;
  DialogBox_HudPanel* panel = nullptr;
};

TEST_F(HudPanelTest, StyleOneOpensThePiecesInOrderAndLeavingItClosesThem) {
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(manager.is_enabled(dialog_id::kHudPanel));
  frame_with_style(1);
  EXPECT_EQ(log, expected("open"));
  EXPECT_TRUE(panel->pieces_open);
  // With the pieces open the panel gives up its own rectangle, so that it does not lie under them
  // and catch their clicks.
  EXPECT_EQ(panel->w, 0);
  EXPECT_EQ(panel->h, 0);

  log.clear();
  frame_with_style(1);
  EXPECT_TRUE(log.empty()) << "an unchanged style touches nothing";

  config().set_hud_style(0);
  EXPECT_TRUE(manager.is_enabled(95)) << "the change takes effect on the next frame";
  panel->on_draw();
  EXPECT_EQ(log, expected("close"));
  EXPECT_FALSE(panel->pieces_open);
  for (int id = 95; id <= 109; ++id) EXPECT_FALSE(manager.is_enabled(id)) << id;

  log.clear();
  frame_with_style(1);
  EXPECT_EQ(log, expected("open"));
}

TEST_F(HudPanelTest, EveryOtherStyleWithoutBarArtDrawsTheClassicBar) {
  for (int style : {0, 2, 3, 4, 5}) {
    // Each round starts from the open pieces, so every style has to close them itself and cannot
    // pass on the state the previous one left.
    frame_with_style(1);
    // A value that no style is expected to give: the 53 checked below must have been written by
    // the next draw.
    qm::shared::render::get_screen_layout().bottom_hud_reserve = 7;
    frame_with_style(style);
    EXPECT_FALSE(panel->pieces_open) << style;
    EXPECT_FALSE(manager.is_enabled(95)) << style;
    EXPECT_EQ(qm::shared::render::get_screen_layout().bottom_hud_reserve, 53) << style;
    EXPECT_EQ(panel->x, 0);
    EXPECT_EQ(panel->y, 600 - 53);
    EXPECT_EQ(panel->w, 800);
    EXPECT_EQ(panel->h, 53);
  }
}

// The rectangle runs from 0,547 to 800,600 with both far edges included: x = 800 is inside and 801
// is not. The manager's own hit test must agree with the panel's at each point.
TEST_F(HudPanelTest, ClassicBarTakesPointsOnlyInsideItsRectangle) {
  frame_with_style(0);
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case c : {Case{0, 547, true}, Case{400, 580, true}, Case{800, 600, true},
                       Case{400, 546, false}, Case{-1, 560, false}, Case{801, 560, false}}) {
    EXPECT_EQ(panel->contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(manager.window_under(c.x, c.y) == panel, c.inside) << c.x << "," << c.y;
  }
  // Because the far edges count as inside, a plain range check would still accept the corner of a
  // rectangle with no size. The panel has to refuse points separately while it is empty.
  frame_with_style(1);
  EXPECT_FALSE(panel->contains(0, 600 - 53)) << "the emptied rectangle takes no point at all";
}

// The same point is clicked twice: the first click opens the window and the second closes it, with
// one sound each. Clicks that hit no button return false and stay silent, so the sound count is
// still 2 at the end.
TEST_F(HudPanelTest, WindowButtonsToggleTheirWindows) {
  frame_with_style(0);
  const int ox = qm::hud::classic_bar_left();
  EXPECT_EQ(ox, 80);
  mouse(ox + 430, 600 - 20);  // "Character"
  EXPECT_TRUE(panel->on_click());
  EXPECT_TRUE(manager.is_enabled(1));
  EXPECT_TRUE(panel->on_click());
  EXPECT_FALSE(manager.is_enabled(1));
  EXPECT_EQ(click_sounds(), 2);

  mouse(ox + 447, 600 - 20);  // on a shared edge: neither button (exclusive ranges)
  EXPECT_FALSE(panel->on_click());
  mouse(ox + 430, 600 - 46);  // the band excludes its top row
  EXPECT_FALSE(panel->on_click());
  mouse(20, 580);  // on the bar but over nothing
  EXPECT_FALSE(panel->on_click());
  EXPECT_EQ(click_sounds(), 2);
}

TEST_F(HudPanelTest, CombatControlSendsTheToggleByteExact) {
  frame_with_style(0);
  // Four different bytes, so that the end of the message shows their order: the time goes out low
  // byte first, as 04 03 02 01.
  now = 0x01020304;
  mouse(qm::hud::classic_bar_left() + 380, 600 - 20);
  ASSERT_TRUE(panel->on_click());
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<std::uint8_t> expected_bytes = {
      0xDC, 0x14, 0xA3, 0x0F, 0x0B, 0x0A, 0x23, 0x01, 0x56, 0x04, 0x00, 0, 0, 0, 0,
      0,    0,    0,    0,    0,    0,    0,    0,    0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(sent[0], expected_bytes);
  // The click only sends the request. The record keeps its old mode, and nothing here may flip it
  // ahead of an answer.
  EXPECT_EQ(player.combat_mode, 0) << "the panel shows what the record holds";
  EXPECT_EQ(click_sounds(), 1);
}

TEST_F(HudPanelTest, TalentUseSendsPositionPendingTargetAndTime) {
  frame_with_style(0);
  // A talent must be set for the spot at 340 to react; without one, and outside a crusade, a click
  // there returns false.
  game.talent_id = 3;
  now = 0x0A0B0C0D;
  mouse(qm::hud::classic_bar_left() + 340, 600 - 20);
  ASSERT_TRUE(panel->on_click());
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<std::uint8_t> expected_bytes = {
      0xDC, 0x14, 0xA3, 0x0F, 0xAE, 0x0A, 0x23, 0x01, 0x56, 0x04, 0x00,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
      0x0D, 0x0C, 0x0B, 0x0A};
  EXPECT_EQ(sent[0], expected_bytes) << "no pending target: -1, -1, 0";
  EXPECT_EQ(click_sounds(), 1);
}

// The refused click still counts as taken, so it returns true and does not fall through to
// whatever lies behind the bar. The player gets a line of text, and neither a message nor a click
// sound goes out.
TEST_F(HudPanelTest, TalentRefusedWhileMovingByKeys) {
  frame_with_style(0);
  game.talent_id = 3;
  walk_by_keys(true);
  mouse(qm::hud::classic_bar_left() + 340, 600 - 20);
  EXPECT_TRUE(panel->on_click());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(click_sounds(), 0);
  EXPECT_TRUE(event_line("Stop running before using the talent."));
}

TEST_F(HudPanelTest, CrusadeButtonOpensTheRolesWindow) {
  frame_with_style(0);
  mouse(qm::hud::classic_bar_left() + 340, 600 - 20);
  EXPECT_FALSE(panel->on_click()) << "outside a crusade";
  set_crusade_running(true);
  struct Case {
    int role, window;
  };
  // The soldier has a post of its own; the constructor and the commander theirs.
  for (const Case c : {Case{1, 38}, Case{3, 37}, Case{2, 36}}) {
    // All three windows are closed before each role, so one left open by the previous round cannot
    // satisfy the check.
    for (const int id : {36, 37, 38}) manager.disable_dialog(id);
    player.crusade_role = c.role;
    EXPECT_TRUE(panel->on_click()) << c.role;
    EXPECT_TRUE(manager.is_enabled(c.window)) << c.role;
  }
  // A role without a window leaves the button dead, even while the crusade runs.
  player.crusade_role = 4;
  EXPECT_FALSE(panel->on_click());
}

// A right click anywhere on the bar is taken, also where there is no button. The single message
// counted at the end belongs to the second click, so the first one, over the bare bar, sent
// nothing.
TEST_F(HudPanelTest, RightClickNeverClosesThePanel) {
  frame_with_style(0);
  mouse(400, 580);
  EXPECT_TRUE(panel->on_right_click());
  game.talent_id = 2;
  mouse(qm::hud::classic_bar_left() + 340, 600 - 20);
  set_crusade_running(true);
  player.crusade_role = 1;
  EXPECT_TRUE(panel->on_right_click());
  ASSERT_EQ(sent.size(), 1u) << "the talent request goes even during a crusade";
  EXPECT_EQ(sent[0][4] | (sent[0][5] << 8), 2774);
}

TEST_F(HudPanelTest, ClassicBarDrawsAFullGaugeAboveTheMaximumAndDropsEndedEffects) {
  auto* sheet = new qm::test::ClipSprite(20, 101, 12);
  game.sprites.set(qm::hud::kClassicBarSprite, sheet);
  // Far above any maximum the fixture would give, so the filled share has to be limited to the
  // whole gauge.
  player.hp = 1'000'000;
  player.poisoned = 1;  // a sheet that is not a GPU sheet skips the tint
  auto& effects = game.magic_stats.boosts;
  effects[0].active = 1;
  // An end time equal to the current time already counts as ended. Drawing the bar clears the
  // active flag of such an effect, while the one with 61,250 ms left keeps its flag.
  effects[0].end_ms = static_cast<std::uint32_t>(now);  // ends now
  effects[3].active = 1;
  effects[3].end_ms = static_cast<std::uint32_t>(now + 61'250);
  frame_with_style(0);
  ASSERT_FALSE(sheet->draws().empty());
  EXPECT_EQ(sheet->draws()[0].frame, 14);
  EXPECT_EQ(sheet->draws()[0].y, 600 - 53);
  ASSERT_FALSE(sheet->clips.empty());
  // The first clipped draw covers the missing part of the HP gauge, so its width shrinks as HP
  // rises and is 0 at full. A share above 1 without a limit would make it negative.
  const auto& hp = sheet->clips[0];
  EXPECT_EQ(hp.frame, 12);
  EXPECT_EQ(hp.x, 80 + 23);
  EXPECT_EQ(hp.y, 600 - 43);
  EXPECT_EQ(hp.width, 0) << "no empty part shows on a full gauge";
  EXPECT_EQ(effects[0].active, 0);
  EXPECT_EQ(effects[3].active, 1);
}

// The rectangles use the same bar left of 80 as the clicks: button 5 spans x 675 to 711 and the
// combat control 442 to 484, which holds the click at 80 + 380 = 460. Index 5 is the last button;
// 6 returns false.
TEST_F(HudPanelTest, HighlightRectanglesForTheGuide) {
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(classic_menu_button_rect(5, x, y, w, h));
  EXPECT_EQ(x, 80 + 595);
  EXPECT_EQ(y, 600 - 46);
  EXPECT_EQ(w, 36);
  EXPECT_EQ(h, 41);
  EXPECT_FALSE(classic_menu_button_rect(6, x, y, w, h));
  ASSERT_TRUE(classic_combat_button_rect(x, y, w, h));
  EXPECT_EQ(x, 80 + 362);
  EXPECT_EQ(w, 42);
}

// The box is the text plus 12 by 6, here 100 x 20, centred on the anchor and 8 above it: 400 - 50
// = 350. At the right edge 745 is pulled back to 800 - 100 - 2 = 698, and at the left it stops at
// 2. With the anchor at y 10 the top would be -18, so the box goes 20 below the anchor instead.
TEST(HudOverlays, TooltipPlacementKeepsTheBoxOnScreen) {
  struct Case {
    int anchor_x, anchor_y, text_w, text_h, x, y;
  };
  const Case cases[] = {
      {795, 300, 88, 14, 698, 300 - 20 - 8},  // right edge
      {400, 10, 88, 14, 350, 30},             // too high: below the anchor
      {5, 300, 88, 14, 2, 272},               // left edge
  };
  for (const auto& c : cases) {
    const auto box = qm::hud::place_hud_tooltip(c.anchor_x, c.anchor_y, c.text_w, c.text_h, 800);
    EXPECT_EQ(box.w, c.text_w + 12);
    EXPECT_EQ(box.h, c.text_h + 6);
    EXPECT_EQ(box.x, c.x) << c.anchor_x;
    EXPECT_EQ(box.y, c.y) << c.anchor_y;
  }
}

// Part seconds are dropped, not rounded: 61,250 ms reads 1:01 and 59,400 ms reads 0:59. An end
// time already past gives 0:00 and no negative time.
TEST(HudOverlays, TimedEffectTimeReadsMinutesAndSeconds) {
  EXPECT_EQ(qm::hud::format_effect_time(1'000 + 61'250, 1'000), "1:01");
  EXPECT_EQ(qm::hud::format_effect_time(1'000 + 59'400, 1'000), "0:59");
  EXPECT_EQ(qm::hud::format_effect_time(1'000 + 600'000, 1'000), "10:00");
  EXPECT_EQ(qm::hud::format_effect_time(1'000, 2'000), "0:00") << "ended";
}

TEST(HudOverlays, CountLabelColourFollowsTheSafeFlag) {
  const auto safe = qm::hud::hud_count_label_colour(true);
  const auto unsafe = qm::hud::hud_count_label_colour(false);
  EXPECT_EQ((std::vector<int>{safe.r, safe.g, safe.b, safe.a}), (std::vector<int>{255, 255, 0, 255}));
  EXPECT_EQ((std::vector<int>{unsafe.r, unsafe.g, unsafe.b, unsafe.a}),
            (std::vector<int>{255, 160, 40, 255}));
}

// The overlay state is shared by the whole program, so the test clears it before and after. A
// later tooltip request replaces the earlier one, and texts are cut to length: 63 characters for a
// tooltip, 15 for a count label.
TEST(HudOverlays, RequestsLastOneFrame) {
  qm::hud::clear_hud_overlays();
  auto& state = qm::hud::hud_overlay_state();
  hud_tooltip_request(10, 10, "");
  EXPECT_FALSE(state.tooltip_pending) << "an empty text files nothing";
  hud_tooltip_request(10, 10, "first");
  const std::string long_text(100, 'x');
  hud_tooltip_request(20, 30, long_text.c_str());
  EXPECT_TRUE(state.tooltip_pending);
  EXPECT_EQ(state.tooltip_x, 20);
  EXPECT_EQ(state.tooltip_text, std::string(63, 'x'));
  hud_count_label_request(1, 2, "12345678901234567890", true);
  EXPECT_EQ(state.count_text.size(), 15u);

  int calls = 0;
  // The pending draw must be taken out before it runs, or the one it files would be lost or run at
  // once. The counter shows the frames: 1 after the first, 11 after the second, and still 11 after
  // the third.
  defer_hud_draw([&calls] {
    ++calls;
    // Filed during the draw: kept for the next frame.
    defer_hud_draw([&calls] { calls += 10; });
  });
  draw_hud_overlays();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(state.tooltip_pending);
  EXPECT_FALSE(state.count_pending);
  draw_hud_overlays();
  EXPECT_EQ(calls, 11);
  draw_hud_overlays();
  EXPECT_EQ(calls, 11);
  qm::hud::clear_hud_overlays();
}

// A window that files a deferred draw while it is drawn.
class DeferringWindow : public DialogBox_Placeholder {
 public:
  DeferringWindow(int id, std::vector<std::string>* log) : DialogBox_Placeholder(id, nullptr), log_(log) {}
  void on_draw() override {
    log_->push_back("window " + std::to_string(id));
    // The log pointer is copied into the closure, so the deferred draw does not depend on the
    // window when it runs later.
    defer_hud_draw([log = log_] { log->push_back("overlay"); });
  }

 private:
  std::vector<std::string>* log_;
};

// Both windows file a draw, yet the log holds three entries, not four: one for each window and a
// single overlay. Had the draw run inside a window's turn, the last entry would be a window.
TEST(HudOverlays, GameScreenDrawsThemAfterEveryWindow) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::hud::clear_hud_overlays();
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  DialogManager* manager = get_dialog_manager();
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> log;
  for (int id : {15, 3}) {
    manager->register_dialog(std::make_unique<DeferringWindow>(id, &log));
    manager->enable_dialog(id, 0, 0, 0, nullptr);
  }
  get_game_screen()->on_render();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log.back(), "overlay") << "once, after both windows";
  qm::hud::clear_hud_overlays();
}

}  // namespace
