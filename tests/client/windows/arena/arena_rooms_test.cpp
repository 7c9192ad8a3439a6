// The arena window's set-up pane and duel room in the running game screen:
// clicked as a player clicks, what they draw read back from the recording
// text, what they send read back at the scripted server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_duel_room.h"
#include "client/windows/arena/arena_setup_layout.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "tests/client/windows/arena/arena_test_messages.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

using arena_test::arena_commands;
using arena_test::count_op;
using arena_test::room_bytes;
using arena_test::SentArena;

// Fills the first slots with accepted members and leaves the rest as empty_arena_room made them.
// The occupied count must not exceed the four member slots, since the loop does not check it.
ArenaRoomRecord room_of(int phase, int mode, int own_slot, int occupied) {
  ArenaRoomRecord room = empty_arena_room();
  room.phase = static_cast<std::uint8_t>(phase);
  room.mode = static_cast<std::uint8_t>(mode);
  room.own_slot = static_cast<std::uint8_t>(own_slot);
  room.slot_count = mode == 1 ? 4 : 2;
  room.arena = 2;
  room.rounds_to_win = 3;
  for (int i = 0; i < occupied; ++i) {
    ArenaMemberRecord& m = room.members[i];
    m.occupied = 1;
    m.accepted = 1;
    // In a 2 VS 2, slots 0 and 1 are team 0 and slots 2 and 3 team 1. In a 1 VS 1, slot 0 faces
    // slot 1. Tests that need another line-up overwrite the team byte afterwards.
    m.team = static_cast<std::uint8_t>(mode == 1 ? (i >= 2 ? 1 : 0) : (i == 0 ? 0 : 1));
    std::snprintf(m.name, sizeof m.name, "Fighter%d", i);
    // An empty wager slot is -1 in these tests. A fresh room holds 0 there, so without this line
    // the members would not have the empty wagers that the ready and wager tests start from.
    for (ArenaWagerItem& w : m.wagered_items) w.item_id = -1;
  }
  return room;
}

// Looks through both lists of the event log for a line that matches the whole text, so a message
// with one different character counts as missing.
bool logged(const std::string& text) {
  const EventMessageLog& log = EventMessageLog::instance();
  for (const auto* list : {&log.first(), &log.second()}) {
    for (const auto& line : list->lines) {
      if (line.text == text) return true;
    }
  }
  return false;
}

// The arena records and the event log are shared by the whole process, so the fixture resets the
// records on both sides of a test and clears the log before it. The tests then follow one pattern:
// dispatch a record, run a frame, click, and look at the drawn texts or the sent commands.
class ArenaPanes : public qm::test::NpcWindowFixture {
 protected:
  ArenaPanes() {
    reset_arena_records();
    EventMessageLog::instance().clear();
  }
  ~ArenaPanes() override {
    // A test may end while a gold or name field still has the input, so it is ended here, before
    // the base fixture is torn down.
    text_input_manager::end_input();
    reset_arena_records();
  }

