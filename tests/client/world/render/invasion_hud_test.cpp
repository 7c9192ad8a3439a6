// The invasion HUD on an 800 x 600 screen with a fake clock: the three
// layouts and the collapsed bar, the timer pulse, the boss wave's health,
// faces and badges from the sheets, tooltips, the wave banner and bad feeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/input.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_state.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/client/world/render/invasion_sheet_recorder.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;

// The start of the timer text. Searching by it finds the timer whatever time follows.
constexpr char kDotPrefix[] = "\xC2\xB7   ";

// Alpha is left out, so the check also holds for colours drawn partly transparent.
bool same_rgb(const RgbaColor& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

// The boss bar's answer for the boss wave tests.
int shown_boss_object = 0;
int shown_boss_type = 0;
// Type 0 stands for no boss bar, and the two outputs are then left untouched. The answers live in
// globals because a plain function has no fixture to read them from.
bool boss_bar_shows(int& object_id, int& npc_type) {
  if (shown_boss_type == 0) return false;
  object_id = shown_boss_object;
  npc_type = shown_boss_type;
  return true;
}

// Each test builds an InvasionView, draws it with draw() or settle(), then checks the recorders
// and the rectangles that the HUD leaves in its state. The clock is now, which the tests move by
// hand.
class InvasionHud : public qm::test::KeysFixture {
 protected:
  InvasionHud() {
    game.renderer = &rec;
    style(0);
    name_npc(1, 20, "Goblin");
    name_npc(2, 21, "Orc");
    name_npc(3, 81, "Hellclaw");
  }
  // The bar style and the boss bar query are held outside the fixture and would reach the next
  // test if they were not put back. The renderer is cleared because rec is destroyed before the
  // base class's game.
  ~InvasionHud() override {
    style(0);
    game.renderer = nullptr;
    set_invasion_boss_bar_query(nullptr);
    shown_boss_type = 0;
  }

  // 0 is the classic panel, 1 the row of cards and 2 the side list.
  void style(int s) { ConfigManager::get().display.invasionBarStyle = s; }
  // index is the slot in the NPC table and type the sprite type that names are looked up by, so
  // several slots may share a type. An entry counts only while present is set.
  void name_npc(int index, int type, const std::string& name) {
    NpcType& npc = game.npc_types[static_cast<std::size_t>(index)];
    npc.present = 1;
    npc.sprite_type = static_cast<std::int16_t>(type);
    npc.name = name;
  }
  // An ordinary wave, 2 of 5, whose numbers agree: the groups have 6 + 4 = 10 monsters left of 10
  // + 10 = 20. A group lists its type, how many are left, its total and a boss mark. Tests that
  // change the groups raise the stamp.
  InvasionView view() {
    InvasionView v;
    v.stamp = 1;
    v.wave = 2;
    v.wave_count = 5;
    v.monsters_left = 10;
    v.wave_total = 20;
    v.vuzariv_pct = 60;
    v.zazuvi_pct = 40;
    v.groups = {{20, 6, 10, 0}, {21, 4, 10, 0}};
    return v;
  }
  // Returns what the HUD returns: the y below the panel, or 0 for the side list. Clearing the
  // recorders drops the earlier frame, so pointers into their draws must be looked up again
  // afterwards.
  int draw(const InvasionView& v, int y = 22) {
    rec.clear();
    text.clear();
    return draw_invasion_hud(game, v, y);
  }
  // Past the appear animation.
  int settle(const InvasionView& v, int y = 22) {
    draw(v, y);
    now += 1000;
    return draw(v, y);
  }
  // The button is released in one input frame and pressed in the next, so that press gives a new
  // click even if the button was down from an earlier call.
  void mouse_at(int x, int y, bool press) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_mouse_up(0);
    input()->begin_frame();
    if (press) input()->feed_mouse_down(0);
  }
  // Searches from the end, so the latest matching text wins. Gives null if there is none.
  const qm::test::RecordedText* text_starting(const std::string& prefix) const {
    for (auto it = text.draws.rbegin(); it != text.draws.rend(); ++it) {
      if (it->text.compare(0, prefix.size(), prefix) == 0) return &*it;
    }
    return nullptr;
  }
  InvasionHudState& state() { return invasion_hud_state(); }

  qm::test::SheetRecorder rec;
  qm::test::RecordingText text;
};

