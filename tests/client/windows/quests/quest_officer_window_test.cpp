// The quest officer window in the running game screen: the board, offer and
// claim arrive as quest talk notices, the player's taps and wheel drive it,
// and its answers reach the scripted server.
#include "client/windows/quests/dialog_box_quest_officer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/quests/quest_officer_records.h"
#include "client/world/notify/quest_notices.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/message_builder.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

// Feeds quest talk notices into the running game and checks what the officer's window makes of
// them. The notice's kind steers it: 1000 and up starts a board, 2000 and up adds an entry, 3000
// and up opens a claim, and small numbers bring a single offer. The records behind the window live
// in on_game, so tests look there as well as at the window and the messages sent. A header must
// come before its entries, because the board waits for the number it announces.
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr int kId = DialogBox_QuestOfficer::kId;

// Filled by position in braces, in the order the values are written to the message; whatever is
// left out stays 0 or empty.
struct Talk {
  std::int16_t kind = 0, b = 0, c = 0, m = 0, d = 0, n = 0, e = 0, f = 0, g = 0;
  std::string map{};
};

class QuestOfficerWindow : public qm::test::NpcWindowFixture {
 protected:
  DialogBox_QuestOfficer& officer() { return window<DialogBox_QuestOfficer>(kId); }
  bool open() { return window_open(kId); }
  // The 16-bit values lie two bytes apart from offset 6 to 22, followed by the two texts at 24 and
  // 66. The notice is handled within the call, so its effect can be checked straight afterwards.
  void talk(const Talk& t) {
    MessageBuilder m(kNotify, quest_notices::kQuestOffer);
    m.i16(6, t.kind).i16(8, t.b).i16(10, t.c).i16(12, t.m).i16(14, t.d).i16(16, t.n);
    m.i16(18, t.e).i16(20, t.f).i16(22, t.g).text(24, "", 41).text(66, t.map, 20);
    ASSERT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size()));
  }
  // A board of `entries` quests at level 2 with key 7; entry i hunts i + 1.
  void board(int entries, int timer = 0, int flags = 0) {
    // The kind carries the key on top of 1000, so 1007 means key 7. With 0 entries no further
    // notice is needed and the board opens on this one.
    talk({static_cast<std::int16_t>(1007), 2, 3, 10, static_cast<std::int16_t>(entries),
          static_cast<std::int16_t>(timer)});
    for (int i = 0; i < entries; ++i) {
      talk({static_cast<std::int16_t>(2000 + i), static_cast<std::int16_t>(flags), 0, 0, 1,
            static_cast<std::int16_t>(i + 1), 5});
    }
  }
  void frame() { hover(0, 0); }
  // The pane's corner-relative tap.
  void tap_in(int dx, int dy) { tap(officer().x + dx, officer().y + dy); }
  // The mouse has to lie over the list and the frame has to be drawn before scroll_top shows the
  // notch.
  int wheel_over_list(int notch) {
    input()->begin_frame();
    input()->feed_mouse_position(officer().x + 200, officer().y + 100);
    input()->feed_wheel(notch);
    dialogs().draw_all();
    return officer().scroll_top;
  }
  static std::vector<Bytes> commands_of(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == 0x0FA314DC) out.push_back(m);
    }
    return out;
  }
  // The values are four bytes wide from offset 11, so numbers 0, 1 and 2 are read at 11, 15 and
  // 19. The message must be long enough for the one asked for.
  static std::int32_t value(const Bytes& m, int n) {
    return static_cast<std::int32_t>(u32_at(m, 11 + 4 * static_cast<std::size_t>(n)));
  }
  QuestOfficerOffer& offer() { return on_game->quest_officer_offer; }
};