  DialogBox_PvpArena& arena() { return window<DialogBox_PvpArena>(DialogBox_PvpArena::kId); }
  // Hands the bytes to the game's own notification dispatch, so a record passes through the real
  // handling instead of being placed in the arena state.
  void dispatch(const std::vector<std::uint8_t>& bytes) {
    game.notify_dispatch(qm::shared::net::kMsgNotify, bytes.data(), bytes.size());
  }
  // Runs a frame with the pointer parked at (790, 5). Records dispatched before it show up in the
  // recorded texts only after such a frame.
  void frame() { hover(790, 5); }
  // Runs the action and returns the arena commands among what was sent meanwhile. The expected
  // number is handed on to sent_by. Tests that expect no command pass 0 and still count the
  // operation afterwards.
  std::vector<SentArena> during(std::size_t expected, const std::function<void()>& act) {
    return arena_commands(sent_by(expected, act));
  }
  void open_window() {
    // Opening the window sends a message of its own. It is taken up here so that it doesn't turn
    // up among the commands of a test's first click.
    during(1, [&] { dialogs().enable_dialog(DialogBox_PvpArena::kId, 0, 0, 0, nullptr); });
    frame();
  }
  void show_room(const ArenaRoomRecord& room) {
    // Some clicks close the window, so a test can show a second room without having to open the
    // window again itself.
    if (!window_open(DialogBox_PvpArena::kId)) open_window();
    dispatch(room_bytes(room));
    frame();
  }
  // Takes offsets from the window's corner. Positions from layout() are screen positions, so the
  // tests subtract the window's origin before they pass them here.
  void tap_in(int dx, int dy) { tap(arena().x + dx, arena().y + dy); }
  SetupPaneLayout layout() { return setup_pane_layout(arena().x, arena().y); }
  // Dispatches a list of live duels and then moves the clock on, so the list is age_ms old when
  // the next frame looks at it. Moving the clock before the dispatch would leave the list fresh.
  void live_duels(int count, std::uint8_t spectatable, std::int64_t age_ms) {
    ArenaLiveDuelsRecord live{};
    live.count = static_cast<std::uint8_t>(count);
    live.arenas_in_use = 1;
    // All entries get names, not just the first count of them, so a pane that ignored the count
    // would draw too many rows and be caught.
    for (std::size_t i = 0; i < kArenaLiveDuelEntries; ++i) {
      ArenaLiveDuelEntry& e = live.entries[i];
      e.arena = 1;
      e.spectatable = spectatable;
      e.seconds_left = 65;
      e.fighter_teams[1] = 1;
      std::snprintf(e.fighter_names[0], kArenaNameBytes, "Ysolde%zu", i);
      std::snprintf(e.fighter_names[1], kArenaNameBytes, "Corvin");
    }
    std::vector<std::uint8_t> bytes(kArenaLiveDuelsRecordSize);
    live.message_id = kArenaNotifyId;
    live.sub_code = kArenaLiveDuelsCode;
    write_arena_live_duels(live, bytes.data());
    dispatch(bytes);
    now += age_ms;
  }
  int drawn_count(const std::string& prefix) {
    int n = 0;
    // rfind from position 0 matches at the start of the text or not at all. Draws whose colour has
    // no red are left out, so a black copy of a line is not counted as another row.
    for (const auto& d : texts.draws) n += d.text.rfind(prefix, 0) == 0 && d.colour.r != 0 ? 1 : 0;
    return n;
  }
};