// With five waves, wave 5 is the boss wave and adds 23 px (74 to 97); a rank line adds 9 (74 to
// 83). The panel sits 2 px below the given y of 22 and is centred: (800 - 330) / 2 = 235.
TEST_F(InvasionHud, ClassicPanelHeightFollowsBossModeAndRankLine) {
  const struct {
    int wave;
    bool ranked;
    int height;
  } cases[] = {{2, false, 74}, {2, true, 83}, {5, false, 97}, {5, true, 106}};
  for (const auto& c : cases) {
    InvasionView v = view();
    v.wave = c.wave;
    v.my_rank = c.ranked ? 4 : 0;
    EXPECT_EQ(settle(v), 24 + c.height) << c.wave << " " << c.ranked;
    const InvasionRect& panel = state().panel_rect;
    EXPECT_EQ(panel.x, 235);
    EXPECT_EQ(panel.y, 24);
    EXPECT_EQ(panel.width, 330);
    EXPECT_EQ(panel.height, c.height);
    EXPECT_EQ(state().header_rect.height, 15);
    EXPECT_EQ(state().header_rect.width, 330);
  }
}

// The panel starts 8 px too high, at 16, and has covered 7 of them at 225, half of the 450. It
// slows towards the end; at an even speed it would be at 20 by then.
TEST_F(InvasionHud, ThePanelDropsIntoPlaceOverItsFirstFrames) {
  const struct {
    std::int64_t after;
    int top;
  } frames[] = {{0, 16}, {225, 23}, {449, 24}, {450, 24}, {5000, 24}};
  const std::int64_t start = now;
  for (const auto& f : frames) {
    // Set from the fixed start, not added up, so the times in the table count from the first draw.
    now = start + f.after;
    draw(view());
    EXPECT_EQ(state().panel_rect.y, f.top) << f.after;
  }
}

// 60 is the first second that warns and 0 still shows a time; a negative value means no timer. In
// the pulse red stays at 255 while green moves, so green is only checked to be below full.
TEST_F(InvasionHud, TheTimerPulsesFromSixtySecondsLeft) {
  InvasionView v = view();
  for (int seconds : {61, 60, 5, 0}) {
    v.seconds_left = seconds;
    settle(v);
    const qm::test::RecordedText* time = text_starting(kDotPrefix);
    ASSERT_NE(time, nullptr) << seconds;
    if (seconds > 60) {
      EXPECT_TRUE(same_rgb(time->colour, 236, 228, 210)) << seconds;
    } else {
      EXPECT_EQ(time->colour.r, 255) << seconds << " warns in a red to white pulse";
      EXPECT_LT(time->colour.g, 255) << seconds;
    }
    const qm::test::RecordedText* status = text.last("10 monsters left");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->x + status->w, 396) << "right-aligned 4 px left of the centre";
  }
  v.seconds_left = -1;
  settle(v);
  EXPECT_EQ(text_starting(kDotPrefix), nullptr) << "no timer, no time";
  const qm::test::RecordedText* status = text.last("10 monsters left");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->x + status->w / 2, 400) << "centred";
}

// The mouse is tested against the rectangles of the last draw, so a frame must be drawn before
// clicking. The header covers y 24 to 38: a click at 40 is taken by the panel but does not
// collapse it, one at 30 does.
TEST_F(InvasionHud, AHeaderClickCollapsesAndAClickOnTheBarExpands) {
  settle(view());
  mouse_at(300, 40, true);
  EXPECT_TRUE(invasion_hud_mouse()) << "over the panel";
  EXPECT_FALSE(state().collapsed) << "below the header";
  mouse_at(300, 30, false);
  EXPECT_TRUE(invasion_hud_mouse());
  EXPECT_FALSE(state().collapsed) << "no click";
  mouse_at(300, 30, true);
  EXPECT_TRUE(invasion_hud_mouse());
  ASSERT_TRUE(state().collapsed);

  // The collapse changes the state at once, but the rectangles follow only with this draw.
  const int bottom = draw(view());
  EXPECT_EQ(bottom, 24 + 15);
  const InvasionRect bar = state().panel_rect;
  EXPECT_EQ(bar.height, 15);
  EXPECT_EQ(state().header_rect.x, bar.x);
  EXPECT_EQ(state().header_rect.width, bar.width);
  EXPECT_EQ(bar.x + bar.width / 2, 400);
  EXPECT_EQ(text.last("10 monsters left"), nullptr) << "the panel itself is gone";

  // This point was inside the open panel, which reached down to 98, but is below the 15 px bar.
  // The HUD must let the click through to what lies there.
  mouse_at(300, 60, true);
  EXPECT_FALSE(invasion_hud_mouse()) << "where the panel was";
  mouse_at(bar.x + 2, bar.y + 2, true);
  EXPECT_TRUE(invasion_hud_mouse());
  EXPECT_FALSE(state().collapsed);
  draw(view());
  EXPECT_EQ(state().panel_rect.height, 74);
}

