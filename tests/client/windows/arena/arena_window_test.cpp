// The arena window in the running game screen: opened by the dispatcher's
// reactions and by the manager, following the arena state frame by frame,
// typed into and answered as a player does, its commands read back at the
// scripted server.
#include "client/windows/arena/dialog_box_pvp_arena.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/client/windows/arena/arena_test_messages.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

using arena_test::arena_commands;
using arena_test::count_op;
using arena_test::room_bytes;
using arena_test::SentArena;

// Drives the arena window through the running game and checks its state, its drawing and the
// commands it sends. Records are stamped with their message ids, dispatched as notifications, and
// shown by the window at the next frame(). during() runs an action and returns the arena commands
// that reached the scripted server, so a test can check silence as well as sending. The arena
// records live outside the window, which is why the fixture resets them before and after each
// test, and tests pass time by adding to now.
std::vector<std::uint8_t> queue_bytes(const ArenaQueueRecord& queue) {
  std::vector<std::uint8_t> bytes(kArenaQueueRecordSize);
  ArenaQueueRecord stamped = queue;
  stamped.message_id = kArenaNotifyId;
  stamped.sub_code = kArenaQueueStateCode;
  write_arena_queue(stamped, bytes.data());
  return bytes;
}

// A room the local player owns (slot 0) with the first `occupied` slots held.
ArenaRoomRecord owned_room(int phase, int mode, int occupied) {
  ArenaRoomRecord room = empty_arena_room();
  room.phase = static_cast<std::uint8_t>(phase);
  room.mode = static_cast<std::uint8_t>(mode);
  room.own_slot = 0;
  // Mode 1 is the 2 VS 2 room with four slots, and other modes get two. The loop below does not
  // check occupied against slot_count, so callers keep it within the room.
  room.slot_count = mode == 1 ? 4 : 2;
  for (int i = 0; i < occupied; ++i) room.members[i].occupied = 1;
  return room;
}

// The local player is names[0], matching own_index 0, so "Brakka" is the only opponent. The
// message ids are left to queue_bytes.
ArenaQueueRecord found_match(int accept_seconds) {
  ArenaQueueRecord queue;
  queue.queue_state = kArenaQueueMatchFound;
  queue.mode = 0;
  queue.arena = 2;
  queue.rounds_to_win = 3;
  queue.accept_seconds = static_cast<std::uint8_t>(accept_seconds);
  queue.own_index = 0;
  queue.player_count = 2;
  std::strcpy(queue.names[0], "Hero");
  std::strcpy(queue.names[1], "Brakka");
  return queue;
}

class ArenaWindow : public qm::test::NpcWindowFixture {
 protected:
  ArenaWindow() { reset_arena_records(); }
  ~ArenaWindow() override {
    // The selected item is shared state like the arena records, and would otherwise still be
    // selected in the next test.
    mouse_cursor::clear_selection();
    reset_arena_records();
  }

  DialogBox_PvpArena& arena() { return window<DialogBox_PvpArena>(DialogBox_PvpArena::kId); }
  void dispatch(const std::vector<std::uint8_t>& bytes) {
    game.notify_dispatch(qm::shared::net::kMsgNotify, bytes.data(), bytes.size());
  }
  // One frame with the mouse parked away from every window.
  void frame() { hover(790, 5); }
  // The expected count goes to sent_by, while the result holds arena commands alone. The two can
  // differ, so tests assert the size or the count per op themselves.
  std::vector<SentArena> during(std::size_t expected, const std::function<void()>& act) {
    return arena_commands(sent_by(expected, act));
  }
  // The commit's arena command must not be the first of the run; the
  // connection's own first messages are not counted.
  void open_window() {
    // Opening sends a command of its own. Running it inside during() and dropping the result keeps
    // it out of what the test captures next.
    during(1, [&] { dialogs().enable_dialog(DialogBox_PvpArena::kId, 0, 0, 0, nullptr); });
  }
  // Offsets are from the window's corner, read at the moment of the tap, because the window moves
  // and changes size with its state.
  void tap_in(int dx, int dy) { tap(arena().x + dx, arena().y + dy); }
  // The set-up pane first, as before any room, then a fresh 2 VS 2 room the
  // player owns with the first `occupied` slots held.
  void show_fresh_room(int occupied) {
    // Without this the room of an earlier loop pass would still be in the shared state when the
    // window opens again, and the next one would not come as fresh.
    reset_arena_records();
    open_window();
    frame();
    dispatch(room_bytes(owned_room(kArenaPhaseForming, 1, occupied)));
    frame();
  }
};

