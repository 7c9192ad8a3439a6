// The arena notifications through the game's notification dispatcher: what
// they store, when they open or close the arena window, the queue's local
// "Cancel search", the short-record refusal and the reset at game start.
#include "client/windows/arena/arena_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/arena/arena_command.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_scripted_server.h"

// The records are packed: their multi-byte fields go into the assertions as
// values (unary +), since the macros bind references to their arguments.
namespace {

using qm::test::MessageBuilder;

// Sends hand-built arena notifications through the game's dispatcher and checks the stored state,
// the arena window and the log. room and queue build full-length records, deliver passes them to
// the game, and the results are read from arena_state() and the dialog manager. The fixture makes
// a game screen current first and replaces the clock with its own now, so arrival times are exact
// numbers. One test also links a scripted server to see the command that the client sends.
constexpr std::uint32_t kNotify = qm::shared::net::kMsgNotify;

// Padded to the full record size, because a shorter message is refused before its fields are
// looked at.
std::vector<std::uint8_t> room(std::uint8_t phase, std::uint8_t own_slot) {
  return MessageBuilder(kNotify, kArenaRoomStateCode)
      .u8(6, phase)
      .u8(8, own_slot)
      .u8(9, 2)
      .length(kArenaRoomRecordSize)
      .bytes();
}

// The 10 at offset 12 is read back as accept_seconds in the found-match test.
std::vector<std::uint8_t> queue(std::uint8_t state) {
  return MessageBuilder(kNotify, kArenaQueueStateCode)
      .u8(6, state)
      .u8(12, 10)
      .u8(15, 2)
      .length(kArenaQueueRecordSize)
      .bytes();
}

class ArenaReactions : public ::testing::Test {
 protected:
  // The clock reads the fixture's own field, so a test moves time by assigning now. Members are
  // initialised before this body runs, so now already holds 5000.
  ArenaReactions() {
    qm::shared::set_time_ms_source([this] { return now; });
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  }
  // The clock function captured this, so it must be dropped before the fixture's members go away.
  ~ArenaReactions() override { qm::shared::set_time_ms_source({}); }

  bool deliver(const std::vector<std::uint8_t>& message) {
    return game.notify_dispatch(kNotify, message.data(), message.size());
  }
  // Looked up on every call, since making a screen current again replaces the screen and its
  // dialogs.
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  bool window_open() { return dialogs().is_enabled(kArenaWindowId); }

