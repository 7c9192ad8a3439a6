// The action step against a scripted server on 127.0.0.1: which requests go
// out for each command, what is predicted at once, and what stops a command.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/effects/world_fx/teleport_fx.h"
#include "client/effects/world_fx/teleport_fx_state.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"

namespace {

using qm::test::Bytes;

constexpr int kX = 100;
constexpr int kY = 100;
// The own object's id, both in the player record and on the map cells.
constexpr std::uint16_t kSelf = 7;
// Expected in the type field, at byte 4, of the message that reports an item used for a cast.
constexpr std::uint16_t kCommonCommandId = 0x0A0A;

// Reads a little-endian number. Two-byte values are sign-extended, as coordinates are signed. at()
// throws on a message that is too short, so a wrong length fails the test instead of reading past
// the end.
std::int32_t le(const Bytes& m, std::size_t at, std::size_t width) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v |= std::uint32_t(m.at(at + i)) << (8 * i);
  if (width == 2) return static_cast<std::int16_t>(v);
  return static_cast<std::int32_t>(v);
}

// The fields of a motion request that the step chooses.
struct Request {
  // 25 bytes for the short form and 27 for the long one, which also carries a target.
  std::size_t size;
  int type;
  int x;
  int y;
  int direction;
  int value1;  // the spell of a cast; the target tile x of the long form
  std::int32_t counter;
};

// Both forms share these offsets. The long form's other fields, the target tile's y at 13, the
// attack kind at 15 and the target id at 21, are read directly by the tests that need them.
Request read_request(const Bytes& m) {
  return Request{m.size(),   le(m, 4, 2),  le(m, 6, 2),  le(m, 8, 2),
                 m.at(10),   le(m, 11, 2), le(m, 17, 4)};
}

class ActionStep : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both clocks follow game.now_ms, so a test moves time by assigning to it. The functions
    // capture this fixture, so TearDown has to remove them.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return game.now_ms; });
    set_motion_clock_source([this]() -> std::int64_t { return game.now_ms; });
    qm::shared::render::install_input_without_window();
    ConfigManager::get().display.runningMode = false;
    ConfigManager::get().display.spellsHd = false;
    ConfigManager::get().movementLab.wallPreblock = false;
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = server.port();
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    screen = get_game_screen();
    ASSERT_NE(screen, nullptr);
    // The connection itself makes the client send one message. It is awaited and discarded, so
    // that the counts in the tests start at zero.
    ASSERT_TRUE(pump_until([&] { return server.received().size() == 1; }));
    server.clear_received();

    game.now_ms = 50000;
    game.map_data = std::make_unique<CMapData>(&game);
    // Puts the start tile 40 tiles in from the window's corner, which leaves room for steps in
    // every direction.
    game.map_data->set_pivot(kX - 40, kY - 40);
    // Here the record is the one the game already has, not a member of the fixture.
    p = game.player;
    ASSERT_NE(p, nullptr);
    p->object_id = kSelf;
    p->name = "Hero";
    p->appearance_type = 1;
    p->x = kX;
    p->y = kY;
    p->hp = 20;
    p->sp = 20;
    // A step needs the player ready and fewer than two requests unanswered, so both fields start
    // out open.
    p->ready = 1;
    p->pending_commands = 0;
    p->last_command_ms = 0;
    p->direction = 5;
    place_self();
  }
  void TearDown() override {
    ConfigManager::get().display.runningMode = false;
    ConfigManager::get().display.spellsHd = true;
    ConfigManager::get().movementLab.wallPreblock = false;
    // Travel state and settings are process-wide and would otherwise carry over into the next
    // test.
    TravelManager::instance().travel_in_progress = false;
    qm::shared::set_time_ms_source(nullptr);
    set_motion_clock_source({});
    qm::shared::render::destroy_window();
  }

  template <typename Done>
  bool pump_until(Done done) {
    // Client and server take turns for up to 2000 rounds, so a message that does not come ends in
    // false and not in a hang.
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      game.poll_game_socket();
      server.pump(1);
    }
    return done();
  }
  // What the server received since the last call; waits for `expected`
  // messages, then a little longer so that extra ones show.
  std::vector<Bytes> sent(std::size_t expected) {
    pump_until([&] { return server.received().size() >= expected; });
    for (int i = 0; i < 5; ++i) {
      game.poll_game_socket();
      server.pump(1);
    }
    std::vector<Bytes> out = server.received();
    // Emptying the record makes each call report just what is new. With sent(0) the wait ends at
    // once and the five rounds give an unwanted message time to show.
    server.clear_received();
    return out;
  }

  // Only sets the command. Nothing is sent or moved until the test calls step_action.
  void walk_to(int x, int y, std::uint8_t action = 1) {
    p->action = action;
    p->dest_x = static_cast<std::int16_t>(x);
    p->dest_y = static_cast<std::int16_t>(y);
  }
  void put_monster(int x, int y, std::uint16_t id = 12001) {
    std::array<std::uint8_t, kMapDrawingBytes> drawing{};
    std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
    // The two arrays are passed as zeros because these tests depend on the object's id and tile,
    // not on its look.
    ASSERT_TRUE(game.map_data->update_object(id, x, y, 40, 1, drawing.data(), appearance.data(),
                                             "Orc", 0, 0, 0, 0, 0, 0, -1, 0, true));
  }
  void block(int x, int y) { game.map_data->tile_at(x, y)->walkable = 0; }
  // The own object stands on the start tile.
  void place_self() {
    ASSERT_TRUE(game.map_data->update_object(kSelf, kX, kY, 1, 5, p->drawing.data(), p->status.data(),
                                             "Hero", 0, 0, 0, 0, 0, 0, -1, 0, false));
  }
  // Back on the start tile and ready, as after a reply.
  void answered() {
    // The command and destination are left alone, so a walk that was under way tries the same step
    // again on the next call. The wall tests rely on this.
    p->x = kX;
    p->y = kY;
    p->ready = 1;
    p->pending_commands = 0;
    place_self();
  }
  // Counts matching requests at distance 0, so a sound played twice is noticed.
  static int sounds(int category, int id) {
    const auto& list = AudioManager::instance().sound_requests();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const SoundRequest& r) {
      return r.category == category && r.sound_id == id && r.distance == 0;
    }));
  }
  // Counts exact matches over both lists, so a repeated notice is told from a single one.
  static int lines(const std::string& text) {
    int n = 0;
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      n += static_cast<int>(std::count_if(list->begin(), list->end(),
                                          [&](const EventLine& l) { return l.text == text; }));
    }
    return n;
  }
  void give_item(int slot, std::int16_t id, std::int16_t look) {
    // The definition table is indexed by item id, so it must reach at least id + 1 entries.
    if (game.item_table.size() <= static_cast<std::size_t>(id)) game.item_table.resize(id + 1);
    game.item_table[id] = std::make_unique<CItem>();
    game.item_table[id]->id = id;
    game.item_table[id]->display_id = look;
    // The bag's item gets just the id. The look is stored in the definition alone, so anything
    // that shows it has to go through the table.
    p->inventory[slot] = std::make_unique<CItem>();
    p->inventory[slot]->id = id;
  }

  // Members are destroyed in reverse order, so the game goes before the server it is connected to,
  // and the statics guard goes last.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  CPlayer* p = nullptr;
};