TEST(ArenaSetupLayout, TheWagerNoteHeightMovesEverythingBelowIt) {
  const struct {
    int note;
    // The note height counts between 13 and 39: 0 gives the same layout as 13, and 80 the same as
    // 39. The spectators line is at 165 plus that height, so 26 gives 191, and the others follow
    // at fixed distances of 16, 44, 78 and 88. The tallest note leaves room for two live rows
    // instead of three.
    int spectators, search, invite, live_caption, first_row, rows;
  } cases[] = {
      {39, 204, 220, 248, 282, 292, 2},
      {80, 204, 220, 248, 282, 292, 2},
      {13, 178, 194, 222, 256, 266, 3},
      {0, 178, 194, 222, 256, 266, 3},
      {26, 191, 207, 235, 269, 279, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const SetupPaneLayout l = setup_pane_layout(0, 0, c.note);
    EXPECT_EQ(l.spectators_y, c.spectators);
    EXPECT_EQ(l.search_top, c.search);
    EXPECT_EQ(l.invite_top, c.invite);
    EXPECT_EQ(l.live_caption_y, c.live_caption);
    EXPECT_EQ(l.first_live_row, c.first_row);
    EXPECT_EQ(l.visible_live_rows, c.rows);
  }
  // The window's corner is added to each position: 204 + 50 = 254 for the spectators line, and the
  // column moves from 433 to 533.
  const SetupPaneLayout moved = setup_pane_layout(100, 50, 39);
  EXPECT_EQ(moved.spectators_y, 254);
  EXPECT_EQ(moved.column_left, 533);
  EXPECT_EQ(moved.card_tops[2], 236);
}

TEST(ArenaSetupClock, MinutesAndPaddedSeconds) {
  const struct {
    // Seconds are padded to two digits and minutes are not: 65 is one minute and five seconds,
    // "1:05". Negative times show as "0:00".
    int seconds;
    const char* shown;
  } cases[] = {{65, "1:05"}, {0, "0:00"}, {-4, "0:00"}, {600, "10:00"}, {59, "0:59"}};
  for (const auto& c : cases) EXPECT_EQ(format_minutes_seconds(c.seconds), c.shown) << c.seconds;
}

TEST_F(ArenaPanes, TwoVsTwoLiftsOneRoundToThreeAndRefusesOneRound) {
  open_window();
  const SetupPaneLayout l = layout();
  const int rounds_centre = l.rounds_top + 9 - arena().y;
  const int col = l.column_left - arena().x;
  // The round boxes are 49 pixels apart and 22 reaches into a box, so col + 22 hits "1" and col +
  // 2 * 49 + 22 hits "5". One round has to be chosen first, because a new window starts with three
  // and the lift would not show.
  tap_in(col + 22, rounds_centre);  // box "1"
  ASSERT_EQ(arena().rounds_to_win, 1);
  tap_in(col + 71 + 30, l.mode_top + 12 - arena().y);
  EXPECT_EQ(arena().mode, 1);
  EXPECT_EQ(arena().rounds_to_win, 3) << "2 VS 2 lifts one round to three";
  // The same box that worked in 1 VS 1 is refused now: the rounds stay at three and the player
  // gets a line in the event log.
  tap_in(col + 22, rounds_centre);
  EXPECT_EQ(arena().rounds_to_win, 3);
  EXPECT_TRUE(logged("(PvP) 1 round is 1v1 only."));
  tap_in(col + 2 * 49 + 22, rounds_centre);
  EXPECT_EQ(arena().rounds_to_win, 5);
  tap_in(col + 10, l.mode_top + 12 - arena().y);
  EXPECT_EQ(arena().mode, 0);
  EXPECT_EQ(arena().rounds_to_win, 5) << "back to 1 VS 1 keeps the rounds";
}

TEST_F(ArenaPanes, CardsAndSpectatorsChangeTheTermsFindOpponentSends) {
  open_window();
  const SetupPaneLayout l = layout();
  tap_in(60, l.card_tops[0] + 20 - arena().y);
  EXPECT_EQ(arena().selected_arena, 0);
  EXPECT_EQ(sounds().back(), (std::pair<int, int>{2, 14}));
  // Spectators are allowed in a new window, so one click on the box turns them off.
  tap_in(l.column_left - arena().x + 6, l.spectators_y - arena().y);
  EXPECT_FALSE(arena().allow_spectators);
  // With card 0, three rounds and no spectators the command's value is 0x01 + 0x0300 + 0x10000 =
  // 0x00010301. The mode travels separately, in the command's arg.
  const auto sent = during(1, [&] { tap_in(l.column_left - arena().x + 70, l.search_top + 11 - arena().y); });
  ASSERT_EQ(count_op(sent, kArenaOpFindOpponent), 1);
  EXPECT_EQ(sent[0].arg, 0);
  EXPECT_EQ(static_cast<std::uint32_t>(sent[0].value), arena_duel_terms(0, 3, false));
  EXPECT_FALSE(window_open(DialogBox_PvpArena::kId)) << "searching closes the window";
}

TEST_F(ArenaPanes, WhileSearchingTheButtonCancelsAndInviteIsOff) {
  open_window();
  // The state is set directly and not through a queue record, so the frame below is what makes the
  // button change its caption.
  arena_state().queue.queue_state = kArenaQueueSearching;
  texts.clear();
  frame();
  EXPECT_NE(texts.last("CANCEL SEARCH"), nullptr);
  const SetupPaneLayout l = layout();
  const int col = l.column_left - arena().x + 70;
  const auto invite = during(0, [&] { tap_in(col, l.invite_top + 11 - arena().y); });
  EXPECT_EQ(count_op(invite, kArenaOpOpenRoom), 0) << "Invite is disabled while searching";
  const auto cancel = during(1, [&] { tap_in(col, l.search_top + 11 - arena().y); });
  ASSERT_EQ(count_op(cancel, kArenaOpCancelSearch), 1);
  // The test dispatches no queue record after the click, so the window itself has set the state
  // back to idle. That is also what makes Invite work again below.
  EXPECT_EQ(arena_state().queue.queue_state, kArenaQueueIdle);
  EXPECT_TRUE(window_open(DialogBox_PvpArena::kId)) << "cancelling keeps the window";
  const auto opened = during(1, [&] { tap_in(col, l.invite_top + 11 - arena().y); });
  ASSERT_EQ(count_op(opened, kArenaOpOpenRoom), 1);
  // Nothing was changed in this window, so these are its starting terms: card 2, three rounds,
  // spectators allowed, or 0x00000303.
  EXPECT_EQ(static_cast<std::uint32_t>(opened[0].value), arena_duel_terms(2, 3, true));
  EXPECT_TRUE(window_open(DialogBox_PvpArena::kId));
}

TEST_F(ArenaPanes, LiveRowsWatchOrRefuseAndCountOnlyWhileFresh) {
  open_window();
  const struct {
    int count;
    std::uint8_t spectatable;
    std::int64_t age_ms;
    int rows_drawn;
    int watch_ops;
    bool refused;
  } cases[] = {
      {5, 1, 0, 0, 1, false},
      {1, 0, 500, 1, 0, true},
      {2, 1, 10000, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Watching a duel closes the window, so the case after it has to open it again. The log is
    // cleared as well, or an earlier refusal would count for a later case.
    if (!window_open(DialogBox_PvpArena::kId)) open_window();
    EventMessageLog::instance().clear();
    live_duels(c.count, c.spectatable, c.age_ms);
    // Narrow enough letters that both lines fit their boxes whole.
    texts.truetype_char_width = 4;
    texts.clear();
    frame();
    // The width goes back to 6 after the frame is drawn, so the setting does not leak into the
    // next round of the loop.
    texts.truetype_char_width = 6;
    const SetupPaneLayout l = layout();
    const int expected_rows = c.count == 5 ? l.visible_live_rows : c.rows_drawn;
    EXPECT_EQ(drawn_count("Ysolde"), expected_rows);
    EXPECT_LE(drawn_count("Ysolde"), 3);
    if (c.age_ms < 10000) {
      EXPECT_NE(texts.last("Colosseum \xC2\xB7 0-0 \xC2\xB7 1:05"), nullptr);
    }
    const auto sent = during(static_cast<std::size_t>(c.watch_ops),
                             [&] { tap_in(l.column_left - arena().x + 50, l.first_live_row + 10 - arena().y); });
    EXPECT_EQ(count_op(sent, kArenaOpWatchDuel), c.watch_ops);
    if (c.watch_ops == 1) {
      // The entry is in row 0 but its arena byte is 1, so this tells the arena apart from the
      // row's index.
      EXPECT_EQ(sent[0].value, 1) << "the entry's arena byte";
      EXPECT_FALSE(window_open(DialogBox_PvpArena::kId));
    }
    EXPECT_EQ(logged("(PvP) That duel can't be watched."), c.refused);
  }
}

TEST_F(ArenaPanes, LiveRowLinesStayInTheirBoxesLeftOfTheEye) {
  open_window();
  live_duels(2, 1, 0);
  // 6 pixels a byte: "Ysolde0  vs  Corvin" (114) and the arena line (144)
  // are both wider than their 102-pixel boxes.
  texts.clear();
  frame();
  const SetupPaneLayout l = layout();
  // Both lines of a row start at this x, which is how the loop below picks them out of everything
  // the frame drew.
  const int box_left = arena().x + 439;
  const int eye_left = arena().x + 549 - 6;
  int lines = 0;
  for (const qm::test::RecordedText& t : texts.texts()) {
    if (t.x != box_left) continue;
    ++lines;
    // The width is counted in bytes, as the recording text measures it, so the two-byte middle dot
    // takes 12 pixels. A box of 102 pixels holds 17 bytes, dots of the ellipsis included.
    const int width = texts.truetype_char_width * static_cast<int>(t.text.size());
    EXPECT_EQ(t.w, 102) << t.text;
    EXPECT_LE(t.x + width, t.x + t.w) << t.text << " runs out of its box";
    EXPECT_LT(t.x + width, eye_left) << t.text << " runs under the eye";
    EXPECT_TRUE(t.text.size() >= 3 && t.text.compare(t.text.size() - 3, 3, "...") == 0) << t.text;
  }
  // Without this count the loop would pass even if no text started at the box's left edge.
  EXPECT_EQ(lines, 2 * std::min(2, l.visible_live_rows)) << "two lines a row";
  EXPECT_NE(texts.last("Ysolde0  vs  C..."), nullptr);
  EXPECT_NE(texts.last("Colosseum \xC2\xB7 0..."), nullptr);
}

TEST(ArenaDuelRoomRules, ColumnsFollowTeamBytesAndEmptySlotsTheirPlace) {
  // The one member sits in slot 0. Slot 1 is empty, has no team of its own to go by, and still
  // belongs in the second column.
  ArenaRoomRecord one = room_of(kArenaPhaseForming, 0, 0, 1);
  DuelColumns c = duel_room_columns(one);
  EXPECT_EQ(c.slots[0], (std::vector<int>{0}));
  EXPECT_EQ(c.slots[1], (std::vector<int>{1}));

  ArenaRoomRecord two = room_of(kArenaPhaseForming, 1, 0, 2);
  two.members[1].team = 1;  // occupied slot 1 fights for B
  c = duel_room_columns(two);
  EXPECT_EQ(c.slots[0], (std::vector<int>{0}));
  // The occupied slot 1 follows its team byte into the second column, while the empty slots 2 and
  // 3 stay where their number puts them. The columns can therefore be uneven, here one against
  // three.
  EXPECT_EQ(c.slots[1], (std::vector<int>{1, 2, 3}));

  const struct {
    int mode;
    int height, row, step, name_right, slot, vs;
  } layouts[] = {{0, 330, 112, 118, 230, 24, 191}, {1, 372, 74, 80, 148, 22, 212}};
  // In both modes a row's step is its height plus 6: 112 and 118, 74 and 80. The click positions
  // in the tests below rest on these pane heights, with the buttons 36 pixels above the bottom.
  for (const auto& l : layouts) {
    const DuelRoomLayout d = duel_room_layout(l.mode);
    EXPECT_EQ(d.pane_height, l.height);
    EXPECT_EQ(d.row_height, l.row);
    EXPECT_EQ(d.row_step, l.step);
    EXPECT_EQ(d.name_box_right, l.name_right);
    EXPECT_EQ(d.wager_slot_size, l.slot);
    EXPECT_EQ(d.vs_top, l.vs);
  }
  EXPECT_FLOAT_EQ(duel_room_layout(1).portrait_radius, 19.98f);
  EXPECT_FLOAT_EQ(duel_room_layout(0).portrait_radius, 20.0f);
}

// A 1 VS 1 has two slots, so the sum is 100 + 50 and two items. What members 2 and 3 hold must not
// count, even though the record has room for them.
TEST(ArenaDuelRoomRules, PrizePoolCountsOnlyTheRoomsSlots) {
  ArenaRoomRecord room = room_of(kArenaPhaseWagering, 0, 0, 2);
  room.members[0].wagered_gold = 100;
  room.members[1].wagered_gold = 50;
  room.members[1].wagered_item_count = 2;
  room.members[2].wagered_gold = 999;  // past the slot count
  room.members[3].wagered_item_count = 3;
  const DuelPrizePool pool = duel_prize_pool(room);
  EXPECT_EQ(pool.gold, 150);
  EXPECT_EQ(pool.items, 2);
}

TEST(ArenaDuelRoomRules, OwnStates) {
  ArenaRoomRecord room = room_of(kArenaPhaseForming, 1, 2, 3);
  // The player's own accepted byte decides whether he is invited. The tests below change that byte
  // and own_slot and leave the rest of the room alone.
  room.members[2].accepted = 0;
  EXPECT_FALSE(duel_owner(room));
  EXPECT_TRUE(duel_invited(room));
  room.members[2].accepted = 1;
  EXPECT_FALSE(duel_invited(room));
  // Without a slot there is no own member to look up, so both questions have to answer no before
  // the members are indexed.
  room.own_slot = kArenaNoSlot;
  EXPECT_FALSE(duel_invited(room));
  EXPECT_FALSE(duel_wager_present(room)) << "no slot, no wager";
  room.own_slot = 0;
  EXPECT_FALSE(duel_wager_present(room));
  // The item goes into the last of the three wager slots, so a check that looked at the first one
  // alone would fail.
  room.members[0].wagered_items[2].item_id = 5;
  EXPECT_TRUE(duel_wager_present(room));
  // The item is taken out again first, so that the single gold piece has to be enough by itself.
  room.members[0].wagered_items[2].item_id = -1;
  room.members[0].wagered_gold = 1;
  EXPECT_TRUE(duel_wager_present(room));
}

TEST_F(ArenaPanes, TheRoomDrawsItsMembersInTheirColumnsAndThePrizePool) {
  ArenaRoomRecord room = room_of(kArenaPhaseWagering, 1, 0, 2);
  // room_of puts slot 1 on the first team in a 2 VS 2. Moving it to the second makes the drawing
  // follow the team byte and not the slot's number.
  room.members[1].team = 1;
  room.members[0].wagered_gold = 300;
  room.members[1].wagered_gold = 20;
  room.members[1].wagered_item_count = 1;
  room.members[1].wagered_items[0].item_id = 1;
  show_room(room);
  ASSERT_EQ(arena().state(), ArenaWindowState::DuelRoom);
  // Letters narrow enough for the 2 VS 2 name boxes (89 pixels) to hold the
  // own name whole.
  texts.truetype_char_width = 5;
  texts.clear();
  frame();
  const qm::test::RecordedText* own = texts.last("Fighter0  (you)");
  ASSERT_NE(own, nullptr);
  EXPECT_LT(own->x, arena().x + 308) << "team A";
  const qm::test::RecordedText* other = texts.last("Fighter1");
  ASSERT_NE(other, nullptr);
  EXPECT_GT(other->x, arena().x + 308) << "an occupied slot 1 of team B is drawn in B";
  EXPECT_NE(texts.last("Prize pool: 320 Gold \xC2\xB7 1 Items"), nullptr);
  EXPECT_NE(texts.last("WAITING FOR PLAYER..."), nullptr) << "the owner invites only while the room forms";
}

TEST_F(ArenaPanes, ReadyWithoutAWagerIsRefusedLocally) {
  show_room(room_of(kArenaPhaseWagering, 0, 0, 2));
  // The buttons of the 1 VS 1 room are in a row 36 pixels above the bottom of its 330-pixel pane.
  const int b = 330 - 36;
  // The refusal happens in the client: the click is answered with a sound and a log line, and no
  // command leaves.
  const auto sent = during(0, [&] { tap_in(316 + 50, b + 12); });
  EXPECT_EQ(count_op(sent, kArenaOpReady), 0);
  EXPECT_TRUE(logged("(PvP) You must wager an item or gold before you can ready up."));
  EXPECT_EQ(sounds().back(), (std::pair<int, int>{2, 14}));

  // A second record with 10 gold in the own slot replaces the first. The same click on the same
  // spot now sends the ready command with arg 1.
  ArenaRoomRecord wagered = room_of(kArenaPhaseWagering, 0, 0, 2);
  wagered.members[0].wagered_gold = 10;
  show_room(wagered);
  const auto ready = during(1, [&] { tap_in(316 + 50, b + 12); });
  ASSERT_EQ(count_op(ready, kArenaOpReady), 1);
  EXPECT_EQ(ready[0].arg, 1);
}

TEST_F(ArenaPanes, TheGoldButtonTwiceSendsTheTypedDigitsOnce) {
  show_room(room_of(kArenaPhaseWagering, 0, 0, 2));
  const int b = 330 - 36;
  // The first click only opens the input for the amount. The second one sends what was typed and
  // closes it.
  const auto first = during(0, [&] { tap_in(12 + 50, b + 12); });
  EXPECT_EQ(count_op(first, kArenaOpWagerGold), 0);
  ASSERT_TRUE(arena().gold_input_active);
  // The letter is dropped while typing, so the amount is 125 and not 12 with the rest cut off.
  type("12x5");
  const auto second = during(1, [&] { tap_in(12 + 50, b + 12); });
  ASSERT_EQ(count_op(second, kArenaOpWagerGold), 1);
  EXPECT_EQ(second[0].value, 125) << "only digits are typed";
  EXPECT_FALSE(arena().gold_input_active);
}

TEST_F(ArenaPanes, ClickingAnotherEmptySlotCommitsThePendingName) {
  // The owner is alone in a room that is still forming, so the first empty slot takes the name
  // input without a click.
  show_room(room_of(kArenaPhaseForming, 1, 0, 1));
  ASSERT_TRUE(arena().invite_input_active);
  ASSERT_EQ(arena().invite_slot, 1);
  type("Grimbold");
  // Slot 2 is team B's first row in a 2 VS 2.
  const auto sent = during(1, [&] { tap_in(308 + 60, 150 + 10); });
  ASSERT_EQ(count_op(sent, kArenaOpInvite), 1);
  EXPECT_EQ(sent[0].arg, 1);
  EXPECT_EQ(sent[0].text, "Grimbold");
  EXPECT_TRUE(arena().invite_input_active);
  EXPECT_EQ(arena().invite_slot, 2);
  type("Wren");
  // This time the row's own button sends the name. It reads "Wren" alone, which shows that the
  // input was emptied when it moved to slot 2.
  const auto button = during(1, [&] { tap_in(308 + 152 + 30, 150 + 37 - 5 + 11); });
  ASSERT_EQ(count_op(button, kArenaOpInvite), 1);
  EXPECT_EQ(button[0].arg, 2);
  EXPECT_EQ(button[0].text, "Wren");
}

TEST_F(ArenaPanes, InvitedPlayersAcceptOrRejectAndOthersExit) {
  // The 2 VS 2 pane is 372 pixels high, so its buttons are 42 pixels lower than in a 1 VS 1.
  const int b = 372 - 36;
  ArenaRoomRecord invited = room_of(kArenaPhaseForming, 1, 2, 3);
  invited.members[2].accepted = 0;
  show_room(invited);
  texts.clear();
  frame();
  EXPECT_NE(texts.last("You have been invited to a duel!"), nullptr);
  const auto accept = during(1, [&] { tap_in(316 + 50, b + 12); });
  ASSERT_EQ(count_op(accept, kArenaOpAnswerInvite), 1);
  EXPECT_EQ(accept[0].arg, 1);
  EXPECT_TRUE(window_open(DialogBox_PvpArena::kId));
  // No new room record has come since the accept, so the player still counts as invited and the
  // reject button is still there to click.
  const auto reject = during(1, [&] { tap_in(436 + 50, b + 12); });
  ASSERT_EQ(count_op(reject, kArenaOpAnswerInvite), 1);
  EXPECT_EQ(reject[0].arg, 0);
  EXPECT_FALSE(window_open(DialogBox_PvpArena::kId));

  // The rejection closed the window, and show_room opens it again. For a player who has accepted,
  // the button at the same place leaves the room instead of rejecting.
  show_room(room_of(kArenaPhaseForming, 1, 1, 3));
  const auto exit = during(1, [&] { tap_in(436 + 50, b + 12); });
  EXPECT_EQ(count_op(exit, kArenaOpLeaveRoom), 1);
  EXPECT_FALSE(window_open(DialogBox_PvpArena::kId));
}

TEST_F(ArenaPanes, TheOwnerSwitchesSpectators) {
  const struct {
    std::uint8_t allowed;
    int arg;
  } cases[] = {{1, 0}, {0, 1}};
  for (const auto& c : cases) {
    ArenaRoomRecord room = room_of(kArenaPhaseForming, 0, 0, 2);
    room.spectators_allowed = c.allowed;
    show_room(room);
    // The command asks for the opposite of what the room record says, so a room that allows
    // spectators sends 0 and one that doesn't sends 1.
    const auto sent = during(1, [&] { tap_in(174 + 40, 81 + 6); });
    ASSERT_EQ(count_op(sent, kArenaOpSetSpectators), 1);
    EXPECT_EQ(sent[0].arg, c.arg);
  }
  // The same room seen from slot 1: the click lands on the same spot but must send nothing.
  ArenaRoomRecord guest = room_of(kArenaPhaseForming, 0, 1, 2);
  show_room(guest);
  const auto none = during(0, [&] { tap_in(174 + 40, 81 + 6); });
  EXPECT_EQ(count_op(none, kArenaOpSetSpectators), 0) << "only the owner";
}

}  // namespace