// The reset forgets the drawn rectangles, so the mouse, still over the old header, hits nothing.
// The player's choice to collapse is kept.
TEST_F(InvasionHud, TheCollapsedChoiceOutlivesAReset) {
  settle(view());
  mouse_at(300, 30, true);
  invasion_hud_mouse();
  reset_invasion_hud();
  EXPECT_TRUE(state().collapsed);
  EXPECT_FALSE(invasion_hud_mouse()) << "nothing drawn since the reset";
}

TEST_F(InvasionHud, AVanishedGroupShowsFinishedWithAKillPop) {
  style(1);
  InvasionView v = view();
  settle(v);
  v.stamp = 2;
  // Goblin's group is missing from the newer feed. The HUD keeps it from the earlier one, with 0
  // of its 10 left, and moves it behind the living groups.
  v.groups = {{21, 4, 10, 0}};
  draw(v);
  const auto goblin_bust = [&]() -> const qm::test::SheetDraw* {
    for (const auto& d : rec.sheet_draws) {
      // Busts lie 16 to a row, so type 20 is column 4 of row 1.
      if (d.sheet == "busts" && d.column == 4 && d.row == 1) return &d;
    }
    return nullptr;
  };
  const qm::test::SheetDraw* bust = goblin_bust();
  ASSERT_NE(bust, nullptr);
  EXPECT_EQ(bust->colour.a, 89) << "a finished group is faded";
  // The face is 40 across and fills 0.88 of its cell, which gives a cell of about 45.5. The pop
  // enlarges that by 18 %, to about 53.6.
  EXPECT_NEAR(bust->w, 40.0f * 1.18f / 0.88f, 0.01f) << "and pops at the kill";
  EXPECT_NE(text.last("0/10"), nullptr);
  ASSERT_EQ(state().groups.back().npc_type, 20) << "finished groups go last";

  now += 240;
  draw(v);
  bust = goblin_bust();
  ASSERT_NE(bust, nullptr);
  // The extra size dies away exponentially: after 240 it is down to 0.18 * exp(-2), about 0.024,
  // and the cell is about 46.6 wide.
  EXPECT_NEAR(bust->w, 40.0f * (1.0f + 0.18f * std::exp(-2.0f)) / 0.88f, 0.01f);
}

TEST_F(InvasionHud, CardsSitSideBySideUnderTheirHeader) {
  style(1);
  InvasionView v = view();
  v.leader_name = "Arwen";
  const int bottom = settle(v);
  EXPECT_EQ(bottom, 22 + 108);
  const InvasionRect& panel = state().panel_rect;
  EXPECT_EQ(panel.width, 300) << "two cards are narrower than the least width";
  EXPECT_EQ(panel.x, 250);
  EXPECT_EQ(panel.y, 22);
  EXPECT_EQ(panel.height, 108);
  ASSERT_EQ(state().face_hits.size(), 2u);
  // Two cards take 110 px, so the row starts at 400 - 55 = 345. A face's centre is 26 into its
  // card, the next card starts 58 further on, and half a face is 20: the faces begin at x 351 and
  // 409.
  EXPECT_EQ(state().face_hits[0].rect.x, 400 - 55 + 26 - 20);
  EXPECT_EQ(state().face_hits[1].rect.x, 400 - 55 + 58 + 26 - 20);
  EXPECT_EQ(state().face_hits[0].rect.y, 22 + 43 - 20);
  EXPECT_EQ(state().face_hits[0].rect.width, 40);
  EXPECT_NE(text.last("GOBLIN"), nullptr);
  EXPECT_NE(text.last("6/10"), nullptr);
}

// The list stands at (8, 200) whatever y it is given, and returns 0 because it takes no room at
// the top of the screen. Its rows are 26 px high, so two of them with the other 50 px make 102.
TEST_F(InvasionHud, TheSideListReportsNoHeight) {
  style(2);
  EXPECT_EQ(settle(view()), 0);
  EXPECT_EQ(state().panel_rect.x, 8);
  EXPECT_EQ(state().panel_rect.y, 200);
  EXPECT_EQ(state().panel_rect.width, 150);
  EXPECT_EQ(state().panel_rect.height, 2 * 26 + 50);
  EXPECT_EQ(state().header_rect.height, 26);
  ASSERT_EQ(state().face_hits.size(), 2u);
  EXPECT_EQ(state().face_hits[1].rect.x, 14);
  EXPECT_EQ(state().face_hits[1].rect.y, 233 + 26);

  state().collapsed = true;
  EXPECT_EQ(draw(view()), 0);
  EXPECT_EQ(state().panel_rect.x, 8) << "the bar starts at the list's corner";
  EXPECT_EQ(state().panel_rect.y, 200);
  EXPECT_EQ(state().panel_rect.height, 15);
}