TEST_F(ArenaWindow, OpenedWithNoRoomShowsTheSetupPaneAndAsksOnce) {
  const auto sent = during(1, [&] { dialogs().enable_dialog(DialogBox_PvpArena::kId, 0, 0, 0, nullptr); });
  ASSERT_TRUE(window_open(DialogBox_PvpArena::kId));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].op, kArenaOpWindowOpened);
  EXPECT_EQ(arena().state(), ArenaWindowState::Setup);
  EXPECT_EQ(arena().room.own_slot, kArenaNoSlot);
  EXPECT_FALSE(arena().room_valid);
  EXPECT_EQ(arena().w, 595);
  EXPECT_EQ(arena().h, 405);
  // Centred with integer division: (800 - 595) / 2 = 102, and with 56 rows taken off the height,
  // (600 - 405 - 56) / 2 = 69.
  EXPECT_EQ(arena().x, (800 - 595) / 2);
  EXPECT_EQ(arena().y, (600 - 405 - 56) / 2);
}

TEST_F(ArenaWindow, ARoomThatCameWhileClosedIsCopiedAtTheFirstUpdate) {
  const auto bytes = room_bytes(owned_room(kArenaPhaseWagering, 0, 2));
  // Handing the record straight to the state handler bypasses the dispatcher, so the room is
  // stored while the window stays closed.
  ASSERT_TRUE(on_arena_room_state(bytes.data(), bytes.size()));
  ASSERT_FALSE(window_open(DialogBox_PvpArena::kId));
  open_window();
  EXPECT_EQ(arena().state(), ArenaWindowState::Setup) << "nothing copied before the update";
  frame();
  EXPECT_EQ(arena().state(), ArenaWindowState::DuelRoom);
  EXPECT_TRUE(arena().room_valid);
  // The update takes the change flag down once the room is copied.
  EXPECT_FALSE(arena_state().room_changed);
  EXPECT_EQ(arena().w, 560);
  EXPECT_EQ(arena().h, 330) << "a 1 VS 1 room";
  EXPECT_EQ(arena().x, (800 - 560) / 2);
}

TEST_F(ArenaWindow, ASpectatorsRoomShowsAsNoRoom) {
  ArenaRoomRecord watched = owned_room(kArenaPhaseFighting, 0, 2);
  // Everything else is a normal full room in mid-fight, so the own slot alone makes the window
  // treat it as no room.
  watched.own_slot = kArenaSpectatorSlot;
  open_window();
  dispatch(room_bytes(watched));
  ASSERT_TRUE(window_open(DialogBox_PvpArena::kId)) << "a spectator's record neither opens nor closes";
  frame();
  EXPECT_EQ(arena().state(), ArenaWindowState::Setup);
  EXPECT_FALSE(arena().room_valid);
}

TEST_F(ArenaWindow, TheOwnerOfAFreshRoomTypesTheFirstFreeSlotsInvitation) {
  // Slots are filled from 0 up, so the first free index equals the number held: with two held,
  // slots 0 and 1 are taken and 2 is offered.
  const struct {
    int occupied;
    int slot;
  } cases[] = {{1, 1}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.occupied);
    show_fresh_room(c.occupied);
    EXPECT_EQ(arena().state(), ArenaWindowState::DuelRoom);
    EXPECT_EQ(arena().h, 372) << "a 2 VS 2 room";
    EXPECT_TRUE(arena().invite_input_active);
    EXPECT_EQ(arena().invite_slot, c.slot);
    // Typed characters go directly into the window's own buffer, so the binding must not outlast
    // the open window.
    EXPECT_TRUE(text_input_manager::instance().is_bound_to(arena().invite_name));
    dialogs().disable_dialog(DialogBox_PvpArena::kId);
    EXPECT_FALSE(text_input_manager::instance().active) << "closing ends the typing";
  }
}

