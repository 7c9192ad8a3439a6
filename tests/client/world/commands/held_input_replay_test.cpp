// A click held back while the player was busy is replayed only while fresh,
// only when the player is ready and the hold has ended, and only with the
// setting on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace {

// The clock starts at 10000 and the current pointer target (tile 5,6, object 7, "Current") differs
// in each field from what `hold` stores, so a test can tell the two apart after a replay.
class HeldInputReplay : public ::testing::Test {
 protected:
  HeldInputReplay() {
    ConfigManager::get().movementLab.inputHoldReplay = true;
    game.player = &player;
    player.ready = 1;
    game.now_ms = 10000;
    game.hover_tile_x = 5;
    game.hover_tile_y = 6;
    game.target_object_id = 7;
    game.hover_name = "Current";
  }
  // `player` is declared after `game` and so is destroyed first; clearing the pointer here keeps
  // `game` from holding the address of a dead player.
  ~HeldInputReplay() override { game.player = nullptr; }

  // Stores a complete click stamped `stored_ms`. Age is measured against `game.now_ms`, so callers
  // subtract from it to get an older click.
  void hold(std::uint32_t stored_ms) {
    game.held_input.valid = 1;
    game.held_input.stored_ms = stored_ms;
    game.held_input.mouse_x = 300;
    game.held_input.mouse_y = 200;
    game.held_input.tile_x = 120;
    game.held_input.tile_y = 130;
    game.held_input.left = 1;
    game.held_input.hover_tile_x = 121;
    game.held_input.hover_tile_y = 131;
    game.held_input.target_object_id = 42;
    game.held_input.hover_name = "Held";
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
};

TEST_F(HeldInputReplay, NothingHeldNothingReplayed) {
  EXPECT_FALSE(game.replay_held_input());
}

TEST_F(HeldInputReplay, ReplaysWithinTwoHundredFiftyMsOnly) {
  struct Case {
    std::uint32_t age;
    bool replayed;
  };
  // The limit is inclusive: 250 ms still replays and 251 does not. Either way the held click is
  // used up, so each pass has to call `hold` again.
  for (const Case c : {Case{0, true}, Case{250, true}, Case{251, false}, Case{5000, false}}) {
    hold(game.now_ms - c.age);
    EXPECT_EQ(game.replay_held_input(), c.replayed) << c.age;
    EXPECT_EQ(game.held_input.valid, 0) << "replayed or dropped: " << c.age;
  }
}

TEST_F(HeldInputReplay, OldClickDroppedEvenWhenReadyAgain) {
  player.ready = 0;
  hold(game.now_ms - 100);
  EXPECT_FALSE(game.replay_held_input());
  EXPECT_EQ(game.held_input.valid, 1) << "kept while the player is busy";
  // The click was already 100 ms old, so 151 more make 251, one past the limit. Being busy does
  // not stop its age from growing.
  game.now_ms += 151;
  player.ready = 1;
  EXPECT_FALSE(game.replay_held_input());
  EXPECT_EQ(game.held_input.valid, 0);
}

TEST_F(HeldInputReplay, KeptWhileTheHoldRuns) {
  hold(game.now_ms);
  // The hold ends at 10001. At 10000 the click is kept, and at exactly 10001 it replays, so the
  // end time itself no longer blocks.
  game.input_hold_until_ms = game.now_ms + 1;
  EXPECT_FALSE(game.replay_held_input());
  EXPECT_EQ(game.held_input.valid, 1);
  game.now_ms += 1;
  EXPECT_TRUE(game.replay_held_input());
}

TEST_F(HeldInputReplay, SettingOffDiscards) {
  // With the setting off the click is discarded, unlike the busy, hold and missing player cases,
  // which keep it for a later call.
  ConfigManager::get().movementLab.inputHoldReplay = false;
  hold(game.now_ms);
  EXPECT_FALSE(game.replay_held_input());
  EXPECT_EQ(game.held_input.valid, 0);
}

TEST_F(HeldInputReplay, WithoutPlayerKept) {
  game.player = nullptr;
  hold(game.now_ms);
  EXPECT_FALSE(game.replay_held_input());
  EXPECT_EQ(game.held_input.valid, 1);
}

TEST_F(HeldInputReplay, PointerTargetRestoredAfterTheReplay) {
  hold(game.now_ms);
  ASSERT_TRUE(game.replay_held_input());
  // The held click carried tile 121,131 and object 42. Reading 5,6 and 7 here shows that the
  // replay put the live pointer target back.
  EXPECT_EQ(game.hover_tile_x, 5);
  EXPECT_EQ(game.hover_tile_y, 6);
  EXPECT_EQ(game.target_object_id, 7);
  EXPECT_EQ(game.hover_name, "Current");
  EXPECT_EQ(game.replaying_input, 0);
  EXPECT_FALSE(game.replay_held_input()) << "a click replays once";
}

}  // namespace