// The counter's present value is used and then advanced, except that 0 is passed over: 0 yields 1
// and then 2. 1025 is followed by 1026, with no return to the start.
TEST_F(ActionStep, MotionCounterSkipsZeroAndCounts) {
  game.motion_counter = 0;
  EXPECT_EQ(game.next_motion_counter(), 1u);
  EXPECT_EQ(game.next_motion_counter(), 2u);
  game.motion_counter = 1025;
  EXPECT_EQ(game.next_motion_counter(), 1025u);
  EXPECT_EQ(game.motion_counter, 1026u);
}

TEST_F(ActionStep, PredictedQueueEmptiesPastSixEntries) {
  game.predicted_steps.clear();
  for (int i = 1; i <= 6; ++i) {
    // The step's target is taken from the player's position, so the position has to change before
    // the step is recorded.
    p->x = static_cast<std::int16_t>(kX + i);
    game.record_predicted_step(static_cast<std::uint16_t>(kX + i - 1), kY, i);
  }
  ASSERT_EQ(game.predicted_steps.size(), 6u);
  const PredictedStep& last = game.predicted_steps.back();
  EXPECT_EQ(last.from_x, kX + 5);
  EXPECT_EQ(last.from_y, kY);
  EXPECT_EQ(last.to_x, kX + 6);
  EXPECT_EQ(last.to_y, kY);
  EXPECT_EQ(last.rejected, 0);
  EXPECT_EQ(last.server_x, 0);
  EXPECT_EQ(last.counter, 6);
  // A seventh entry does not push out the oldest one: the queue is emptied first and then holds
  // the new step alone.
  game.record_predicted_step(kX + 6, kY, 7);
  ASSERT_EQ(game.predicted_steps.size(), 1u) << "the queue holds at most six";
  EXPECT_EQ(game.predicted_steps.front().counter, 7);
  EXPECT_EQ(game.pending_moves.size(), 1u) << "one storage under both names";
}

TEST_F(ActionStep, StoppingASkillClosesWorkWindowsAndStopsAHuman) {
  struct Case {
    std::uint8_t using_skill;
    std::int16_t type;
    bool line;
    std::uint8_t action_after;
  };
  // Appearances 1 and 6 are stopped on their own tile. Appearance 10 gets the notice but keeps its
  // command, and without a skill in use nothing changes.
  for (const Case c : {Case{1, 1, true, 0}, Case{1, 6, true, 0}, Case{1, 10, true, 3},
                       Case{0, 1, false, 3}}) {
    EventMessageLog::instance().clear();
    screen->using_skill = c.using_skill;
    p->appearance_type = c.type;
    walk_to(kX + 5, kY + 5, 3);
    game.stop_skill_in_use();
    EXPECT_EQ(lines("Stopped using the skill."), c.line ? 1 : 0) << c.type;
    EXPECT_EQ(p->action, c.action_after) << c.type;
    if (c.action_after == 0) {
      EXPECT_EQ(p->dest_x, kX);
      EXPECT_EQ(p->dest_y, kY);
    }
    EXPECT_EQ(screen->using_skill, 0);
  }
}