TEST_F(ArenaWindow, EnterSendsATypedInvitationOnceAndAnEmptyOneNot) {
  const struct {
    const char* typed;
    int sent;
  } cases[] = {{"Grimbold", 1}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    show_fresh_room(1);
    ASSERT_TRUE(arena().invite_input_active);
    type(c.typed);
    // The second Enter comes after a frame to show that the first one ended the input: one typed
    // name must give one invitation, not two.
    const auto sent = during(static_cast<std::size_t>(c.sent), [&] {
      enter();
      frame();
      enter();
    });
    ASSERT_EQ(count_op(sent, kArenaOpInvite), c.sent);
    if (c.sent == 1) {
      EXPECT_EQ(sent[0].arg, 1) << "the invited slot";
      EXPECT_EQ(sent[0].text, c.typed);
    }
    EXPECT_FALSE(arena().invite_input_active);
    // Leaves no text input active before the next pass binds the name field again.
    text_input_manager::end_input();
    dialogs().disable_dialog(DialogBox_PvpArena::kId);
  }
}

TEST_F(ArenaWindow, TheLiveListIsAskedForEveryTwoSecondsOnlyInTheSetupPane) {
  open_window();
  // The steps add up to 1000 and then 2001 ms, where the first request goes out. Counting starts
  // over from there, so the third step is quiet and the fourth, again at 2001 ms, asks once more.
  const struct {
    std::int64_t advance;
    int refreshes;
  } steps[] = {{1000, 0}, {1001, 1}, {1000, 0}, {1001, 1}};
  for (const auto& s : steps) {
    now += s.advance;
    const auto sent = during(static_cast<std::size_t>(s.refreshes), [&] { frame(); });
    EXPECT_EQ(count_op(sent, kArenaOpRefreshDuels), s.refreshes) << "at +" << s.advance;
  }
  dispatch(queue_bytes(found_match(10)));
  frame();
  ASSERT_EQ(arena().state(), ArenaWindowState::MatchFound);
  // Five seconds is well past the two-second interval, so the silence comes from the pane and not
  // from the timer.
  now += 5000;
  const auto quiet = during(0, [&] { frame(); });
  EXPECT_EQ(count_op(quiet, kArenaOpRefreshDuels), 0);
}

TEST_F(ArenaWindow, TheCountdownBarUsesATenSecondScale) {
  // After 6800 ms of 10 s, 3200 ms are left: 292 * 3200 / 10000 = 93 pixels, and the text rounds
  // up to 4 s. With 25 s the bar is held at its full 292 while the text still tells the true time,
  // and past the deadline both stop at 0.
  const struct {
    int accept_seconds;
    std::int64_t waited_ms;
    int fill;
    const char* text;
  } cases[] = {{10, 6800, 93, "4 s"}, {25, 0, 292, "25 s"}, {10, 12000, 0, "0 s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dispatch(queue_bytes(found_match(c.accept_seconds)));
    ASSERT_TRUE(window_open(DialogBox_PvpArena::kId)) << "a found match opens the window";
    frame();
    ASSERT_EQ(arena().state(), ArenaWindowState::MatchFound);
    EXPECT_EQ(arena().w, 320);
    EXPECT_EQ(arena().h, 196);
    now += c.waited_ms;
    // Cleared after the clock has moved, so that only the next frame's drawing is compared.
    recorded().calls().clear();
    texts.clear();
    frame();
    // Background and fill start at the same corner, so this prefix finds both, in drawing order
    // with the background first.
    const std::string bar = "renderer.fill_rect " + std::to_string(arena().x + 14) + "," +
                            std::to_string(arena().y + 112) + " ";
    const auto fills = recorded().calls().names_starting(bar);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0], bar + "292x6 a153") << "the background";
    if (c.fill > 0) {
      ASSERT_EQ(fills.size(), 2u);
      EXPECT_EQ(fills[1], bar + std::to_string(c.fill) + "x6 a255");
    } else {
      // With no time left the fill is not drawn at all, rather than drawn with zero width.
      EXPECT_EQ(fills.size(), 1u);
    }
    EXPECT_NE(texts.last(c.text), nullptr);
    // Closed again so that the next pass proves anew that a found match opens the window.
    dialogs().disable_dialog(DialogBox_PvpArena::kId);
  }
}