  // First in the list, so it is constructed before the game and destroyed after it.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = 5000;
};

TEST_F(ArenaReactions, RoomPhasesOpenAndCloseTheWindowForParticipantsOnly) {
  struct Step {
    std::uint8_t phase;
    std::uint8_t own_slot;
    bool open_before;
    bool open_after;
  };
  // For a participant phases 1 and 2 open the window, or leave it open, while 0, 3, 4 and the
  // unknown 9 close it. Slot 0xFE changes nothing in either direction; slot 255 is treated like a
  // participant and does close it.
  const Step steps[] = {
      // A spectator's record neither opens nor closes the window.
      {4, 0xFE, false, false},
      {4, 0xFE, true, true},
      {1, 0xFE, false, false},
      {1, 0, false, true},
      {2, 1, false, true},
      {2, 3, true, true},
      {3, 0, true, false},
      {4, 2, true, false},
      {0, 255, true, false},
      {5, 0, false, false},
      {9, 0, true, false},
  };
  for (const Step& s : steps) {
    // The window is put into its starting state directly, so no step depends on what the one
    // before left behind.
    if (s.open_before) {
      dialogs().enable_dialog(kArenaWindowId, 0, 0, 0, nullptr);
    } else {
      dialogs().disable_dialog(kArenaWindowId);
    }
    ASSERT_EQ(window_open(), s.open_before);
    EXPECT_TRUE(deliver(room(s.phase, s.own_slot)));
    EXPECT_EQ(window_open(), s.open_after) << "phase " << int(s.phase) << " slot " << int(s.own_slot);
    EXPECT_EQ(arena_state().room.phase, s.phase) << "stored whatever the reaction";
  }
}

TEST_F(ArenaReactions, WageringOpensTheClosedWindowAndPreparationClosesIt) {
  ASSERT_FALSE(window_open());
  deliver(room(2, 0));
  EXPECT_TRUE(window_open());
  // The flag tells a window that new room data has arrived.
  EXPECT_TRUE(arena_state().room_changed);
  deliver(room(3, 0));
  EXPECT_FALSE(window_open());
}

TEST_F(ArenaReactions, AFoundMatchOpensTheWindowASearchDoesNot) {
  // Time moves between the two records, so queue_time must take each record's own arrival and not
  // keep the first.
  now = 7000;
  deliver(queue(kArenaQueueSearching));
  EXPECT_FALSE(window_open());
  EXPECT_FALSE(arena_match_found());
  EXPECT_EQ(arena_state().queue_time, 7000u);
  now = 9000;
  deliver(queue(kArenaQueueMatchFound));
  EXPECT_TRUE(window_open());
  EXPECT_TRUE(arena_match_found());
  EXPECT_EQ(arena_state().queue_time, 9000u);
  EXPECT_EQ(arena_state().queue.accept_seconds, 10);
}

TEST_F(ArenaReactions, TheOtherRecordsAreStoredWithTheirArrivalTimes) {
  // A different time for each record, so a timestamp stored in the wrong field would show. The hit
  // event is checked by its sequence and amount only.
  now = 1234;
  deliver(MessageBuilder(kNotify, kArenaLiveDuelsCode).u8(6, 2).length(kArenaLiveDuelsRecordSize).bytes());
  now = 2345;
  deliver(MessageBuilder(kNotify, kArenaFighterPositionsCode).i16(10, 12).length(kArenaFighterPositionsSize).bytes());
  now = 3456;
  deliver(MessageBuilder(kNotify, kArenaHitEventCode).u16(6, 41).i16(10, 90).length(kArenaHitEventSize).bytes());
  const ArenaState& state = arena_state();
  EXPECT_EQ(state.live_duels.count, 2);
  EXPECT_EQ(state.live_duels_time, 1234u);
  EXPECT_EQ(+state.positions.x[0], 12);
  EXPECT_EQ(state.positions_time, 2345u);
  EXPECT_EQ(+state.hit_event.sequence, 41);
  EXPECT_EQ(+state.hit_event.amount, 90);
  EXPECT_EQ(state.last_hit_sequence, 0) << "the match HUD's to move";
  // None of these three records concerns the window.
  EXPECT_FALSE(window_open());
}

TEST_F(ArenaReactions, CancelSearchIdlesTheQueueBeforeAnyAnswer) {
  qm::test::NetScriptedServer server;
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  deliver(queue(kArenaQueueSearching));
  // The queue goes idle inside this call; the server has not been pumped yet, so its answer cannot
  // be the cause.
  EXPECT_TRUE(cancel_arena_search(game));
  EXPECT_EQ(arena_state().queue.queue_state, kArenaQueueIdle);
  // Sending needs the game and the server to run for a while, and the ASSERT keeps front() from
  // being used on an empty list.
  ASSERT_TRUE(qm::test::pump_game_until(game, server, [&] { return !server.received().empty(); }));
  const qm::test::Bytes& sent = server.received().front();
  ASSERT_EQ(sent.size(), kArenaCommandSize);
  EXPECT_EQ(qm::shared::net::get_u32(sent.data()), kArenaCommandId);
  EXPECT_EQ(sent[6], kArenaOpCancelSearch);
  // The server had not heard yet and still says searching.
  deliver(queue(kArenaQueueSearching));
  // The local idle state is only provisional: a full record from the server overwrites it, even
  // one sent before the cancel arrived.
  EXPECT_EQ(arena_state().queue.queue_state, kArenaQueueSearching);
}

TEST_F(ArenaReactions, ShortNotificationsAreIgnoredWithOneLogLinePerSubCode) {
  qm::test::LogCapture log;
  // Sets a known starting point: phase 2 stored, then the window closed and the flag cleared, so
  // any effect of a short record becomes visible.
  deliver(room(2, 0));
  dialogs().disable_dialog(kArenaWindowId);
  arena_state().room_changed = false;
  const std::uint16_t codes[] = {kArenaRoomStateCode, kArenaHitEventCode, kArenaLiveDuelsCode,
                                 kArenaQueueStateCode, kArenaFighterPositionsCode};
  // Three rounds of two lengths give each code at least six refusals, yet only one log line is
  // expected for it. Length 6 ends where the payload would begin; 13 cuts it off midway.
  for (int round = 0; round < 3; ++round) {
    for (std::uint16_t code : codes) {
      for (std::size_t length : {std::size_t{6}, std::size_t{13}}) {
        std::vector<std::uint8_t> message = MessageBuilder(kNotify, code).u8(6, 2).length(length).bytes();
        // A refused record still counts as handled, so the dispatcher returns true.
        EXPECT_TRUE(game.notify_dispatch(kNotify, message.data(), message.size()));
      }
    }
  }
  // A one-byte-short room of phase 2 opens nothing and stores nothing.
  std::vector<std::uint8_t> almost = room(1, 0);
  // It carries phase 1 against the stored 2, so even a partial copy would change the phase checked
  // below.
  almost.pop_back();
  deliver(almost);
  EXPECT_FALSE(window_open());
  EXPECT_FALSE(arena_state().room_changed);
  EXPECT_EQ(arena_state().room.phase, 2);
  EXPECT_EQ(arena_state().queue_time, 0u);
  for (std::uint16_t code : codes) {
    // The space after the number keeps one code from matching a longer number that begins with the
    // same digits.
    EXPECT_EQ(log.count("aviso " + std::to_string(code) + " "), 1u) << code;
  }
}

TEST_F(ArenaReactions, TheGameScreenStartsWithAClearedArena) {
  deliver(room(2, 1));
  deliver(queue(kArenaQueueMatchFound));
  arena_state().spectated_slot = 2;
  arena_state().last_hit_sequence = 8;
  // Cleared on purpose, so that the true checked below can only come from the reset.
  arena_state().room_changed = false;
  // Making a new game screen is the only step between the filled state and the checks.
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  const ArenaState& state = arena_state();
  EXPECT_EQ(state.room.phase, 0);
  EXPECT_EQ(state.room.own_slot, 0);
  EXPECT_EQ(state.queue.queue_state, 0);
  EXPECT_EQ(state.queue_time, 0u);
  // -1 and not 0, because 0 is a real slot.
  EXPECT_EQ(state.spectated_slot, -1);
  EXPECT_EQ(state.last_hit_sequence, 0);
  EXPECT_TRUE(state.room_changed) << "so an open window takes the empty room";
  // The pairs at member offsets 60..91 are (0, -1).
  std::vector<std::uint8_t> bytes(kArenaRoomRecordSize);
  write_arena_room(state.room, bytes.data());
  // 80 is the start of the member's bytes in the record, so 142 and 143 hold the second half of
  // the first pair: -1 as 16 bits is two 0xFF bytes. The 0 before it shows that the record was not
  // simply filled with 0xFF.
  EXPECT_EQ(bytes[80 + 62], 0xFF);
  EXPECT_EQ(bytes[80 + 63], 0xFF);
  EXPECT_EQ(bytes[80 + 60], 0);
}

TEST(ArenaHandlers, DoNothingWithoutAMessage) {
  qm::test::FreshStatics statics;
  // A value other than the default, so a handler that cleared the room before looking at its
  // pointer would be caught.
  arena_state().room.phase = 3;
  // The sizes are valid, so only the null pointer can be the reason for refusing. Called directly,
  // the handlers report false here.
  EXPECT_FALSE(on_arena_room_state(nullptr, kArenaRoomRecordSize));
  EXPECT_FALSE(on_arena_hit_event(nullptr, kArenaHitEventSize));
  EXPECT_FALSE(on_arena_live_duels(nullptr, kArenaLiveDuelsRecordSize));
  EXPECT_FALSE(on_arena_queue_state(nullptr, kArenaQueueRecordSize));
  EXPECT_FALSE(on_arena_fighter_positions(nullptr, kArenaFighterPositionsSize));
  EXPECT_EQ(arena_state().room.phase, 3);
}

}  // namespace
