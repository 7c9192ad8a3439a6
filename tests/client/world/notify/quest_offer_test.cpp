// The quest offer by its mode: the pets officer, the quest officer's offer
// and details, quest chains and the NPC talk lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/quests/dialog_box_quest_officer.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/world/notify/quest_notices.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;

// Sends quest offers and checks how the mode field routes them: to the pets officer, the quest
// officer, a board filled over several messages, or the NPC talk window. One builder serves every
// mode, and the same offsets mean different things in different modes, so a test sets just the
// fields it cares about and keeps the defaults for the rest. The board is the one case that
// depends on order: a header first, then its entries, and the window opens once the last has
// arrived.
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kOffer = quest_notices::kQuestOffer;
constexpr int kPetsOfficer = 73;
constexpr std::int16_t kWolf = 12;

// The defaults describe a hunt for 4 wolves at no fixed place; the map "NONE" stands for anywhere.
// With b at 0, modes 1 and 7 go to the talk window.
struct OfferFields {
  std::int16_t mode = 0;
  std::int16_t b = 0;
  std::int16_t target = kWolf;
  std::int16_t count = 4;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t range = 0;
  std::int16_t contribution = 9;
  std::string map = "NONE";
};

// The value 33 at offset 10 and the title are the same in each message. The title field ends at
// byte 64 and the map starts at 66.
MessageBuilder offer(const OfferFields& f) {
  MessageBuilder m(kNotify, kOffer);
  m.i16(6, f.mode).i16(8, f.b).i16(10, 33).i16(12, f.contribution).i16(14, f.target);
  m.i16(16, f.count).i16(18, f.x).i16(20, f.y).i16(22, f.range);
  m.text(24, "Wolf Hunt", 41).text(66, f.map, 20);
  return m;
}

class QuestOfferTest : public qm::test::GameScreenNoticeTest {
 protected:
  QuestOfferTest() {
    game.npc_types[kWolf] = {5, "Wolf", 1, 0, 0};
    talk_window().first_line = 40;
  }
  void send(const OfferFields& f) { notify_quest_offer(game, kOffer, reader(offer(f))); }
  DialogBox_NpcTalk& talk_window() { return window<DialogBox_NpcTalk>(DialogBox_NpcTalk::kId); }
  DialogBox_QuestOfficer& officer() {
    return window<DialogBox_QuestOfficer>(DialogBox_QuestOfficer::kId);
  }
  bool officer_open() { return windows().is_enabled(DialogBox_QuestOfficer::kId); }
  // The talk lines from the window's first line up to the first gap.
  Strings talk() const {
    Strings out;
    // A blank line is still a line; only an unset one ends the list.
    for (std::size_t n = 40; n < screen->npc_talk_lines.size() && screen->npc_talk_lines[n]; ++n) {
      out.push_back(screen->npc_talk_lines[n]->text);
    }
    return out;
  }
};