// The wave's boss is type 81. Health is taken from the boss bar's object only if the bar shows
// that same type; until then the panel reads 100%. Taking it over also hides the separate boss
// bar.
TEST_F(InvasionHud, TheBossWaveTakesTheBossHealthOnlyForItsOwnBoss) {
  set_invasion_boss_bar_query(boss_bar_shows);
  game.m_hp_percent_by_object[9001] = 40;
  InvasionView v = view();
  v.wave = 5;
  v.groups = {{81, 1, 1, 1}, {20, 3, 3, 0}};

  shown_boss_object = 9001;
  shown_boss_type = 66;
  settle(v);
  EXPECT_FALSE(invasion_boss_bar_hidden()) << "another boss keeps its bar";
  EXPECT_NE(text.last("100%"), nullptr);
  EXPECT_NE(text.last("HELLCLAW"), nullptr);

  shown_boss_type = 81;
  draw(v);
  EXPECT_TRUE(invasion_boss_bar_hidden());
  EXPECT_NE(text.last("40%"), nullptr);

  // The object's health is now unknown, as opposed to zero. The panel must hold the last value,
  // 40%, and not jump back to 100%.
  game.m_hp_percent_by_object.erase(9001);
  v.stamp = 2;
  draw(v);
  EXPECT_TRUE(invasion_boss_bar_hidden()) << "the bar still gives way";
  EXPECT_NE(text.last("40%"), nullptr) << "the last known health stays";

  v.wave = 4;
  draw(v);
  EXPECT_FALSE(invasion_boss_bar_hidden()) << "not the boss wave";
}

// The banner lasts up to and including 1800 after the wave's first draw. A change of wave starts
// it afresh, with its own wording for the boss wave.
TEST_F(InvasionHud, TheWaveBannerShowsForItsFirstSeconds) {
  const std::int64_t start = now;
  const struct {
    std::int64_t after;
    bool shown;
  } frames[] = {{0, true}, {1800, true}, {1801, false}};
  for (const auto& f : frames) {
    now = start + f.after;
    draw(view());
    EXPECT_EQ(text.last("WAVE 2") != nullptr, f.shown) << f.after;
  }
  InvasionView boss = view();
  boss.wave = 5;
  now += 1;
  draw(boss);
  now += 500;
  draw(boss);
  const qm::test::RecordedText* banner = text.last("THE BOSS ARRIVES!");
  ASSERT_NE(banner, nullptr);
  const InvasionRect& panel = state().panel_rect;
  // The banner's middle is 18 px under the panel's bottom edge. It is worked out from the panel's
  // rectangle because the boss wave makes the panel taller.
  EXPECT_EQ(banner->y + banner->h / 2, panel.y + panel.height + 18);
  EXPECT_EQ(banner->x + banner->w / 2, 400);
}

TEST_F(InvasionHud, TheTooltipDescribesTheFaceUnderTheMouse) {
  style(1);
  InvasionView v = view();
  v.groups = {{20, 6, 10, 0}, {21, 0, 4, 0}, {81, 1, 1, 1}};
  settle(v);
  // The faces are in display order, not feed order: the boss comes first, then the living Goblin
  // group, then the finished Orc group with 0 left.
  ASSERT_EQ(state().face_hits.size(), 3u);
  const struct {
    std::size_t hit;
    const char* title;
    std::vector<std::string> lines;
  } cases[] = {
      {0, "Hellclaw", {"Kill it before time runs out"}},
      {1, "Goblin", {"6 of 10 left", "Shown on the minimap with a red outline"}},
      {2, "Orc", {"Group eliminated!", "Shown on the minimap with a red outline"}},
  };
  for (const auto& c : cases) {
    const InvasionRect& r = state().face_hits[c.hit].rect;
    mouse_at(r.x + r.width / 2, r.y + r.height / 2, false);
    // Removes the HUD's own writing, so the count below covers the tooltip alone: its title and
    // the expected lines, with nothing extra.
    text.clear();
    draw_invasion_tooltip();
    const qm::test::RecordedText* title = text.last(c.title);
    ASSERT_NE(title, nullptr) << c.title;
    EXPECT_EQ(title->size, 12);
    for (const std::string& line : c.lines) EXPECT_NE(text.last(line), nullptr) << line;
    EXPECT_EQ(text.texts().size(), c.lines.size() + 1);
  }
  mouse_at(5, 5, false);
  text.clear();
  draw_invasion_tooltip();
  EXPECT_TRUE(text.draws.empty());
}

