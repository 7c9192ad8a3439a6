// The update steps that reach past the game screen: the pending mount summon
// and the latches that keep taken clicks away from the world until let go.
#include "client/world/screen/screen_update_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/assets/clock.h"
#include "client/ui/hud/hud_services.h"
#include "client/world/screen/auto_mount_summon.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

using update_steps::ClickLatches;
using update_steps::RawButtons;

TEST(PendingMountSummon, AtMostOncePerSecondUntilDeadlineOrMounted) {
  struct Case {
    const char* what;
    std::uint32_t last_attempt;
    std::uint32_t now;
    bool mounted;
    bool asks;
    bool kept;
  };
  // Deadline 10000 throughout.
  const Case cases[] = {
      {"first try", 0, 2000, false, true, true},
      {"999 ms after the last", 5000, 5999, false, false, true},
      {"1000 ms after the last", 5000, 6000, false, true, true},
      {"at the deadline", 9500, 10000, false, false, true},
      {"past the deadline", 0, 10001, false, false, false},
      {"already mounted", 0, 2000, true, false, false},
  };
  for (const Case& c : cases) {
    AutoMountSummon pending{77, 10000, c.last_attempt};
    std::vector<int> asked;
    update_steps::step_pending_mount(pending, c.now, c.mounted, [&](int id) {
      asked.push_back(id);
      return false;
    });
    EXPECT_EQ(asked, c.asks ? std::vector<int>{77} : std::vector<int>{}) << c.what;
    EXPECT_EQ(pending.mount_id, c.kept ? 77 : 0) << c.what;
    if (c.asks) {
      EXPECT_EQ(pending.last_attempt_ms, c.now) << c.what;
    } else {
      EXPECT_EQ(pending.last_attempt_ms, c.last_attempt) << c.what;
    }
  }
}