TEST_F(ActionStep, NothingHappensWhileTravellingOrLeavingOrDeadOrIdle) {
  walk_to(kX + 3, kY);
  TravelManager::instance().travel_in_progress = true;
  game.step_action(0);
  TravelManager::instance().travel_in_progress = false;
  EXPECT_EQ(p->x, kX);

  // A portal under the player's feet starts its departure.
  game.map_key = "town";
  const std::int16_t tx[] = {kX};
  const std::int16_t ty[] = {kY};
  const std::uint8_t kinds[] = {4};
  qm::client::portal_fx::set_map_tiles("town", true, 1, tx, ty, kinds);
  // The departure begins when the frame update finds the player on the portal tile.
  qm::client::teleport_fx::new_frame(game);
  game.step_action(0);
  EXPECT_EQ(p->x, kX) << "leaving through a portal";
  // The departure lasts 4900 ms: one millisecond short of that the player is still held.
  game.now_ms += 4899;
  game.step_action(0);
  EXPECT_EQ(p->x, kX);

  game.now_ms += 1;
  // The departure has just run out, so from here on the zero health, and then the idle action, are
  // what hold the player.
  p->hp = 0;
  game.step_action(0);
  EXPECT_EQ(p->x, kX) << "dead";
  p->hp = 1;
  p->action = 0;
  game.step_action(0);
  EXPECT_EQ(p->x, kX) << "idle";
  // Covers everything above at once, as nothing was collected from the server before this.
  EXPECT_TRUE(sent(0).empty());

  walk_to(kX + 3, kY);
  game.step_action(0);
  EXPECT_EQ(p->x, kX + 1) << "the departure is over";
  EXPECT_EQ(sent(1).size(), 1u);
  // The portal list and the departure state outlive the test, so they are cleared by hand.
  qm::client::portal_fx::set_map_tiles("town", true, 0, nullptr, nullptr, nullptr);
  qm::client::teleport_fx::state() = {};
}

// The request names the tile the player leaves, while the client's own state already shows the
// tile ahead. The counter value 40 appears in both the request and the recorded step, tying the
// two together.
TEST_F(ActionStep, AWalkStepIsSentPredictedAndRecorded) {
  game.motion_counter = 40;
  walk_to(kX + 3, kY);
  game.step_action(0);
  const auto messages = sent(1);
  ASSERT_EQ(messages.size(), 1u);
  const Request r = read_request(messages[0]);
  EXPECT_EQ(r.size, 25u);
  EXPECT_EQ(le(messages[0], 0, 4), static_cast<std::int32_t>(kMotionRequestId));
  EXPECT_EQ(r.type, 1);
  EXPECT_EQ(r.x, kX) << "the tile before the step";
  EXPECT_EQ(r.y, kY);
  EXPECT_EQ(r.direction, 3);
  EXPECT_EQ(r.counter, 40);

  EXPECT_EQ(p->x, kX + 1);
  EXPECT_EQ(p->y, kY);
  EXPECT_EQ(p->direction, 3);
  EXPECT_EQ(p->ready, 0);
  EXPECT_EQ(p->pending_commands, 1);
  EXPECT_EQ(p->last_command_ms, game.now_ms);
  // The predicted tile is kept beside the position and matches it until a reply says otherwise.
  EXPECT_EQ(p->predicted_x, kX + 1);
  EXPECT_EQ(p->predicted_y, kY);
  EXPECT_EQ(p->action, 1) << "a walk goes on";
  ASSERT_EQ(game.predicted_steps.size(), 1u);
  EXPECT_EQ(game.predicted_steps.back().from_x, kX);
  EXPECT_EQ(game.predicted_steps.back().to_x, kX + 1);
  EXPECT_EQ(game.predicted_steps.back().counter, 40);

  // The map object has to move along with the player record, as both hold the position.
  const MapCell* cell = game.map_data->cell_at(kX + 1, kY);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->object_id, kSelf) << "the own object moved at once";
  EXPECT_EQ(cell->name, "Hero");

  game.step_action(0);
  EXPECT_TRUE(sent(0).empty()) << "not ready: nothing more";
}

TEST_F(ActionStep, WhatStopsAWalkNearTheDestination) {
  struct Case {
    const char* what;
    int dest_dx;
    bool monster;
    bool blocked;
    bool steps;
  };
  // A monster stops the walk when it is one tile away, a blocked destination already at two. From
  // further off the walk takes its step.
  for (const Case c : {Case{"adjacent monster", 1, true, false, false},
                       Case{"monster two tiles away", 2, true, false, true},
                       Case{"blocked tile two away", 2, false, true, false},
                       Case{"blocked tile three away", 3, false, true, true},
                       Case{"free tile", -1, false, false, true}}) {
    SCOPED_TRACE(c.what);
    const int dest_x = kX + c.dest_dx;
    // The id contains the distance, so each monster case expects a different target id.
    if (c.monster) put_monster(dest_x, kY, static_cast<std::uint16_t>(12000 + c.dest_dx));
    if (c.blocked) block(dest_x, kY);
    walk_to(dest_x, kY);
    game.step_action(0);
    EXPECT_EQ(sent(c.steps ? 1 : 0).size(), c.steps ? 1u : 0u);
    EXPECT_EQ(p->x, c.steps ? kX + (c.dest_dx > 0 ? 1 : -1) : kX);
    EXPECT_EQ(p->action, c.steps ? 1 : 0);
    if (c.monster) {
      // Holds for the refused step too: the target is noted before the walk is given up.
      EXPECT_EQ(game.target_object_id, 12000 + c.dest_dx) << "the destination's id is kept";
    }
    // Reopens the tile for the following cases, which share the same map.
    game.map_data->tile_at(dest_x, kY)->walkable = 1;
    answered();
  }
}