TEST_F(ArenaWindow, TheMatchFoundPaneShowsOpponentsAndTerms) {
  dispatch(queue_bytes(found_match(10)));
  texts.clear();
  frame();
  const qm::test::RecordedText* names = texts.last("Brakka");
  ASSERT_NE(names, nullptr) << "the own name is left out";
  EXPECT_NE(texts.last("Islet \xC2\xB7 1 VS 1 \xC2\xB7 first to 3"), nullptr);
  EXPECT_EQ(texts.last("Waiting for the others..."), nullptr);
}

TEST_F(ArenaWindow, TheMatchFoundTextsStartRightOfThePreviewAndFitTheirBoxes) {
  ArenaQueueRecord queue = found_match(10);
  // Four fighters with the longest names: the joined line is wider than 190.
  queue.player_count = 4;
  // Starts at 1 because index 0 is the local player, whose name the pane leaves out.
  for (int i = 1; i < 4; ++i) std::snprintf(queue.names[i], kArenaNameBytes, "Brakkavel%d", i);
  dispatch(queue_bytes(queue));
  texts.clear();
  frame();
  // The preview is 92 wide from 14: its right edge is at 106.
  const int preview_right = arena().x + 14 + 92;
  int seen = 0;
  for (const qm::test::RecordedText& t : texts.texts()) {
    // Keeps only texts beside the preview. The left bound of 100 lies inside the picture, whose
    // edge is at 106, so a text that wrongly starts under it is still caught by the check below.
    if (t.y >= arena().y + 90 || t.x < arena().x + 100 || t.x > arena().x + 130) continue;
    ++seen;
    EXPECT_GE(t.x, preview_right + 8) << t.text << " starts under the preview";
    EXPECT_EQ(t.w, 190) << t.text;
    EXPECT_LE(texts.truetype_char_width * static_cast<int>(t.text.size()), t.w) << t.text << " leaves its box";
  }
  EXPECT_EQ(seen, 2) << "the names and the terms";
  // The full line has 34 characters; it is cut to 31, counting the three dots.
  EXPECT_NE(texts.last("Brakkavel1, Brakkavel2, Brak..."), nullptr);
}

TEST_F(ArenaWindow, AcceptOnceThenItIsDisabledRejectAnswersAndCloses) {
  dispatch(queue_bytes(found_match(10)));
  frame();
  const auto accepted = during(1, [&] { tap_in(14 + 70, 156 + 13); });
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].op, kArenaOpAnswerMatch);
  EXPECT_EQ(accepted[0].arg, 1);
  EXPECT_TRUE(window_open(DialogBox_PvpArena::kId)) << "the window stays open";

  ArenaQueueRecord answered = found_match(10);
  // Bit 0 stands for own_index 0: the local player has accepted and the other one has not.
  answered.accepted_mask = 1;
  dispatch(queue_bytes(answered));
  texts.clear();
  frame();
  EXPECT_NE(texts.last("Waiting for the others..."), nullptr);
  const auto again = during(0, [&] { tap_in(14 + 70, 156 + 13); });
  EXPECT_TRUE(again.empty()) << "a disabled Accept sends nothing";

  // Reject still works after an earlier Accept, and unlike Accept it closes the window.
  const auto rejected = during(1, [&] { tap_in(164 + 70, 156 + 13); });
  ASSERT_EQ(rejected.size(), 1u);
  EXPECT_EQ(rejected[0].op, kArenaOpAnswerMatch);
  EXPECT_EQ(rejected[0].arg, 0);
  EXPECT_FALSE(window_open(DialogBox_PvpArena::kId));
}