TEST_F(QuestOfferTest, ModesPickTheirWindow) {
  struct Case {
    std::int16_t mode, b;
    int window;  // 0 none
    int type;
    // From 3000 to 4999 the claim index is the mode less 3000: 3005 gives 5 and 4999 gives 1999.
    // Modes 1 and 7 reach the officer only when b is 1; with 0 or 2 they open the talk window, as
    // 50 does even with 1. Modes 2005 and 2500 open nothing, as no board header came first.
    std::int64_t value;
  } cases[] = {
      {5000, 0, kPetsOfficer, 0, 0},
      {7000, 1, kPetsOfficer, 0, 0},
      {3005, 4, 63, 3, 5},
      {4999, 0, 63, 3, 1999},
      {1, 1, 63, 1, 0},
      {7, 1, 63, 1, 0},
      {1, 0, DialogBox_NpcTalk::kId, 0, 1},
      {7, 2, DialogBox_NpcTalk::kId, 2, 7},
      {50, 1, DialogBox_NpcTalk::kId, 1, 50},
      {-3, 0, DialogBox_NpcTalk::kId, 0, -3},
      {999, 1, DialogBox_NpcTalk::kId, 1, 999},
      {2500, 0, 0, 0, 0},
      {2005, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Closed before each case, so a window left open by the last one cannot pass for this one's.
    for (const int id : {kPetsOfficer, 63, DialogBox_NpcTalk::kId}) windows().disable_dialog(id);
    OfferFields f;
    f.mode = c.mode;
    f.b = c.b;
    send(f);
    for (const int id : {kPetsOfficer, 63, DialogBox_NpcTalk::kId}) {
      // Checks the other windows as well: a case with window 0 expects each of them closed.
      EXPECT_EQ(windows().is_enabled(id), id == c.window) << id;
    }
    if (c.window == 63) {
      EXPECT_EQ(officer().mode, c.type);
      EXPECT_EQ(officer().claim_index, c.value);
    }
    if (c.window == DialogBox_NpcTalk::kId) {
      EXPECT_EQ(talk_window().mode, c.type);
      EXPECT_EQ(talk_window().text_number, c.value + DialogBox_NpcTalk::kTextOffset);
    }
  }
}

TEST_F(QuestOfferTest, OfficerOfferAndClaimFillTheOffer) {
  OfferFields f;
  f.mode = 1;
  f.b = 1;
  f.map = "2ndmiddle";
  f.x = 5;
  f.y = 6;
  f.range = 3;
  send(f);
  // A reference into the screen, so it shows the new values after each later send.
  const QuestOfficerOffer& o = screen->quest_officer_offer;
  EXPECT_EQ(o.pending, 1);
  EXPECT_EQ(o.kind, 1);
  EXPECT_EQ(o.tag, 1);
  EXPECT_EQ(o.gold, 33);
  EXPECT_EQ(o.contribution, 9);
  EXPECT_EQ(o.value_d, kWolf);
  EXPECT_EQ(o.value_n, 4);
  EXPECT_EQ(o.bonus, 5);
  EXPECT_EQ(o.slot, 6);
  EXPECT_EQ(o.claim_key, 3);
  EXPECT_EQ(o.text, "Wolf Hunt");
  EXPECT_EQ(o.map_key, "2ndmiddle");
  EXPECT_EQ(o.npc_name, "Wolf");
  EXPECT_EQ(o.place, "Middleland");
  EXPECT_TRUE(talk().empty());

  f.mode = 7;
  f.map = "NONE";
  send(f);
  EXPECT_EQ(o.kind, 7);
  EXPECT_EQ(o.place, "Anywhere");
  f.map = "nowhere-known";
  send(f);
  EXPECT_EQ(o.place, "nowhere-known") << "a key without a display name shows as the key";

  // Mode 3002 is a claim with index 3002 - 3000 = 2. Its text comes from the target number and no
  // longer from the title, and its place is put together from range, b and the index: 14, 6 and 2.
  f.mode = 3002;
  f.b = 6;
  f.range = 14;
  send(f);
  EXPECT_EQ(o.pending, 1);
  EXPECT_EQ(o.kind, 100);
  EXPECT_EQ(o.tag, 6);
  EXPECT_EQ(o.claim_key, 14);
  EXPECT_EQ(o.slot, 6);
  EXPECT_EQ(o.text, "Item A");
  EXPECT_EQ(o.npc_name, "");
  EXPECT_EQ(o.place, "npc=14 lv=6 qi=2");
  EXPECT_EQ(officer().claim_index, 2);
  // Target 0 names nothing, so the text becomes empty and does not keep the last name.
  f.target = 0;
  send(f);
  EXPECT_EQ(o.text, "");
}

TEST_F(QuestOfferTest, BoardOpensTheOfficerWhenItsLastEntryArrives) {
  OfferFields entry;
  entry.mode = 2001;
  send(entry);
  EXPECT_EQ(screen->quest_officer_board.entries_received, 0) << "no header yet";

  OfferFields header;
  // The board key is the mode less 1000, here 4. The fixed 33 at offset 10 is read as the number
  // done.
  header.mode = 1004;
  header.b = 2;           // level
  header.contribution = 7;  // needed
  header.target = 3;      // entries
  header.count = 90;      // timer seconds
  header.map = "zazuvi";
  send(header);
  const QuestOfficerBoard& board = screen->quest_officer_board;
  EXPECT_EQ(board.valid, 1);
  EXPECT_EQ(board.board_key, 4);
  EXPECT_EQ(board.level, 2);
  EXPECT_EQ(board.done, 33);
  EXPECT_EQ(board.needed, 7);
  EXPECT_EQ(board.entry_count, 3);
  EXPECT_EQ(board.timer_seconds, 90);
  EXPECT_EQ(board.board_title, "zazuvi");
  EXPECT_FALSE(officer_open());

  for (const std::int16_t mode : {2000, 2001, 2002}) {
    // Checked before each send, so the window must stay closed until the third entry is in.
    EXPECT_FALSE(officer_open()) << mode;
    entry.mode = mode;
    // The high byte is the progress, 5, and the low byte 3 sets both the completed and the
    // accepted flag.
    entry.b = 0x0503;
    // Gives the entries 10, 11 and 12 as contribution, so a mixed-up index would show.
    entry.x = static_cast<std::int16_t>(mode - 1990);
    send(entry);
  }
  EXPECT_TRUE(officer_open());
  EXPECT_EQ(officer().mode, 2);
  EXPECT_EQ(board.entries_received, 3);
  // Entry 2 came with mode 2002: the index is the mode less 2000.
  const QuestBoardEntry& e = board.entries[2];
  EXPECT_EQ(e.index, 2);
  EXPECT_EQ(e.target_type, kWolf);
  EXPECT_EQ(e.target_count, 4);
  EXPECT_EQ(e.contribution, 12);
  EXPECT_EQ(e.gold, 33);
  EXPECT_EQ(e.extra, 9);
  EXPECT_EQ(e.completed, 1);
  EXPECT_EQ(e.accepted, 1);
  EXPECT_EQ(e.progress, 5);
  EXPECT_EQ(e.flags, 0x0503);
  EXPECT_EQ(e.map, "NONE");

  // A board of no entries opens at once; a new header forgets the old entries.
  windows().disable_dialog(DialogBox_QuestOfficer::kId);
  header.target = 0;
  send(header);
  EXPECT_TRUE(officer_open());
  EXPECT_EQ(board.entries[2].contribution, 0);
}

TEST_F(QuestOfferTest, BoardHoldsTwentyEntriesWhateverItsHeaderSays) {
  OfferFields header;
  header.mode = 1000;
  header.target = 25;
  send(header);
  // The window waits for this capped count. If it waited for 25 it would never open, since entries
  // past index 19 are dropped.
  EXPECT_EQ(screen->quest_officer_board.entry_count, 20);
  OfferFields entry;
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(officer_open()) << i;
    entry.mode = static_cast<std::int16_t>(2000 + i);
    send(entry);
  }
  EXPECT_TRUE(officer_open()) << "opens once the twentieth entry is in";
  entry.mode = 2020;
  send(entry);
  EXPECT_EQ(screen->quest_officer_board.entries_received, 20) << "an entry past 19 is dropped";
}