// The box hangs 6 px under the face and is pushed back inside the screen;
// its lines start 7 px into it.
TEST_F(InvasionHud, TheTooltipStaysOnTheScreen) {
  style(1);
  InvasionView v = view();
  v.groups.clear();
  for (int t = 1; t <= 12; ++t) v.groups.push_back({static_cast<std::int16_t>(t), 1, 2, 0});
  name_npc(20, 12, "Imp");
  name_npc(21, 1, "Rat");
  settle(v);
  ASSERT_EQ(state().face_hits.size(), 12u);
  // The recorder's text is 6 px per character and the line has 39, so it is 234 wide. For the last
  // face the box then starts at 800 - 234 - 19 = 547 and its title at 554.
  const int widest = 6 * 39;  // the minimap line
  const struct {
    std::size_t hit;
    const char* title;
    int left;
  } cases[] = {
      {0, "Rat", 4},                   // would start left of the screen
      {11, "Imp", 800 - widest - 19},  // would end past the right edge
  };
  for (const auto& c : cases) {
    const InvasionRect& r = state().face_hits[c.hit].rect;
    mouse_at(r.x + r.width / 2, r.y + r.height / 2, false);
    text.clear();
    draw_invasion_tooltip();
    const qm::test::RecordedText* title = text.last(c.title);
    ASSERT_NE(title, nullptr) << c.title;
    EXPECT_EQ(title->x, c.left + 7) << c.title;
    EXPECT_EQ(title->y + title->h / 2, r.y + r.height + 6 + 10) << c.title;
  }
}

// The current wave is 2 and no group holds type 81, so this face comes from boss_type alone. Its
// hit is the last in the list and its centre is at x 543, the right end of the 286 px wave track.
TEST_F(InvasionHud, TheLastMarkerShowsTheAnnouncedBoss) {
  InvasionView v = view();
  v.boss_type = 81;
  settle(v);
  ASSERT_FALSE(state().face_hits.empty());
  const InvasionFaceHit& boss = state().face_hits.back();
  EXPECT_EQ(boss.last_wave_boss, 1);
  EXPECT_EQ(boss.npc_type, 81);
  EXPECT_EQ(boss.rect.x + boss.rect.width / 2, 235 + 22 + 286);
  mouse_at(boss.rect.x + 2, boss.rect.y + 2, false);
  draw_invasion_tooltip();
  EXPECT_NE(text.last("Last wave boss"), nullptr);
}

// Wave 1 of 1 is already the last wave, so the panel has its boss height, 97, straight away.
TEST_F(InvasionHud, WaveCountOneIsTheBossWaveWithTwoMarkers) {
  InvasionView v = view();
  v.wave = 1;
  v.wave_count = 1;
  settle(v);
  EXPECT_EQ(state().panel_rect.height, 97) << "boss mode from the start";
  EXPECT_NE(text.last("1"), nullptr);
  EXPECT_NE(text.last("BOSS WAVE"), nullptr);
}

// Cells are (column, row) in drawing order: disc, picture, rim. Types 1 to 127 have a picture, 16
// to a row, so 127 is (15, 7). Bosses 81 and 105 use row 8, while 121 keeps its ordinary cell, 7 *
// 16 + 9, and differs in the rim alone.
TEST_F(InvasionHud, FacesOutsideTheSheetDrawOnlyDiscAndRim) {
  using Cells = std::vector<std::pair<int, int>>;
  const struct {
    int type;
    bool boss;
    Cells cells;
  } cases[] = {
      {0, false, {{0, 9}, {1, 9}}},
      {-1, false, {{0, 9}, {1, 9}}},
      {128, false, {{0, 9}, {1, 9}}},
      {300, false, {{0, 9}, {1, 9}}},
      {std::numeric_limits<int>::max(), false, {{0, 9}, {1, 9}}},
      {20, false, {{0, 9}, {4, 1}, {1, 9}}},
      {127, false, {{0, 9}, {15, 7}, {1, 9}}},
      {81, true, {{0, 9}, {0, 8}, {2, 9}}},
      {105, true, {{0, 9}, {7, 8}, {2, 9}}},
      {121, true, {{0, 9}, {9, 7}, {2, 9}}},
  };
  for (const auto& c : cases) {
    rec.clear();
    draw_monster_face(&rec, false, c.type, c.boss, 100.0f, 50.0f, 22.0f, 1.0f);
    EXPECT_EQ(rec.cells(), c.cells) << c.type;
    EXPECT_TRUE(rec.boxes.empty()) << c.type;
  }
  rec.clear();
  // With busts the boss gets a drawn border instead of the rim cell. The border is as wide as the
  // cell, 22 / 0.88 = 25, and half opacity is rounded up from 127.5 to 128.
  draw_monster_face(&rec, true, 81, true, 100.0f, 50.0f, 22.0f, 0.5f);
  EXPECT_EQ(rec.cells(), (Cells{{0, 9}, {0, 8}}));
  ASSERT_EQ(rec.of("border").size(), 1u) << "a boss bust is outlined";
  EXPECT_EQ(rec.of("border")[0].w, 25);
  EXPECT_EQ(rec.of("border")[0].colour.a, 128);
  EXPECT_EQ(rec.sheet_draws[0].sheet, "busts");
  EXPECT_EQ(rec.sheet_draws[0].colour.a, 128);
}

