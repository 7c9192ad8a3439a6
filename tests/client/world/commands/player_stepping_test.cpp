// The local player's step choice around obstacles, the side it turns to and
// the command code's start-up delay on the motion clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "tests/support/fresh_statics.h"

namespace {

constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr int kFromX = 120;
constexpr int kFromY = 220;

using Tile = std::pair<int, int>;

class PlayerSteppingTest : public ::testing::Test {
 protected:
  PlayerSteppingTest() : map(nullptr) { map.set_pivot(kPivotX, kPivotY); }

  void block(std::initializer_list<Tile> tiles) {
    for (const Tile& t : tiles) map.tile_at(t.first, t.second)->walkable = 0;
  }

  qm::test::FreshStatics statics;
  CMapData map;
  CPlayer player;
};

struct StepCase {
  const char* name;
  std::initializer_list<Tile> blocked;
  std::uint8_t turn_side;
  int to_x;
  int to_y;
  bool reversed;
  std::uint8_t expected;
};

TEST_F(PlayerSteppingTest, NextStepTriesTheWayThenTwoTurnsOnItsSide) {
  const StepCase cases[] = {
      {"same tile", {}, 0, kFromX, kFromY, false, 0},
      {"open way north", {}, 0, kFromX, kFromY - 10, false, 1},
      {"ahead blocked: clockwise once", {{120, 219}}, 0, kFromX, kFromY - 10, false, 2},
      {"two blocked: clockwise twice", {{120, 219}, {121, 219}}, 0, kFromX, kFromY - 10, false, 3},
      {"all three blocked", {{120, 219}, {121, 219}, {121, 220}}, 0, kFromX, kFromY - 10, false, 0},
      {"counter-clockwise wraps to 8", {{120, 219}}, 1, kFromX, kFromY - 10, false, 8},
      {"counter-clockwise twice", {{120, 219}, {119, 219}}, 1, kFromX, kFromY - 10, false, 7},
      {"clockwise wraps from 8 to 1", {{119, 219}}, 0, kFromX - 10, kFromY - 10, false, 1},
      {"reversed goes the opposite way", {}, 0, kFromX, kFromY - 10, true, 5},
      {"reversed east goes west", {}, 0, kFromX + 5, kFromY, true, 7},
  };
  for (const StepCase& c : cases) {
    CMapData fresh(nullptr);
    fresh.set_pivot(kPivotX, kPivotY);
    for (const Tile& t : c.blocked) fresh.tile_at(t.first, t.second)->walkable = 0;
    CPlayer p;
    p.turn_side = c.turn_side;
    EXPECT_EQ(p.next_step_direction(kFromX, kFromY, c.to_x, c.to_y, fresh, false, c.reversed),
              c.expected)
        << c.name;
  }
}

TEST_F(PlayerSteppingTest, AfterARejectedStepTheFirstSearchKeepsOffThatTileOnce) {
  player.predicted_x = kFromX;
  player.predicted_y = kFromY - 1;
  player.correction_pending = 1;

  // Without skip_back the rejected tile is a candidate like any other.
  EXPECT_EQ(player.next_step_direction(kFromX, kFromY, kFromX, kFromY - 10, map, false, false), 1);
  EXPECT_EQ(player.correction_pending, 1);

  EXPECT_EQ(player.next_step_direction(kFromX, kFromY, kFromX, kFromY - 10, map, true, false), 2);
  EXPECT_EQ(player.correction_pending, 0);
  EXPECT_EQ(player.next_step_direction(kFromX, kFromY, kFromX, kFromY - 10, map, true, false), 1)
      << "the second search may step back";
}

TEST_F(PlayerSteppingTest, StepTowardTurnsToTheSideThatGetsFurther) {
  struct SideCase {
    const char* name;
    std::initializer_list<Tile> blocked;
    std::uint8_t expected;
  };
  const SideCase cases[] = {
      // Equal ways: at most as many moves clockwise picks side 1.
      {"open ground", {}, 1},
      {"left pocket: counter-clockwise stuck at once", {{120, 219}, {119, 219}, {119, 220}}, 0},
      {"right pocket: clockwise stuck at once", {{120, 219}, {121, 219}, {121, 220}}, 1},
  };
  for (const SideCase& c : cases) {
    CMapData fresh(nullptr);
    fresh.set_pivot(kPivotX, kPivotY);
    for (const Tile& t : c.blocked) fresh.tile_at(t.first, t.second)->walkable = 0;
    CPlayer p;
    p.dest_x = kFromX;
    p.dest_y = kFromY - 10;
    p.turn_side = static_cast<std::uint8_t>(1 - c.expected);
    p.step_toward(kFromX, kFromY, fresh);
    EXPECT_EQ(p.turn_side, c.expected) << c.name;
  }
}

TEST_F(PlayerSteppingTest, StepTowardEndsOnAFarOrUnreachableDestination) {
  // 60 tiles away, past the window: both ways stop at the edge or after 31 moves.
  player.dest_x = kFromX;
  player.dest_y = kFromY - 60;
  player.step_toward(kFromX, kFromY, map);
  EXPECT_EQ(player.turn_side, 1);
  player.dest_x = kFromX;
  player.dest_y = kFromY;
  player.turn_side = 0;
  player.step_toward(kFromX, kFromY, map);
  EXPECT_EQ(player.turn_side, 1) << "no moves either way";
}

TEST_F(PlayerSteppingTest, MovingCodesWaitForTheStartUpDelay) {
  std::int64_t now = 5000;
  set_motion_clock_source([&] { return now; });
  ASSERT_EQ(motion_clock_ms(), 0u);
  action_start_delay_ms() = 300;

  for (std::uint8_t code : {1, 2, 7, 8}) {
    player.set_action(code);
    EXPECT_EQ(player.action, 0) << int{code};
  }
  for (std::uint8_t code : {3, 4, 5, 0}) {
    player.set_action(code);
    EXPECT_EQ(player.action, code) << int{code};
  }
  now = 5299;
  player.set_action(2);
  EXPECT_EQ(player.action, 0);
  EXPECT_EQ(action_start_delay_ms(), 300);

  now = 5300;
  player.set_action(7);
  EXPECT_EQ(player.action, 7);
  EXPECT_EQ(action_start_delay_ms(), 0) << "the delay is spent";
  set_motion_clock_source({});
}

TEST_F(PlayerSteppingTest, WithoutADelayEveryCodeIsTaken) {
  for (std::uint8_t code : {1, 2, 3, 7, 8, 0}) {
    player.set_action(code);
    EXPECT_EQ(player.action, code);
  }
}

}  // namespace