TEST_F(QuestOfferTest, TalkLinesByMode) {
  // Modes 1 and 7 end with these four lines; mode 10 brings its own ending.
  const Strings closing{"  ", "I will appreciate it if you succeed.", "So, would you?", "  "};
  auto with_closing = [&](Strings lines) {
    lines.insert(lines.end(), closing.begin(), closing.end());
    return lines;
  };
  struct Case {
    std::int16_t mode;
    std::string map;
    std::int16_t x;
    Strings lines;
  } cases[] = {
      {1, "NONE", 5, with_closing({"  ", "Objective: slay 4 Wolf", "Location : Anywhere"})},
      {1, "2ndmiddle", 5,
       with_closing({"  ", "Objective: slay 4 Wolf", "Map : Middleland",
                     "Position: 5,6 within 7 blocks", "Contribution:9Points"})},
      {1, "2ndmiddle", 0,
       with_closing({"  ", "Objective: slay 4 Wolf", "Map : Middleland", "Contribution:9Points"})},
      {7, "zazuvi", 0,
       with_closing(
           {"  ", "Objective: Observe the enemy", "Map : Zazuvi City", "Contribution: 9Points"})},
      {10,
       "NONE",
       0,
       {"  ", "Operation plan: Enemy rear invasion", "Direct teleport to enemy's rear region",
        "and try to destroy the main facilities", "or a mission of making guerila tactics",
        "to obstruct their actions", " ", "Teleport destination: presuposition unknown", "  ",
        "Would you try this quest?", "  "}},
      {10,
       "vuzariv",
       0,
       {"  ", "Operation plan: Enemy rear invasion", "Direct teleport to enemy's rear region",
        "and try to destroy the main facilities", "or a mission of making guerila tactics",
        "to obstruct their actions", " ", "Teleport destination: Vuzariv City", "  ",
        "Would you try this quest?", "  "}},
      {50, "NONE", 0, {"  "}},
      {101, "NONE", 0, {}},
      {0, "NONE", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.map);
    // Lines from a longer case would otherwise follow a shorter one without a gap and be read as
    // part of it.
    screen->npc_talk_lines = {};
    OfferFields f;
    f.mode = c.mode;
    f.map = c.map;
    f.x = c.x;
    f.y = 6;
    f.range = 7;
    send(f);
    EXPECT_EQ(talk(), c.lines);
  }
}

TEST_F(QuestOfferTest, LinesPastTheTableAreNotWritten) {
  // Mode 10 has eleven lines. From 295 the first five reach 299 and the other six are dropped, so
  // unlike a reward this text may be cut short.
  talk_window().first_line = 295;
  OfferFields f;
  f.mode = 10;
  send(f);
  EXPECT_EQ(screen->npc_talk_lines[299]->text, "or a mission of making guerila tactics");
}

TEST_F(QuestOfferTest, ShortOfferReadsZeros) {
  // Steps of three make some cuts fall inside a two-byte field and not just between fields.
  for (std::size_t length = 0; length < 90; length += 3) {
    SCOPED_TRACE(length);
    OfferFields f;
    f.mode = 1;
    notify_quest_offer(game, kOffer, reader(offer(f).length(length)));
  }
  // Mode 0 from a bare header opens the talk window and writes nothing.
  EXPECT_TRUE(windows().is_enabled(DialogBox_NpcTalk::kId));
}

}  // namespace