// The disc fills 0.88 of its cell, so a face 22 across needs a cell of 25. Centred on (100, 50),
// it starts 12.5 to the left and above.
TEST_F(InvasionHud, CellsAreCentredWithTheirOverhang) {
  draw_invasion_face(&rec, 20, false, 100.0f, 50.0f, 22.0f);
  ASSERT_FALSE(rec.sheet_draws.empty());
  const qm::test::SheetDraw& d = rec.sheet_draws[0];
  EXPECT_EQ(d.sheet, "faces");
  EXPECT_FLOAT_EQ(d.w, 25.0f);
  EXPECT_FLOAT_EQ(d.x, 87.5f);
  EXPECT_FLOAT_EQ(d.y, 37.5f);
}

// Ten draws lead to one question about the sheet size, so a missing sheet is remembered as missing
// and not asked for in each frame.
TEST_F(InvasionHud, MissingSheetsDrawNoPicturesAndAreAskedOnce) {
  rec.sheets_present = false;
  for (int i = 0; i < 5; ++i) {
    draw_invasion_face(&rec, 20, false, 100.0f, 50.0f, 22.0f);
    draw_invasion_badge(&rec, 10.0f, 10.0f, 8.0f, true);
  }
  EXPECT_TRUE(rec.sheet_draws.empty());
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(rec.size_asks, 1);
  settle(view());
  EXPECT_TRUE(rec.sheet_draws.empty()) << "the panel still draws, without faces";
  EXPECT_NE(text.last("10 monsters left"), nullptr);
}

TEST_F(InvasionHud, SheetsSmallerThanTheirGridDrawNothing) {
  // The grid is 16 columns by 10 rows and a cell needs at least one pixel each way. 33 x 21 does
  // not divide evenly and is still drawn.
  const struct {
    int width, height;
    bool drawn;
  } sizes[] = {{15, 10, false}, {16, 9, false}, {0, 0, false}, {16, 10, true}, {33, 21, true}};
  for (const auto& s : sizes) {
    qm::shared::reset_process_statics();  // the size is kept per renderer
    // A new recorder may get the same address as the last one, so a size remembered for that
    // address would be wrong without the reset.
    qm::test::SheetRecorder sheet;
    sheet.sheet_width = s.width;
    sheet.sheet_height = s.height;
    draw_invasion_face(&sheet, 20, false, 100.0f, 50.0f, 22.0f);
    EXPECT_EQ(!sheet.sheet_draws.empty(), s.drawn) << s.width << "x" << s.height;
  }
}

// The current badge uses the rim cell in plain white. The other two share the disc cell and differ
// in tint, and the tinted one also passes its alpha on.
TEST_F(InvasionHud, BadgesUseTheMarkerCells) {
  draw_invasion_badge(&rec, 10.0f, 10.0f, 8.0f, true);
  draw_invasion_badge(&rec, 10.0f, 10.0f, 8.0f, false);
  draw_invasion_badge_tinted(&rec, 10.0f, 10.0f, 8.0f, RgbaColor{1, 2, 3, 200});
  ASSERT_EQ(rec.sheet_draws.size(), 3u);
  EXPECT_EQ(rec.cells(), (std::vector<std::pair<int, int>>{{1, 9}, {0, 9}, {0, 9}}));
  EXPECT_TRUE(same_rgb(rec.sheet_draws[0].colour, 255, 255, 255));
  EXPECT_TRUE(same_rgb(rec.sheet_draws[1].colour, 98, 88, 59)) << "the accent, 60 % darker";
  EXPECT_TRUE(same_rgb(rec.sheet_draws[2].colour, 1, 2, 3));
  EXPECT_EQ(rec.sheet_draws[2].colour.a, 200);
}