TEST(PendingMountSummon, NothingPendingAsksNothing) {
  AutoMountSummon pending;
  int asked = 0;
  update_steps::step_pending_mount(pending, 5000, false, [&](int) {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(pending.last_attempt_ms, 0u);
}

// The summon runs before the update looks for a player record, so a request
// still runs out while the record is missing.
TEST(PendingMountSummon, RunsOutWithoutAPlayerRecord) {
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = 20000;
  qm::shared::set_time_ms_source([&now] { return now; });
  auto_mount_summon() = AutoMountSummon{5, 25000, 0};
  {
    Screen_OnGame screen(&game);
    screen.on_update();
    EXPECT_EQ(auto_mount_summon().mount_id, 5);
    EXPECT_EQ(auto_mount_summon().last_attempt_ms, 20000u);
    now = 25001;
    screen.on_update();
    EXPECT_EQ(auto_mount_summon().mount_id, 0);
  }
  qm::shared::set_time_ms_source({});
}

// One frame of the notice latches: what the notice covers, what the input
// reports, and the buttons the frame had captured.
struct LatchFrame {
  bool takes;
  RawButtons raw;
  std::uint8_t left, right;
  std::uint8_t want_left, want_right;
};

TEST(ClickLatches, NoticeKeepsAPressUntilItsButtonIsUp) {
  ClickLatches latches;
  const LatchFrame frames[] = {
      // Pressed over the notice: withheld.
      {true, {true, false, true, false}, 1, 0, 0, 0},
      // Dragged off the notice while held: still withheld.
      {false, {false, false, true, false}, 1, 0, 0, 0},
      // Let go: withheld this frame, then the latch lets go.
      {false, {false, false, false, false}, 0, 0, 0, 0},
      {false, {true, false, true, false}, 1, 0, 1, 0},
      // A right press over the notice leaves the left one alone.
      {true, {false, true, true, true}, 1, 1, 1, 0},
      {false, {false, false, false, false}, 0, 0, 0, 0},
      // A button already held when it came over the notice was not pressed
      // there: it reaches the world.
      {true, {false, false, true, false}, 1, 0, 1, 0},
  };
  int n = 0;
  for (const LatchFrame& f : frames) {
    std::uint8_t left = f.left;
    std::uint8_t right = f.right;
    update_steps::withhold_notice_clicks(latches, f.takes, f.raw, left, right);
    EXPECT_EQ(left, f.want_left) << "frame " << n;
    EXPECT_EQ(right, f.want_right) << "frame " << n;
    ++n;
  }
}

TEST(ClickLatches, HeldWhileOpenAndUntilLetGoAfter) {
  ClickLatches latches;
  // `takes` here is whether the 3D view or the menu holds the mouse.
  const LatchFrame frames[] = {
      {true, {true, true, true, true}, 1, 1, 0, 0},
      // Closed while both are held: both still withheld.
      {false, {false, false, true, true}, 1, 1, 0, 0},
      // Right let go: withheld once more, then free; left still held.
      {false, {false, false, true, false}, 1, 0, 0, 0},
      {false, {false, true, true, true}, 1, 1, 0, 1},
      {false, {false, false, false, true}, 0, 1, 0, 1},
      {false, {true, false, true, true}, 1, 1, 1, 1},
      // Nothing held while open: nothing latched after.
      {true, {false, false, false, false}, 0, 0, 0, 0},
      {false, {true, false, true, false}, 1, 0, 1, 0},
  };
  int n = 0;
  for (const LatchFrame& f : frames) {
    std::uint8_t left = f.left;
    std::uint8_t right = f.right;
    update_steps::withhold_clicks_while(latches, f.takes, f.raw, left, right);
    EXPECT_EQ(left, f.want_left) << "frame " << n;
    EXPECT_EQ(right, f.want_right) << "frame " << n;
    ++n;
  }
}

// The menu's latch follows the frame's buttons as well as the input: a press
// that something above already cleared this frame is still not let go while
// the button is down.
TEST(ClickLatches, MenuKeepsAPressUntilNeitherHeldNorDown) {
  ClickLatches latches;
  // `takes` here is whether the Oathmere menu is open.
  const LatchFrame frames[] = {
      // A tap while open: latched and withheld.
      {true, {true, false, false, false}, 1, 0, 0, 0},
      // Closed, nothing held: let go.
      {false, {false, false, false, false}, 0, 0, 0, 0},
      {false, {true, false, false, false}, 1, 0, 1, 0},
      // Held while open, then closed with the button still down but already
      // cleared by a widget: still latched.
      {true, {true, false, true, false}, 1, 0, 0, 0},
      {false, {false, false, true, false}, 0, 0, 0, 0},
      {false, {false, false, true, false}, 1, 0, 0, 0},
      // Up: let go; the next press is the world's.
      {false, {false, false, false, false}, 0, 0, 0, 0},
      {false, {true, false, true, false}, 1, 0, 1, 0},
      // The right button has a latch of its own.
      {true, {false, true, true, true}, 1, 1, 0, 0},
      {false, {false, false, true, false}, 1, 0, 0, 0},
      {false, {false, false, false, false}, 0, 0, 0, 0},
  };
  int n = 0;
  for (const LatchFrame& f : frames) {
    std::uint8_t left = f.left;
    std::uint8_t right = f.right;
    update_steps::withhold_menu_clicks(latches, f.takes, f.raw, left, right);
    EXPECT_EQ(left, f.want_left) << "frame " << n;
    EXPECT_EQ(right, f.want_right) << "frame " << n;
    ++n;
  }
}

TEST(ClickLatches, ProcessWideLatchesReset) {
  update_steps::notice_latches().left = true;
  update_steps::view3d_latches().right = true;
  update_steps::menu_latches().left = true;
  qm::shared::reset_process_statics();
  EXPECT_FALSE(update_steps::notice_latches().left);
  EXPECT_FALSE(update_steps::view3d_latches().right);
  EXPECT_FALSE(update_steps::menu_latches().left);
}

}  // namespace