TEST_F(QuestOfficerWindow, BoardOpensWhenItsEntriesAreIn) {
  board(0);
  EXPECT_TRUE(open()) << "no entries: at once";
  EXPECT_EQ(officer().mode, 2);
  officer().close();
  // Announces three entries, so the first two leave the window closed and the third opens it.
  talk({1001, 0, 0, 0, 3});
  talk({2000});
  talk({2001});
  EXPECT_FALSE(open());
  talk({2002});
  EXPECT_TRUE(open()) << "with the third entry";
  EXPECT_EQ(officer().x, (800 - 520) / 2);
  EXPECT_EQ(officer().y, (600 - 440) / 2 - 20);
}

TEST_F(QuestOfficerWindow, WheelScrollsOnlyALongList) {
  // Eight rows fit, so twelve entries can scroll to 12 - 8 = 4 and nine to 1. Six notches are more
  // than any case needs, which checks that the list stops at both ends.
  struct Case {
    int entries, last;
  } cases[] = {{12, 4}, {8, 0}, {9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    board(c.entries);
    ASSERT_TRUE(open());
    for (int i = 0; i < 6; ++i) wheel_over_list(-1);
    EXPECT_EQ(officer().scroll_top, c.last);
    for (int i = 0; i < 6; ++i) wheel_over_list(1);
    EXPECT_EQ(officer().scroll_top, 0);
    officer().close();
  }
}

TEST_F(QuestOfficerWindow, TimerCountsFromTheHeadersArrivalAndStopsAtZero) {
  now = 1'000'000;
  board(1, 90);
  // Of the 90 seconds 30.5 have passed, and the half second does not yet count: 60 are left. The
  // later 200 seconds go far beyond the end, where the timer must hold at zero and not turn
  // negative.
  now += 30'500;
  frame();
  EXPECT_EQ(officer().timer_left(static_cast<std::uint32_t>(now)), 60);
  texts.clear();
  frame();
  EXPECT_NE(texts.last("Next Level Timer: 01:00"), nullptr);
  now += 200'000;
  texts.clear();
  frame();
  EXPECT_NE(texts.last("Next Level Timer: 00:00"), nullptr);
}

TEST_F(QuestOfficerWindow, RowClicksTakeTheRowTheyHighlight) {
  board(3);
  frame();
  // Rows start 62 px below the pane without a timer and are 24 px high.
  struct Case {
    // Row and offset are tied by (dy - 62) / 24, rounded down: 85 gives 23 / 24 = 0 and 87 gives
    // 25 / 24 = 1. The pairs sit close to both sides of each border.
    int dy;
    int selected;
  } cases[] = {{63, 0}, {85, 0}, {87, 1}, {109, 1}, {111, 2}, {133, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    // Cleared before the tap so that a selection left from the previous case cannot pass for a
    // hit.
    officer().selected = -1;
    tap_in(300, c.dy);
    EXPECT_EQ(officer().selected, c.selected);
  }
  officer().close();
  board(3, 60);
  frame();
  tap_in(300, 79);
  EXPECT_EQ(officer().selected, 0) << "the timer line moves the rows 16 px down";
  tap_in(300, 103);
  EXPECT_EQ(officer().selected, 1);
}

TEST_F(QuestOfficerWindow, AcceptOnTheBoardSendsTheSelectionAndMarksItTaken) {
  board(3);
  frame();
  tap_in(300, 62 + 24 + 10);
  ASSERT_EQ(officer().selected, 1);
  frame();
  const auto sent = commands_of(sent_by(1, [&] { tap_in(235 + 60, 406 + 12); }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 2708);
  // The first value is the key from the board's header, 1007 - 1000.
  EXPECT_EQ(value(sent[0], 0), 7);
  EXPECT_EQ(value(sent[0], 1), 2);
  EXPECT_EQ(value(sent[0], 2), 1);
  EXPECT_EQ(on_game->quest_officer_board.entries[1].accepted, 1);
  frame();
  // The same spot is tapped again after a new frame; the accepted mark must keep a second command
  // from going out.
  EXPECT_TRUE(commands_of(sent_by(0, [&] { tap_in(235 + 60, 406 + 12); })).empty())
      << "a taken quest has no accept button";
}

TEST_F(QuestOfficerWindow, OfferAnswersAndAlwaysClearsPending) {
  // The first button accepts and sends a command, the second declines and sends nothing. Both have
  // to clear pending and close the window.
  struct Case {
    int dx;
    bool sends;
  } cases[] = {{70 + 60, true}, {220 + 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    talk({1, 1, 0, 9, 1, 4});
    ASSERT_TRUE(open());
    ASSERT_EQ(officer().mode, 1);
    EXPECT_EQ(offer().pending, 1);
    frame();
    const auto sent = commands_of(sent_by(c.sends ? 1 : 0, [&] { tap_in(c.dx, 243 + 12); }));
    EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(u16_at(sent[0], 4), 2594);
    }
    EXPECT_EQ(offer().pending, 0);
    EXPECT_FALSE(open());
  }
}

TEST_F(QuestOfficerWindow, OfferDuringTheBoardKeepsTheBoard) {
  board(2);
  // The offer is recorded but must not take over a window that is showing the board.
  talk({7, 1, 0, 9, 1, 4});
  EXPECT_EQ(officer().mode, 2);
  EXPECT_EQ(offer().pending, 1) << "kept for later";
}

TEST_F(QuestOfficerWindow, ClaimSendsChoiceAndQuestNumberAndFreesTheSlot) {
  // Slot 3 is named by the notice and freed although it is not completed. For 40 and -1 the choice
  // falls back to 5, the lowest slot in use that is completed.
  struct Case {
    std::int16_t slot;
    int freed;
  } cases[] = {{3, 3}, {40, 5}, {-1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // A claim frees a slot, so all of them are set up anew for each case.
    for (QuestSlot& s : on_game->quest_slots) s = QuestSlot{};
    for (int i : {3, 5, 8}) on_game->quest_slots[static_cast<std::size_t>(i)].in_use = 1;
    on_game->quest_slots[5].completed = 1;
    on_game->quest_slots[8].completed = 1;
    talk({3004, 6, 100, 20, 0, 0, 4, c.slot, 77});
    ASSERT_EQ(officer().mode, 3);
    frame();
    tap_in(20 + 100, 112 + 46 + 20);
    EXPECT_EQ(officer().claim_choice, 1);
    // The audio manager is shared and keeps its requests, so older ones are dropped to make sure
    // the sound found below comes from this claim.
    AudioManager::instance().clear_sound_requests();
    frame();
    const auto sent = commands_of(sent_by(1, [&] { tap_in(145 + 60, 260 + 12); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u16_at(sent[0], 4), 2709);
    EXPECT_EQ(value(sent[0], 0), 77);
    EXPECT_EQ(value(sent[0], 1), 6);
    EXPECT_EQ(value(sent[0], 2), 41);
    EXPECT_EQ(on_game->quest_slots[static_cast<std::size_t>(c.freed)].in_use, 0);
    // Three slots were in use and one was freed; the test never sets the count itself, so the
    // claim has to bring it up to date.
    EXPECT_EQ(on_game->quest_count, 2);
    EXPECT_EQ(offer().pending, 0);
    EXPECT_FALSE(open());
    bool claim_sound = false;
    for (const auto& r : AudioManager::instance().sound_requests()) {
      claim_sound = claim_sound || (r.category == 2 && r.sound_id == 23 && r.distance == 0);
    }
    EXPECT_TRUE(claim_sound);
  }
}

TEST_F(QuestOfficerWindow, ClaimButtonWaitsForAChoice) {
  // No reward is tapped before the button, so nothing may be sent and the window has to stay open
  // for the choice.
  talk({3001, 1, 0, 0, 0, 0, 0, 2, 5});
  frame();
  EXPECT_TRUE(commands_of(sent_by(0, [&] { tap_in(145 + 60, 260 + 12); })).empty());
  EXPECT_TRUE(open());
}

}  // namespace