// A broken feed with far more groups than fit: the HUD stays on the screen
// and draws the same each frame however long it runs.
TEST_F(InvasionHud, HugeGroupListsAreCappedAndNothingGrowsPerFrame) {
  style(1);
  InvasionView v = view();
  v.groups.clear();
  for (int t = 1; t <= 500; ++t) {
    // Adding two of these counts overflows 32 bits, so totals over the groups are put to the test
    // too.
    v.groups.push_back({static_cast<std::int16_t>(t), std::numeric_limits<std::int32_t>::max(),
                        std::numeric_limits<std::int32_t>::max(), 0});
  }
  settle(v);
  now += 2000;  // past the wave banner
  draw(v);
  EXPECT_LE(state().panel_rect.x + state().panel_rect.width, 800);
  EXPECT_GE(state().panel_rect.x, 0);
  const std::size_t hits = state().face_hits.size();
  const std::size_t pictures = rec.sheet_draws.size();
  const std::size_t boxes = rec.boxes.size();
  EXPECT_EQ(hits, kInvasionGroupsTracked);
  // A new stamp in each frame acts like a server that keeps sending the same list. The counts of
  // hits, pictures and boxes must stay equal, or something is piling up.
  for (std::uint64_t stamp = 2; stamp < 60; ++stamp) {
    v.stamp = stamp;
    now += 16;
    draw(v);
    ASSERT_EQ(state().face_hits.size(), hits);
    ASSERT_EQ(rec.sheet_draws.size(), pictures);
    ASSERT_EQ(rec.boxes.size(), boxes);
  }
  for (int s : {0, 2}) {
    style(s);
    draw(v);
    EXPECT_LE(state().panel_rect.y + state().panel_rect.height, 600) << s;
  }
}

// The track may not make a marker for each of two billion waves. Wave 3, the current one, must
// still have its number.
TEST_F(InvasionHud, HugeWaveCountsDrawABoundedTrack) {
  InvasionView v = view();
  v.wave_count = std::numeric_limits<std::int32_t>::max();
  v.wave = 3;
  settle(v);
  // A number and a mark for each of at most 255 markers, and the panel's lines.
  EXPECT_LE(text.texts().size(), 2u * 255u + 10u);
  EXPECT_NE(text.last("3"), nullptr);
}

// The fill is the share of 44 px: 0.25 gives 11. Shares above 1 count as full, and negative ones
// and NaN as empty.
TEST_F(InvasionHud, ProgressBarsFillTheirShare) {
  const struct {
    float fraction;
    int fill;
  } cases[] = {{0.0f, 0},  {0.5f, 22}, {0.25f, 11},       {1.0f, 44},
               {1.7f, 44}, {-0.3f, 0}, {std::nanf(""), 0}};
  for (const auto& c : cases) {
    rec.clear();
    draw_invasion_progress_bar(&rec, 100, 50, 44, 5, c.fraction, false);
    const auto fills = rec.of("fill");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].w, 44);
    EXPECT_TRUE(same_rgb(fills[0].colour, 6, 6, 10));
    int rows = 0;
    int edges = 0;
    for (const auto& f : fills) {
      // The gradient is drawn as five fills one pixel high. For an empty bar this counts fills of
      // width 0, which must not be drawn either.
      if (f.x == 100 && f.w == c.fill && f.h == 1) ++rows;
      if (f.w == 1 && f.h == 5 && f.colour.a == 150) {
        ++edges;
        // The bright edge covers the last filled column: x 121 for a fill of 22. Full and empty
        // bars have none.
        EXPECT_EQ(f.x, 100 + c.fill - 1);
      }
    }
    EXPECT_EQ(rows, c.fill > 0 ? 5 : 0) << c.fraction;
    EXPECT_EQ(edges, c.fill > 0 && c.fill < 44 ? 1 : 0) << c.fraction;
  }
}

// Both end colours have green 40, so without a highlight green is the same in every row. Any rise
// in it comes from the highlight, which covers the upper five of the ten rows.
TEST_F(InvasionHud, GradientHighlightLightensOnlyTheUpperRows) {
  const RgbaColor top{200, 40, 40, 255};
  const RgbaColor bottom{40, 40, 200, 255};
  draw_gradient_bar(&rec, 0, 0, 10, 10, top, bottom, 0.0f);
  const auto plain = rec.of("fill");
  rec.clear();
  draw_gradient_bar(&rec, 0, 0, 10, 10, top, bottom, 0.19f);
  const auto lit = rec.of("fill");
  ASSERT_EQ(plain.size(), 10u);
  ASSERT_EQ(lit.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    if (i < 5) {
      EXPECT_GT(lit[i].colour.g, plain[i].colour.g) << i;
    } else {
      EXPECT_TRUE(same_rgb(lit[i].colour, plain[i].colour.r, plain[i].colour.g, plain[i].colour.b))
          << i;
    }
  }
  EXPECT_TRUE(same_rgb(plain[0].colour, 193, 40, 47)) << "near the top colour";
  EXPECT_TRUE(same_rgb(plain[9].colour, 49, 40, 191)) << "near the bottom colour";
}

