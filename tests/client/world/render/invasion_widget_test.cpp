// The invasion widget on the game screen: where the HUD starts under the
// flag and faction bars, no HUD away from the invaded map, and the view it
// builds from the invasion state the server's notices leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/client/world/render/invasion_sheet_recorder.h"
#include "tests/support/recording_text.h"

namespace {

// Draws the invasion widget on a game screen and checks both the shared HUD state and what reached
// the recording renderer and text back-end. The fixture fills the screen's event notices with a
// running invasion, and tests change single fields before drawing. The recorders are emptied
// before each drawing, so they hold one frame, while the HUD state carries over from frame to
// frame. Time is the fixture's clock, which tests move by hand; the timer line is recognised by
// this prefix.
constexpr char kDotPrefix[] = "\xC2\xB7   ";

class InvasionWidget : public qm::test::KeysFixture {
 protected:
  InvasionWidget() {
    game.renderer = &rec;
    // The two map names differ in case and the widget still appears, so the comparison has to
    // ignore case.
    game.map_key = "middleland";
    EventNoticeState& s = screen->event_notices;
    s.invasion_active = 1;
    s.invasion_map_key = "MiddleLand";
    s.invasion_wave = 2;
    s.invasion_wave_count = 4;
    s.invasion_monsters_left = 9;
    s.invasion_received_ms = static_cast<std::uint64_t>(now);
    s.invasion_seconds_left = -1;
    // A row is type, flags and then {left, total}. Flags 3 has bit 0 set, which makes type 21 the
    // boss.
    s.invasion_wave_groups = {{20, 0, {3, 5}}, {21, 3, {1, 1}}};
    s.invasion_groups = {{30, 0, {7, 8, 2}}};
  }
  // The bar style sits in the shared configuration and would leak into later tests. The renderer
  // pointer is dropped because rec is destroyed before the game object of the base class.
  ~InvasionWidget() override {
    ConfigManager::get().display.invasionBarStyle = 0;
    game.renderer = nullptr;
  }
  void draw() {
    rec.clear();
    text.clear();
    screen->draw_invasion_widget();
  }
  // Past the appear animation.
  void settle() {
    draw();
    now += 1000;
    draw();
  }
  // Searches from the newest text back. The pointer goes into the recorder's list and is valid
  // only until the next draw() empties it.
  const qm::test::RecordedText* text_starting(const std::string& prefix) const {
    for (auto it = text.draws.rbegin(); it != text.draws.rend(); ++it) {
      if (it->text.compare(0, prefix.size(), prefix) == 0) return &*it;
    }
    return nullptr;
  }
  const InvasionHudState& state() { return invasion_hud_state(); }

  qm::test::SheetRecorder rec;
  qm::test::RecordingText text;
};

TEST_F(InvasionWidget, StartsBelowTheFlagAndFactionBars) {
  ConfigManager::get().display.invasionBarStyle = 1;
  // The HUD starts at 22; the flag bar adds 30 and the faction bar 66 at stages 1 and 2 but 50 at
  // stages 0 and 5. With both bars at stage 2 that is 22 + 30 + 66 = 118.
  const struct {
    std::uint8_t ctf, war, war_stage;
    int top;
  } cases[] = {
      {0, 0, 0, 22}, {1, 0, 0, 52}, {0, 1, 1, 88}, {0, 1, 0, 72}, {1, 1, 2, 118}, {1, 1, 5, 102},
  };
  for (const auto& c : cases) {
    game.ctf_active = c.ctf;
    game.war_active = c.war;
    game.war_side = c.war_stage;
    settle();
    EXPECT_EQ(state().panel_rect.y, c.top) << int(c.ctf) << int(c.war) << int(c.war_stage);
    EXPECT_EQ(screen->invasion_widget_bottom, c.top + 100) << "the cards' bottom";
  }
}

TEST_F(InvasionWidget, NoWidgetAwayFromTheInvadedMap) {
  // Builds a visible HUD first, so that the first case has something to take down.
  settle();
  ASSERT_GT(screen->invasion_widget_bottom, 0);
  ASSERT_FALSE(state().groups.empty());

  const struct {
    const char* map;
    const char* invaded;
    std::uint8_t active;
  } cases[] = {
      {"aresden", "MiddleLand", 1},
      {"middleland2", "MiddleLand", 1},
      {"middleland", "", 1},
      {"middleland", "MiddleLand", 0},
  };
  for (const auto& c : cases) {
    game.map_key = c.map;
    screen->event_notices.invasion_map_key = c.invaded;
    screen->event_notices.invasion_active = c.active;
    // A planted value: finding 0 afterwards proves that this very call wrote it.
    screen->invasion_widget_bottom = 77;
    draw();
    EXPECT_EQ(screen->invasion_widget_bottom, 0) << c.map;
    EXPECT_EQ(state().wave, -1) << "the HUD is reset";
    EXPECT_TRUE(state().groups.empty());
    EXPECT_TRUE(state().panel_rect.empty());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(rec.sheet_draws.empty());
    EXPECT_TRUE(text.draws.empty());
  }
}

TEST_F(InvasionWidget, GroupsComeFromThePerWaveListFirst) {
  draw();
  ASSERT_EQ(state().groups.size(), 2u);
  EXPECT_EQ(state().groups[0].npc_type, 21) << "flag bit 0 makes a boss group";
  EXPECT_EQ(state().groups[0].boss, 1);
  EXPECT_EQ(state().groups[1].npc_type, 20);
  EXPECT_EQ(state().groups[1].left, 3);
  EXPECT_EQ(state().groups[1].total, 5);

  // Without the reset, types 20 and 21 would still be listed: an unchanged stamp is ignored and a
  // new one would keep them as finished groups.
  reset_invasion_hud();
  screen->event_notices.invasion_wave_groups.clear();
  draw();
  ASSERT_EQ(state().groups.size(), 1u);
  EXPECT_EQ(state().groups[0].npc_type, 30);
  EXPECT_EQ(state().groups[0].left, 2) << "the third value is the count left";
  EXPECT_EQ(state().groups[0].total, 2);
  EXPECT_EQ(state().groups[0].boss, 0);
}

TEST_F(InvasionWidget, TheTimerCountsDownFromTheStateArrival) {
  EventNoticeState& s = screen->event_notices;
  s.invasion_seconds_left = 62;
  const std::int64_t arrived = now;
  // Pulsing starts at 60 seconds left: 62 s less 1999 ms is just above, less 2000 ms is exactly
  // there. A clock behind the arrival time doesn't pulse, and one far past the end still shows a
  // timer.
  const struct {
    std::int64_t after;
    bool pulses;
  } frames[] = {{1999, false}, {2000, true}, {-5000, false}, {100000000, true}};
  for (const auto& f : frames) {
    now = arrived + f.after;
    draw();
    const qm::test::RecordedText* time = text_starting(kDotPrefix);
    ASSERT_NE(time, nullptr) << f.after;
    EXPECT_EQ(time->colour.r == 255, f.pulses) << f.after;
  }
  s.invasion_seconds_left = -1;
  draw();
  EXPECT_EQ(text_starting(kDotPrefix), nullptr) << "no timer";
}

}  // namespace