TEST_F(ActionStep, ShiftRunningModeAndStaminaChooseWalkOrRun) {
  struct Case {
    std::uint8_t action;
    bool running_mode;
    bool shift;
    std::int32_t sp;
    int sent_type;
  };
  // The pace is chosen anew for each step and written back to the action. Running needs shift or
  // running mode and some stamina, so a run command with neither switch becomes a walk, and so
  // does any with 0 stamina.
  for (const Case c : {Case{1, false, false, 9, 1}, Case{1, false, true, 9, 2}, Case{1, true, false, 9, 2},
                       Case{2, false, false, 9, 1}, Case{2, true, false, 9, 2}, Case{1, false, true, 0, 1},
                       Case{2, true, true, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << int(c.action) << c.running_mode << c.shift << c.sp);
    ConfigManager::get().display.runningMode = c.running_mode;
    auto* input = qm::shared::render::get_input();
    // Key state lasts across the cases, so the key has to be released explicitly where shift is
    // not wanted.
    if (c.shift) {
      input->feed_key_down(16);
    } else {
      input->feed_key_up(16);
    }
    p->sp = c.sp;
    walk_to(kX + 4, kY, c.action);
    game.step_action(0);
    const auto messages = sent(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(read_request(messages[0]).type, c.sent_type);
    EXPECT_EQ(p->action, c.sent_type);
    EXPECT_EQ(game.map_data->cell_at(kX + 1, kY)->animation.action, c.sent_type);
    answered();
  }
}

TEST_F(ActionStep, AtMostTwoUnansweredAndTheLagLine) {
  const std::string lag = "Network Traffic/Lag. Please wait a moment!";
  walk_to(kX + 4, kY);
  // Two unanswered requests block the step even though the player is ready and the last command is
  // a second old.
  p->pending_commands = 2;
  p->last_command_ms = game.now_ms - 1000;
  game.step_action(0);
  EXPECT_TRUE(sent(0).empty());
  EXPECT_EQ(lines(lag), 0) << "only with one request unanswered";

  // The lag line needs exactly one unanswered request, a player who is not ready and more than 200
  // ms since the last command.
  p->pending_commands = 1;
  p->ready = 0;
  p->last_command_ms = game.now_ms - 200;
  game.step_action(0);
  EXPECT_EQ(lines(lag), 0) << "200 ms is not more than 200";
  p->last_command_ms = game.now_ms - 201;
  game.step_action(0);
  EXPECT_EQ(lines(lag), 1);
  EXPECT_TRUE(sent(0).empty()) << "not ready";

  // Being ready again is enough to send, although the earlier request is still unanswered.
  p->ready = 1;
  game.step_action(0);
  EXPECT_EQ(sent(1).size(), 1u) << "one unanswered request allows the next";
  EXPECT_EQ(p->pending_commands, 2);
}

// The lag line comes every frame while the answer is late and goes to the
// lower list: the repeat check looks at that list, so it shows once and the
// notices before it stay.
TEST_F(ActionStep, TheLagLineOfEveryFrameShowsOnceAndKeepsTheOtherNotices) {
  const std::string lag = "Network Traffic/Lag. Please wait a moment!";
  // Goes in first so that ten repeats of the lag line would have a chance to push it out.
  game.add_event_message("You took out Short Sword.", 10, true);
  walk_to(kX + 4, kY);
  p->pending_commands = 1;
  p->ready = 0;
  p->last_command_ms = game.now_ms - 1000;
  for (int frame = 0; frame < 10; ++frame) game.step_action(0);
  EXPECT_EQ(lines(lag), 1);
  EXPECT_EQ(lines("You took out Short Sword."), 1);
}

TEST_F(ActionStep, MountedAttacksAndCastsAreDroppedWithOneLinePerTwoSeconds) {
  const std::string line = "You cannot attack or cast while mounted.";
  // Numbers up to 24 count as a mount, so 3 does.
  p->drawing[kDrawingMountByte] = 3;
  walk_to(kX + 1, kY, 3);
  game.step_action(0);
  EXPECT_EQ(p->action, 0);
  EXPECT_EQ(lines(line), 1);
  game.now_ms += 2000;
  // The cast is dropped as well, although the line is held back: the time limit applies to the
  // notice and not to the refusal.
  p->action = 4;
  game.step_action(0);
  EXPECT_EQ(lines(line), 1) << "2000 ms is not more than 2000";
  game.now_ms += 1;
  p->action = 4;
  game.step_action(0);
  EXPECT_EQ(lines(line), 2);
  EXPECT_TRUE(sent(0).empty());

  game.now_ms += 10000;
  // A charge is not dropped but turned into a plain walk, sent in the short form, and it still
  // posts the line.
  walk_to(kX + 3, kY, 8);
  game.step_action(5);
  const auto messages = sent(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(read_request(messages[0]).type, 1) << "a mounted charge walks";
  EXPECT_EQ(messages[0].size(), 25u);
  EXPECT_EQ(lines(line), 3);

  answered();
  p->drawing[kDrawingMountByte] = 25;
  walk_to(kX + 1, kY, 3);
  game.step_action(0);
  EXPECT_EQ(sent(1).size(), 1u) << "a mount number above 24 is none";
}

TEST_F(ActionStep, NonHumanLooksCannotRunCastOrAct) {
  p->appearance_type = 40;
  // These commands are dropped without any message to the server and leave the player idle.
  for (std::uint8_t action : {2, 4, 5}) {
    p->action = action;
    game.step_action(0);
    EXPECT_EQ(p->action, 0) << int(action);
  }
  EXPECT_TRUE(sent(0).empty());
  walk_to(kX + 2, kY, 1);
  game.step_action(0);
  EXPECT_EQ(sent(1).size(), 1u) << "walking stays";
}

// A waiting dash direction replaces the walk's destination with the neighbouring tile on that
// side. Reversed controls turn it by four: direction 3 (east) becomes 7 (west), and 6 (south-west)
// becomes 2, one tile right and one up.
TEST_F(ActionStep, DashRedirectionAndReversedControls) {
  struct Case {
    std::uint8_t reversed;
    std::int16_t dash;
    int to_x;
    int to_y;
  };
  for (const Case c : {Case{0, 3, kX + 1, kY}, Case{1, 3, kX - 1, kY}, Case{1, 6, kX + 1, kY - 1}}) {
    SCOPED_TRACE(testing::Message() << int(c.reversed) << " " << c.dash);
    game.reversed_controls = c.reversed;
    screen->pointing_mode = 1;
    screen->pointing_action = 150;
    // The far destination shows that the dash overrides it, since the destination must end up one
    // tile from the start.
    walk_to(kX + 5, kY + 5, 1);
    p->dash_direction = c.dash;
    p->dash_value = 30;
    p->dash_start_ms = 123;
    game.step_action(0);
    const auto messages = sent(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(read_request(messages[0]).type, 7);
    // The direction is already turned when the destination is set. Reversing the step search too
    // would send the player back the other way.
    EXPECT_EQ(p->x, c.to_x) << "the dash step uses the normal search";
    EXPECT_EQ(p->y, c.to_y);
    EXPECT_EQ(p->dest_x, c.to_x);
    EXPECT_EQ(p->dest_y, c.to_y);
    EXPECT_EQ(p->dash_direction, 0);
    EXPECT_EQ(p->dash_value, 0);
    EXPECT_EQ(p->dash_start_ms, 0u);
    EXPECT_EQ(p->action, 0) << "a dash is one step";
    EXPECT_EQ(screen->pointing_mode, 0);
    EXPECT_EQ(screen->pointing_action, -1);
    answered();
  }
  // A value without a direction is only cleared.
  game.reversed_controls = 0;
  // With no direction set, the walk is sent as an ordinary type 1 request and the leftover dash
  // values are just dropped.
  walk_to(kX + 2, kY, 1);
  p->dash_value = 9;
  p->dash_start_ms = 5;
  game.step_action(0);
  EXPECT_EQ(p->dash_value, 0);
  EXPECT_EQ(p->dash_start_ms, 0u);
  EXPECT_EQ(read_request(sent(1).at(0)).type, 1);
}

TEST_F(ActionStep, ReversedControlsStepAndAttackTheOtherWay) {
  game.reversed_controls = 1;
  walk_to(kX - 5, kY, 1);
  game.step_action(0);
  EXPECT_EQ(p->x, kX + 1) << "walking west goes east";
  EXPECT_EQ(read_request(sent(1).at(0)).direction, 3);
  answered();

  struct Case {
    int dx;
    int dy;
    int direction;
  };
  // The opposite direction is four further round the eight: north (1) becomes 5, and 5 becomes 1.
  // The own tile has direction 0, which turns into 4, so here an attack on it is sent, unlike with
  // normal controls.
  for (const Case c : {Case{0, -1, 5}, Case{1, 0, 7}, Case{0, 1, 1}, Case{-1, -1, 4}, Case{0, 0, 4}}) {
    walk_to(kX + c.dx, kY + c.dy, 3);
    game.step_action(0);
    const auto messages = sent(1);
    ASSERT_EQ(messages.size(), 1u) << c.dx << "," << c.dy;
    EXPECT_EQ(read_request(messages[0]).direction, c.direction) << c.dx << "," << c.dy;
    EXPECT_EQ(p->direction, c.direction);
    answered();
  }
}

// One call sends the step and then the pickup, with consecutive counters 10 and 11. The pickup
// names the new tile, so it has to follow the prediction. It is no move, so the step alone is
// recorded.
TEST_F(ActionStep, WalkingOntoItemNinetyPicksItUpInTheSameFrame) {
  game.motion_counter = 10;
  game.map_data->cell_at(kX + 1, kY)->ground_item_id = 90;
  walk_to(kX + 3, kY);
  game.step_action(0);
  const auto messages = sent(2);
  ASSERT_EQ(messages.size(), 2u);
  const Request step = read_request(messages[0]);
  const Request pick = read_request(messages[1]);
  EXPECT_EQ(step.type, 1);
  EXPECT_EQ(step.counter, 10);
  EXPECT_EQ(pick.size, 25u);
  EXPECT_EQ(pick.type, 5);
  EXPECT_EQ(pick.x, kX + 1) << "at the new tile";
  EXPECT_EQ(pick.direction, 3);
  EXPECT_EQ(pick.counter, 11);
  EXPECT_EQ(p->pending_commands, 2);
  ASSERT_EQ(game.predicted_steps.size(), 1u);
  EXPECT_EQ(game.predicted_steps.back().counter, 10);

  // Ready is set by hand so that the two unanswered requests are the one thing left to block the
  // step.
  p->ready = 1;
  game.step_action(0);
  EXPECT_TRUE(sent(0).empty()) << "two unanswered block the next step";
}

// An attempt counts as the same when it leaves the same tile for the same destination. answered()
// puts the player back, as a server that refuses each step would do. Attempts at 0 and 500 ms are
// sent, and the one at 1000 ms is stopped.
TEST_F(ActionStep, WallPreblockStopsTheThirdSameAttemptWithinASecond) {
  ConfigManager::get().movementLab.wallPreblock = true;
  walk_to(kX + 5, kY);
  game.step_action(0);
  answered();
  game.now_ms += 500;
  game.step_action(0);
  EXPECT_EQ(sent(2).size(), 2u);
  answered();
  game.now_ms += 500;
  game.step_action(0);
  EXPECT_TRUE(sent(0).empty()) << "the third attempt";
  EXPECT_EQ(p->action, 0);
  EXPECT_EQ(p->dest_x, kX);
  EXPECT_EQ(p->dest_y, kY);

  // The count starts over: a fresh walk steps again.
  walk_to(kX + 5, kY);
  game.step_action(0);
  EXPECT_EQ(sent(1).size(), 1u);

  // Attempts more than a second apart do not count.
  answered();
  // Each gap is one millisecond over the limit, so the count does not build up. Otherwise the
  // second of these steps would be the third attempt and stop.
  game.now_ms += 1001;
  game.step_action(0);
  answered();
  game.now_ms += 1001;
  game.step_action(0);
  EXPECT_EQ(sent(2).size(), 2u);
}

TEST_F(ActionStep, WallPreblockStopsAWalkWithNoStep) {
  // Closes the eight neighbouring tiles, so the search finds no step at all.
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx != 0 || dy != 0) block(kX + dx, kY + dy);
    }
  }
  walk_to(kX + 5, kY);
  game.step_action(0);
  EXPECT_EQ(p->action, 1) << "without the setting the walk waits";
  ConfigManager::get().movementLab.wallPreblock = true;
  // The same walk is still pending. With the setting on it is cancelled at the first failure,
  // without waiting for repeats.
  game.step_action(0);
  EXPECT_EQ(p->action, 0);
  EXPECT_EQ(p->dest_x, kX);
  EXPECT_TRUE(sent(0).empty());
}

TEST_F(ActionStep, TurningOnTheOwnTile) {
  // A walk to the own tile has no step to make, but a waiting facing turns it into a turn request
  // of type 0. The facing is used up by that, so the second walk sends nothing.
  p->pending_facing = 6;
  walk_to(kX, kY);
  game.step_action(0);
  const auto messages = sent(1);
  ASSERT_EQ(messages.size(), 1u);
  const Request r = read_request(messages[0]);
  EXPECT_EQ(r.type, 0);
  EXPECT_EQ(r.direction, 6);
  EXPECT_EQ(p->direction, 6);
  EXPECT_EQ(p->pending_facing, 0);
  // A turn counts as an unanswered request like a step, though it does not make the player wait.
  EXPECT_EQ(p->pending_commands, 1);
  EXPECT_EQ(p->ready, 1) << "a turn keeps the player ready";
  EXPECT_EQ(p->action, 0);
  EXPECT_EQ(game.map_data->cell_at(kX, kY)->object_id, kSelf);

  walk_to(kX, kY);
  game.step_action(0);
  EXPECT_TRUE(sent(0).empty()) << "no facing, no turn";
}

TEST_F(ActionStep, AnyCommandStopsTheLogoutUnlessSwitching) {
  struct Case {
    std::uint8_t action;
    std::uint8_t switching;
    std::int32_t countdown_after;
  };
  // -1 means no countdown is running. A pending character switch keeps the count going, so the
  // last case still shows 5 and posts no line.
  for (const Case c : {Case{1, 0, -1}, Case{3, 0, -1}, Case{4, 0, -1}, Case{5, 0, -1}, Case{8, 0, -1},
                       Case{1, 1, 5}}) {
    EventMessageLog::instance().clear();
    screen->logout_countdown = 5;
    game.character_switch_pending = c.switching;
    walk_to(kX + 3, kY + 1, c.action);
    game.step_action(0);
    EXPECT_EQ(screen->logout_countdown, c.countdown_after) << int(c.action);
    EXPECT_EQ(lines("Logout count stopped."), c.countdown_after == -1 ? 1 : 0);
    // Collects the case's message so that it cannot be counted later.
    sent(1);
    answered();
  }
}

TEST_F(ActionStep, AttackSendsTheLongFormAndKeepsThePlayerBusy) {
  struct Case {
    std::uint8_t speed;
    std::uint8_t slow;
    std::uint32_t busy;
  };
  // The busy time is 624 ms plus 96 for each point in status[0], and 152 more when status[4] is
  // set. For 2 and 1 that makes 624 + 152 + 192 = 968.
  for (const Case c : {Case{0, 0, 624}, Case{3, 0, 624 + 288}, Case{2, 1, 776 + 192}}) {
    p->status[0] = c.speed;
    p->status[4] = c.slow;
    game.target_object_id = 12001;
    game.motion_counter = 77;
    // Two tiles right and two down gives direction 4 and the offsets 2 and 2 stored with the
    // animation.
    walk_to(kX + 2, kY + 2, 3);
    game.step_action(8);
    const auto messages = sent(1);
    ASSERT_EQ(messages.size(), 1u);
    const Bytes& m = messages[0];
    EXPECT_EQ(m.size(), 27u);
    EXPECT_EQ(le(m, 4, 2), 3);
    EXPECT_EQ(le(m, 6, 2), kX);
    EXPECT_EQ(m[10], 4);
    EXPECT_EQ(le(m, 11, 2), kX + 2);
    EXPECT_EQ(le(m, 13, 2), kY + 2);
    // The value passed to step_action travels as the attack kind.
    EXPECT_EQ(le(m, 15, 2), 8);
    EXPECT_EQ(le(m, 17, 4), 77);
    EXPECT_EQ(le(m, 21, 2), 12001);
    EXPECT_EQ(p->busy_until_ms, game.now_ms + c.busy);
    EXPECT_EQ(p->ready, 0);
    EXPECT_EQ(p->last_command_ms, game.now_ms);
    EXPECT_EQ(p->action, 0);
    EXPECT_EQ(p->x, kX) << "an attack does not move";
    EXPECT_EQ(game.last_attack_target_id, 12001);
    const MapCell* cell = game.map_data->cell_at(kX, kY);
    EXPECT_EQ(cell->animation.action, 3);
    EXPECT_EQ(cell->action_args[0], 2);
    EXPECT_EQ(cell->action_args[1], 2);
    EXPECT_EQ(cell->action_args[2], 8);
    answered();
  }
  // An attack on the own tile sends nothing.
  walk_to(kX, kY, 3);
  game.step_action(8);
  EXPECT_TRUE(sent(0).empty());
  EXPECT_EQ(p->action, 0);
}

TEST_F(ActionStep, BowsNeedAUsableQuiverStack) {
  const std::string line = "No arrow equipped - drag a stack to the quiver slot.";
  struct Case {
    const char* what;
    std::uint16_t kind;
    bool arrows;
    int sent_kind;
    int shown_kind;
    int look;
  };
  // With arrows the request keeps the weapon's own kind, while the animation shows 2 for the bow
  // and 25 for the crossbow along with the arrow's look. Without arrows both become 0 and the
  // notice is posted, yet the attack is still sent. A sword is not touched by any of this.
  for (const Case c : {Case{"bow with arrows", 7, true, 7, 2, 33}, Case{"crossbow with arrows", 29, true, 29, 25, 33},
                       Case{"bow without arrows", 2, false, 0, 0, 0}, Case{"sword", 8, false, 8, 8, 0}}) {
    SCOPED_TRACE(c.what);
    EventMessageLog::instance().clear();
    // Empties the slot first, so that arrows from an earlier case are not used.
    p->inventory[12].reset();
    game.quiver_slot = 12;
    if (c.arrows) give_item(12, 77, 33);
    walk_to(kX + 3, kY, 3);
    game.step_action(c.kind);
    const auto messages = sent(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(le(messages[0], 15, 2), c.sent_kind);
    EXPECT_EQ(lines(line), c.arrows || c.kind == 8 ? 0 : 1);
    const MapCell* cell = game.map_data->cell_at(kX, kY);
    EXPECT_EQ(cell->action_args[2], c.shown_kind);
    EXPECT_EQ(cell->action_args[3], c.look);
    answered();
  }
  // A stack whose item has no definition does not shoot.
  EventMessageLog::instance().clear();
  game.item_table[77].reset();
  walk_to(kX + 3, kY, 3);
  game.step_action(25);
  EXPECT_EQ(le(sent(1).at(0), 15, 2), 0);
  EXPECT_EQ(lines(line), 1);
  answered();
  // The slot number has to be checked against the bag's size before the bag is read.
  game.quiver_slot = 50;
  walk_to(kX + 3, kY, 3);
  game.step_action(25);
  EXPECT_EQ(le(sent(1).at(0), 15, 2), 0) << "a quiver slot past the bag";
}

TEST_F(ActionStep, ACastFromAnItemReportsTheItemOnceWithItsSound) {
  game.magic_table[12] = std::make_unique<CMagic>();
  game.magic_table[12]->name = "Frost";
  game.spell_id = 12;
  give_item(9, 300, 0);
  // The slot together with its flag marks the cast as coming from an item, which leads to a second
  // message after the cast.
  game.cast_item_slot = 9;
  game.cast_item_flags[9] = 1;
  screen->pointing_action = 112;
  screen->pointing_mode = 0;
  // An older status text of the same owner, which the cast has to replace: below, only the spell's
  // line is left. A result of 0 means that no slot was given.
  ASSERT_NE(screen->floating_texts().add_status_text(0, "old", game.now_ms, kSelf,
                                                     game.map_data.get()),
            0);
  game.motion_counter = 5;
  p->action = 4;
  // A cast has no destination here, so the request carries the direction the player already faces.
  p->direction = 2;
  game.step_action(0);

  const auto messages = sent(2);
  ASSERT_EQ(messages.size(), 2u);
  const Request cast = read_request(messages[0]);
  EXPECT_EQ(cast.size, 25u);
  EXPECT_EQ(cast.type, 4);
  EXPECT_EQ(cast.direction, 2);
  EXPECT_EQ(cast.value1, 12);
  EXPECT_EQ(cast.counter, 5);
  const Bytes& item = messages[1];
  EXPECT_EQ(item.size(), 27u);
  EXPECT_EQ(le(item, 4, 2), kCommonCommandId);
  EXPECT_EQ(le(item, 6, 2), kX);
  EXPECT_EQ(le(item, 8, 2), kY);
  // The item is named by its slot in the bag, not by its item id of 300.
  EXPECT_EQ(item[10], 9);

  EXPECT_EQ(game.cast_item_slot, -1);
  EXPECT_EQ(game.cast_item_flags[9], 0);
  EXPECT_EQ(sounds(2, 29), 1);
  EXPECT_EQ(screen->pointing_mode, 1);
  EXPECT_EQ(p->ready, 0);
  EXPECT_EQ(p->action, 0);
  EXPECT_EQ(game.map_data->cell_at(kX, kY)->animation.action, 4);

  std::vector<std::string> texts;
  // Slot 0 is left out because 0 stands for no slot. The status kind is joined to the text so that
  // one comparison covers both.
  for (int i = 1; i < kFloatingTextSlots; ++i) {
    const FloatingText* t = screen->floating_texts().get_slot(i);
    if (t != nullptr && t->owner == kSelf) {
      texts.push_back(std::to_string(t->status_kind) + " " + t->text);
    }
  }
  EXPECT_EQ(texts, std::vector<std::string>{"2 Frost!"});

  // The slot is now -1, so the second cast sends its own request without an item message or
  // another sound.
  answered();
  p->action = 4;
  game.step_action(0);
  EXPECT_EQ(sent(1).size(), 1u) << "the item is reported once";
  EXPECT_EQ(sounds(2, 29), 1);
}

TEST_F(ActionStep, ActOnTheOwnTileKeepsTheCommandTime) {
  // An odd value that differs from the clock, so that any update of the command time would show.
  p->last_command_ms = 1234;
  p->action = 5;
  game.step_action(0);
  const auto messages = sent(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(read_request(messages[0]).type, 5);
  EXPECT_EQ(p->ready, 0);
  EXPECT_EQ(p->last_command_ms, 1234u);
  EXPECT_EQ(p->action, 0);
}

// A charge moves one tile and strikes in a single long request. It names the start tile, the
// target's tile and the object found there, although the test sets no target id itself. The step
// is predicted and recorded like a walk, and the player is then busy like after an attack.
TEST_F(ActionStep, ChargeStepsAndStrikesInOneRequest) {
  put_monster(kX + 3, kY);
  game.motion_counter = 20;
  walk_to(kX + 3, kY, 8);
  game.step_action(11);
  const auto messages = sent(1);
  ASSERT_EQ(messages.size(), 1u);
  const Bytes& m = messages[0];
  EXPECT_EQ(m.size(), 27u);
  EXPECT_EQ(le(m, 4, 2), 8);
  EXPECT_EQ(le(m, 6, 2), kX);
  EXPECT_EQ(m[10], 3);
  EXPECT_EQ(le(m, 11, 2), kX + 3);
  EXPECT_EQ(le(m, 15, 2), 11);
  EXPECT_EQ(le(m, 21, 2), 12001) << "the destination's object";
  EXPECT_EQ(p->x, kX + 1);
  EXPECT_EQ(p->predicted_x, kX + 1);
  EXPECT_EQ(p->busy_until_ms, game.now_ms + 624);
  EXPECT_EQ(p->action, 0);
  EXPECT_EQ(game.last_attack_target_id, 12001);
  ASSERT_EQ(game.predicted_steps.size(), 1u);
  EXPECT_EQ(game.predicted_steps.back().counter, 20);
  const MapCell* cell = game.map_data->cell_at(kX + 1, kY);
  EXPECT_EQ(cell->animation.action, 8);
  // The animation plays from the tile already reached: kX + 3 less kX + 1 is 2.
  EXPECT_EQ(cell->action_args[0], 2) << "the offset from the new tile";

  // Next to the target, or frozen: no charge.
  answered();
  walk_to(kX + 1, kY, 8);
  put_monster(kX + 1, kY, 12002);
  game.step_action(11);
  EXPECT_TRUE(sent(0).empty());
  EXPECT_EQ(p->action, 0);
  p->frozen = 1;
  // This way is open and three tiles long, so being frozen is what prevents the charge.
  walk_to(kX - 3, kY, 8);
  game.step_action(11);
  EXPECT_TRUE(sent(0).empty());
}

// The path is clear and the player ready, so the frozen flag alone holds the walk back.
TEST_F(ActionStep, AFrozenPlayerDoesNotWalk) {
  p->frozen = 1;
  walk_to(kX + 3, kY);
  game.step_action(0);
  EXPECT_TRUE(sent(0).empty());
  EXPECT_EQ(p->x, kX);
}

}  // namespace

namespace {

// Without a game screen or a connection: what the process-wide detectors keep.
TEST(ActionStepStatics, DetectorsStartOverWithTheProcessStatics) {
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  // Captures the local game, so the source has to be removed before the test returns.
  set_motion_clock_source([&game]() -> std::int64_t { return game.now_ms; });
  game.now_ms = 50000;
  game.player = &player;
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(kX - 40, kY - 40);
  player.object_id = kSelf;
  player.appearance_type = 1;
  player.hp = 10;
  // Plays the part of a server reply that puts the player back, without touching the map.
  const auto ready_at_start = [&] {
    player.x = kX;
    player.y = kY;
    player.ready = 1;
    player.pending_commands = 0;
  };
  const std::string mounted = "You cannot attack or cast while mounted.";
  const auto mounted_lines = [&] {
    const auto& list = EventMessageLog::instance().second();
    return std::count_if(list.begin(), list.end(), [&](const EventLine& l) { return l.text == mounted; });
  };

  ready_at_start();
  player.drawing[kDrawingMountByte] = 3;
  player.action = 3;
  game.step_action(0);
  ASSERT_EQ(mounted_lines(), 1);
  // The clock stands still, so without this reset the second attack would fall inside the
  // two-second limit and post nothing.
  qm::shared::reset_process_statics();
  EventMessageLog::instance().clear();
  player.action = 3;
  game.step_action(0);
  EXPECT_EQ(mounted_lines(), 1) << "the notice time went back to 0";

  player.drawing[kDrawingMountByte] = 0;
  ConfigManager::get().movementLab.wallPreblock = true;
  // Two attempts from the same tile at the same moment bring the repeat count to where the next
  // one would be stopped.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ready_at_start();
    player.action = 1;
    player.dest_x = kX + 5;
    player.dest_y = kY;
    game.step_action(0);
    ASSERT_EQ(player.x, kX + 1);
  }
  qm::shared::reset_process_statics();
  // Set again after the reset, so the third attempt surely runs with the check on. Its success
  // then shows a cleared count and not a disabled setting.
  ConfigManager::get().movementLab.wallPreblock = true;
  ready_at_start();
  // The command and destination are still those of the loop, which makes this the same attempt
  // once more.
  game.step_action(0);
  EXPECT_EQ(player.x, kX + 1) << "the repeat count went back to 0";
  ConfigManager::get().movementLab.wallPreblock = false;
  set_motion_clock_source({});
  // The local player is destroyed before the game, so the game must not keep pointing to it.
  game.player = nullptr;
}

}  // namespace