TEST_F(ArenaWindow, TheCloseButtonAnswersAFoundMatchWithReject) {
  dispatch(queue_bytes(found_match(10)));
  frame();
  const qm::shared::render::IntRect close = window_close_button_rect(320, 34);
  // Closing by the title button must send the same answer as Reject, or the server would go on
  // waiting for this player.
  const auto sent = during(1, [&] { tap_in(close.x + close.width / 2, close.y + close.height / 2); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].op, kArenaOpAnswerMatch);
  EXPECT_EQ(sent[0].arg, 0);
  EXPECT_FALSE(window_open(DialogBox_PvpArena::kId));
}

TEST_F(ArenaWindow, AFoundMatchThatEndsLaysTheWindowOutForTheSetupPane) {
  dispatch(queue_bytes(found_match(10)));
  open_window();
  frame();
  ASSERT_EQ(arena().w, 320);
  // The match is gone (answered elsewhere or timed out) with the window open.
  dispatch(queue_bytes(ArenaQueueRecord{}));
  frame();
  ASSERT_EQ(arena().state(), ArenaWindowState::Setup);
  // The size and the centring are redone in the same frame that changes the pane from the 320 wide
  // one.
  EXPECT_EQ(arena().w, 595);
  EXPECT_EQ(arena().h, 405);
  EXPECT_EQ(arena().x, (800 - 595) / 2);
  // The set-up pane's close box lies past the old pane's width: it must take
  // the click rather than the world.
  const qm::shared::render::IntRect close = window_close_button_rect(595, 34);
  tap_in(close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_FALSE(window_open(DialogBox_PvpArena::kId));
}

TEST_F(ArenaWindow, AnItemIsTakenOnlyWhileTheRoomWagers) {
  player().inventory[3] = std::make_unique<CItem>();
  player().inventory[3]->id = 1;
  // Selects bag slot 3, the slot filled above; the same index is expected as the value of the
  // wager command.
  mouse_cursor::select(2, 3, 0, 0);
  dispatch(room_bytes(owned_room(kArenaPhaseForming, 0, 2)));
  frame();
  ASSERT_EQ(arena().state(), ArenaWindowState::DuelRoom);
  const auto forming = during(0, [&] { EXPECT_FALSE(arena().on_item_drop()); });
  EXPECT_EQ(count_op(forming, kArenaOpWagerItem), 0);
  EXPECT_TRUE(sounds().empty());

  dispatch(room_bytes(owned_room(kArenaPhaseWagering, 0, 2)));
  frame();
  const auto wagering = during(1, [&] { EXPECT_TRUE(arena().on_item_drop()); });
  ASSERT_EQ(count_op(wagering, kArenaOpWagerItem), 1);
  EXPECT_EQ(wagering[0].value, 3);
  // The list was empty after the refused drop, so this one sound belongs to the accepted drop.
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));

  mouse_cursor::select(2, 4, 0, 0);
  EXPECT_FALSE(arena().on_item_drop()) << "an empty bag slot";
}

TEST(ArenaTypedAmount, LeadingDigitsOnly) {
  // Reading stops at the first character that is not a digit, and a leading space counts as one,
  // so " 7" gives 0 where strtol would give 7. A number too large for 32 bits is held at
  // INT32_MAX.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"1500", 1500}, {"12abc", 12}, {"abc", 0}, {"", 0}, {" 7", 0}, {"99999999999", INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(leading_amount(c.text), c.value) << c.text;
}

}  // namespace