// At 50 % the split is 153 px into the 306 px bar, at x 400, and the diamond's middle row runs
// from 396 to 404. The label prints the percentage as received, even 250 or -20.
TEST_F(InvasionHud, TheFactionBarSplitsAtTheShareWithADiamond) {
  const struct {
    int vuzariv;
    bool diamond;
  } cases[] = {{50, true}, {0, false}, {100, false}, {250, false}, {-20, false}};
  for (const auto& c : cases) {
    InvasionView v = view();
    v.vuzariv_pct = c.vuzariv;
    v.zazuvi_pct = 100 - c.vuzariv;
    settle(v);
    // The bar of the classic panel: (247, 85, 306, 9); the diamond's widest
    // row is 9 pixels across the split.
    bool widest = false;
    for (const auto& f : rec.of("fill")) {
      if (f.x == 247 + 153 - 4 && f.y == 89 && f.w == 9 && f.h == 1) widest = true;
    }
    EXPECT_EQ(widest, c.diamond) << c.vuzariv;
    const qm::test::RecordedText* left = text.last("VUZARIV " + std::to_string(c.vuzariv) + "%");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->x, 251);
    EXPECT_EQ(left->size, 8);
  }
}

// The parts that are known are centred together at 6 px per character: "1. Arwen" is 48 wide and
// starts at 400 - 24. An empty leader name and rank 0 mean unknown; with both missing there is no
// line. Factions other than 1 and 2 get a neutral colour.
TEST_F(InvasionHud, TheRankLineShowsWhatIsKnownCentred) {
  const struct {
    std::string leader;
    int faction;
    int rank;
    std::string first;
    int first_x;
    RgbaColor colour;
  } cases[] = {
      {"Arwen", 1, 3, "1. Arwen", 400 - 75, {224, 87, 76, 255}},
      {"Arwen", 2, 0, "1. Arwen", 400 - 24, {79, 143, 224, 255}},
      {"Arwen", 7, 0, "1. Arwen", 400 - 24, {236, 228, 210, 255}},
      {"", 0, 3, "Your rank #3", 400 - 36, {232, 226, 212, 255}},
  };
  for (const auto& c : cases) {
    InvasionView v = view();
    v.leader_name = c.leader;
    v.leader_faction = c.faction;
    v.my_rank = c.rank;
    settle(v);
    const qm::test::RecordedText* first = text.last(c.first);
    ASSERT_NE(first, nullptr) << c.first;
    EXPECT_EQ(first->x, c.first_x) << c.leader << c.rank;
    EXPECT_TRUE(same_rgb(first->colour, c.colour.r, c.colour.g, c.colour.b)) << c.faction;
    EXPECT_EQ(first->size, 9);
  }
  settle(view());
  EXPECT_EQ(text_starting("1. "), nullptr);
  EXPECT_EQ(text_starting("Your rank"), nullptr);
}

// A boss shows its health in either layout; other groups show what is left, with the total if both
// is set. Health is rounded up, so 0.401 reads 41%. The float 0.4 is slightly above 0.4 and must
// still read 40%.
TEST_F(InvasionHud, CountsReadAsTheLayoutAsks) {
  const struct {
    InvasionGroup group;
    float boss_fraction;
    bool both;
    const char* text;
  } cases[] = {
      {{20, 6, 10, 0, 0}, 1.0f, true, "6/10"}, {{20, 6, 10, 0, 0}, 1.0f, false, "6"},
      {{81, 1, 1, 1, 0}, 0.4f, true, "40%"},   {{81, 1, 1, 1, 0}, 0.401f, false, "41%"},
      {{81, 1, 1, 1, 0}, 1.0f, false, "100%"}, {{81, 1, 1, 1, 0}, 0.0f, false, "0%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_invasion_count(c.group, c.boss_fraction, c.both), c.text);
  }
}

// Empty names and absent entries are passed over, or "" and "Bone" would win over "Skeleton". A
// found name is kept even when the table changes later, while an empty answer is not remembered.
TEST_F(InvasionHud, MonsterNamesAreTheShortestInUse) {
  name_npc(10, 30, "Skeleton Warrior");
  name_npc(11, 30, "Skeleton");
  name_npc(12, 30, "");
  name_npc(13, 30, "Bone");
  game.npc_types[13].present = 0;
  EXPECT_EQ(monster_name_for_type(game, 30), "Skeleton");
  EXPECT_EQ(monster_name_for_type(game, 44), "");
  name_npc(14, 44, "Wisp");
  EXPECT_EQ(monster_name_for_type(game, 44), "Wisp") << "a missing name is asked again";
  game.npc_types[14].name = "Other";
  EXPECT_EQ(monster_name_for_type(game, 44), "Wisp") << "a found one is kept";
}

// Both entry points must return early on a null renderer, and the HUD then reports 0, as it has
// taken no room.
TEST_F(InvasionHud, NothingIsDrawnWithoutARenderer) {
  game.renderer = nullptr;
  qm::shared::render::IRenderer* none = nullptr;
  draw_invasion_face(none, 20, false, 0.0f, 0.0f, 10.0f);
  EXPECT_EQ(draw_invasion_hud(game, view(), 22), 0);
}

}  // namespace
