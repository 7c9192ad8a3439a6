// The quest notices on the game screen: the fifteen quest slots, rewards
// written into the NPC talk lines, and the summaries.
#include "client/world/notify/quest_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;
namespace qn = quest_notices;

// Sends quest messages to the handler by sub-code and checks what they leave on the game screen:
// slots, count, selection, talk lines, sounds and log lines. Static builders place the fields at
// their wire offsets, and other helpers put slots or the talk window into a starting state before
// the message is sent. The slots and the quest count are separate state, and most tests check the
// two together because a notice has to keep them in step.
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr int kQuestOfficer = 63;

// One entry of the list message. The fields between the named ones are left unset by the builder.
struct ListEntry {
  std::uint16_t slot;
  std::uint16_t first, fourth, fifth;
  std::string map;
};

class QuestNoticeTest : public qm::test::GameScreenNoticeTest {
 protected:
  void notice(std::uint16_t sub_code, const MessageBuilder& m) {
    notify_quests(game, sub_code, reader(m));
  }
  // The count is passed apart from the entries, so a message can claim fewer quests than it
  // carries. Entries are 43 bytes apart after an 8-byte start: entry 14 begins at 8 + 43 * 14 =
  // 610 and its map text at 632.
  static MessageBuilder list(std::int16_t count, const std::vector<ListEntry>& entries) {
    MessageBuilder m(kNotify, qn::kQuestList);
    m.i16(6, count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::size_t at = 8 + 43 * i;
      m.u16(at, entries[i].slot).u16(at + 2, entries[i].first).u16(at + 8, entries[i].fourth);
      m.u16(at + 10, entries[i].fifth).u16(at + 20, 3).text(at + 22, entries[i].map, 20);
    }
    return m;
  }
  // The number at offset 20 is one-based, and 0 means that the message names no slot. The 1 at
  // offset 22 ends up as the completed flag and the 9 at offset 45 as the remaining count.
  static MessageBuilder update(std::uint16_t number, std::uint16_t first, std::uint16_t fourth,
                               std::uint16_t fifth, const std::string& title) {
    MessageBuilder m(kNotify, qn::kQuestUpdated);
    m.u16(6, first).u16(12, fourth).u16(14, fifth).u16(20, number).u16(22, 1);
    m.text(24, title, 20).u16(45, 9);
    return m;
  }
  // Fills just the values an update is matched by. It leaves quest_count alone, so a right count
  // after the next notice shows that the handler counted the slots again.
  void use_slot(int i, std::uint16_t first, std::uint16_t fourth, std::uint16_t fifth) {
    QuestSlot& s = screen->quest_slots[static_cast<std::size_t>(i)];
    s.in_use = 1;
    s.client = static_cast<std::int16_t>(first);
    s.target_type = static_cast<std::int16_t>(fourth);
    s.target_count = static_cast<std::int16_t>(fifth);
  }
  // Gives a line that was never written its own text, because a written line may itself be only
  // blanks.
  std::string talk(int n) const {
    const auto& line = screen->npc_talk_lines[static_cast<std::size_t>(n)];
    return line != nullptr ? line->text : "<none>";
  }
  DialogBox_NpcTalk& talk_window() { return window<DialogBox_NpcTalk>(DialogBox_NpcTalk::kId); }
  // The talk window already open with its next line at `line`: the reward
  // opening it again keeps that line.
  void talk_open_at(int line) {
    windows().enable_dialog(DialogBox_NpcTalk::kId, 0, 115, 0, nullptr);
    talk_window().current_line = line;
  }
  // The contribution is the player's new total, not the gain. An outcome of 1 grants the reward
  // and 2 refuses it.
  static MessageBuilder reward(std::uint16_t outcome, std::int32_t experience,
                               const std::string& item, std::int32_t contribution) {
    MessageBuilder m(kNotify, qn::kQuestReward);
    m.u16(6, 5).u16(8, outcome).i32(10, experience).text(14, item, 42).i32(56, contribution);
    return m;
  }
};

TEST_F(QuestNoticeTest, ListFillsTheNamedSlotsAndCapsTheCountAt15) {
  std::vector<ListEntry> entries;
  for (std::uint16_t i = 0; i < 20; ++i) {
    // Two entries carry slot indexes outside the table.
    const std::uint16_t slot = i == 3 ? 15 : i == 4 ? 0xFFFF : i;
    entries.push_back(
        {slot, static_cast<std::uint16_t>(100 + i), 1, 2, "Quest " + std::to_string(i)});
  }
  notice(qn::kQuestList, list(20, entries));
  // The list keeps the announced count, cut from 20 to 15, even though two of those entries name
  // no valid slot and only 13 slots are filled.
  EXPECT_EQ(screen->quest_count, 15);
  EXPECT_EQ(qn::used_quest_slots(*screen), 13);
  EXPECT_EQ(screen->quest_slots[3].in_use, 0);
  EXPECT_EQ(screen->quest_slots[4].in_use, 0);
  EXPECT_EQ(screen->quest_slots[14].map, "Quest 14");
  EXPECT_EQ(screen->quest_slots[14].client, 114);
  EXPECT_EQ(screen->quest_slots[14].remaining, 3);

  // An empty or negative list clears every slot.
  for (const std::int16_t count : {0, -4}) {
    SCOPED_TRACE(count);
    notice(qn::kQuestList, list(1, {{2, 1, 1, 1, "Kept?"}}));
    // The message still carries an entry, which must be ignored because the count says there is
    // none.
    notice(qn::kQuestList, list(count, {{2, 1, 1, 1, "Kept?"}}));
    EXPECT_EQ(screen->quest_count, 0);
    EXPECT_EQ(qn::used_quest_slots(*screen), 0);
  }
}

TEST_F(QuestNoticeTest, UpdateFindsItsSlotByNumberByValuesOrTakesAFreeOne) {
  // Slot 0 differs from the update only in the last of the three values, so it must be passed
  // over: a match needs all three.
  use_slot(0, 7, 8, 1);
  use_slot(3, 7, 8, 9);
  notice(qn::kQuestUpdated, update(0, 7, 8, 9, "Wolves"));
  EXPECT_EQ(screen->quest_slots[3].map, "Wolves");
  EXPECT_EQ(screen->quest_slots[3].completed, 1);
  EXPECT_EQ(screen->quest_slots[3].remaining, 9);
  EXPECT_EQ(screen->quest_count, 2);

  // Number 12 means slot 11. The slot was free before, so a valid number is enough and no values
  // have to match. The number itself is kept in range.
  notice(qn::kQuestUpdated, update(12, 1, 1, 1, "By number"));
  EXPECT_EQ(screen->quest_slots[11].map, "By number");
  EXPECT_EQ(screen->quest_slots[11].range, 12);

  // Neither a number nor matching values: the first free slot is taken. Slots 0, 3 and 11 are in
  // use, so that is slot 1.
  notice(qn::kQuestUpdated, update(0, 50, 50, 50, "New"));
  EXPECT_EQ(screen->quest_slots[1].map, "New");
  EXPECT_EQ(screen->quest_count, 4);

  for (int i = 0; i < kQuestSlots; ++i) use_slot(i, 1, 1, 1);
  const auto before = screen->quest_slots;
  // Number 16 lies past the last slot, no slot holds 2, 2, 2 and none is free, so the update is
  // dropped and nothing may be overwritten.
  notice(qn::kQuestUpdated, update(16, 2, 2, 2, "No room"));
  for (int i = 0; i < kQuestSlots; ++i) EXPECT_NE(screen->quest_slots[i].map, "No room");
  EXPECT_EQ(screen->quest_slots[0].client, before[0].client);
  EXPECT_EQ(screen->quest_slots[0].map, before[0].map);
}

TEST_F(QuestNoticeTest, ProgressCountsDownToZeroInTheGivenOrFirstOpenSlot) {
  use_slot(0, 1, 1, 10);
  // A completed slot is skipped by the search for an open one, which makes slot 2 the fallback
  // here.
  screen->quest_slots[0].completed = 1;
  use_slot(2, 1, 1, 10);
  use_slot(4, 1, 1, 10);
  struct Case {
    std::int32_t done;
    std::int16_t slot;
    int changed;
    std::uint16_t remaining;
  } cases[] = {{4, 4, 4, 6}, {4, 1, 2, 6}, {4, 99, 2, 6}, {25, 4, 4, 0}, {-3, 2, 2, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    notice(qn::kQuestProgress,
           MessageBuilder(kNotify, qn::kQuestProgress).i32(6, c.done).i16(10, c.slot));
    EXPECT_EQ(screen->quest_slots[static_cast<std::size_t>(c.changed)].remaining, c.remaining);
  }
}

TEST_F(QuestNoticeTest, CompletionMarksTheSlotAndAlwaysCheers) {
  player().player_type = 5;
  use_slot(6, 1, 1, 1);
  for (const std::int16_t slot : {6, 40}) {
    // Sounds and log lines pile up, so both are emptied to let each pass expect exactly its own.
    AudioManager::instance().clear_sound_requests();
    EventMessageLog::instance().clear();
    notice(qn::kQuestCompleted, MessageBuilder(kNotify, qn::kQuestCompleted).i16(6, slot));
    const std::vector<Sound> expected{{0, 22, 0}, {2, 23, 5}};
    // Slot 40 does not exist, yet the sounds and the text are the same as for slot 6.
    EXPECT_EQ(sounds(), expected);
    EXPECT_EQ(lines(), std::vector<std::string>{qn::kCompletedText});
  }
  EXPECT_EQ(screen->quest_slots[6].completed, 1);
}

TEST_F(QuestNoticeTest, RemovalClearsTheGivenOrSelectedSlot) {
  use_slot(2, 1, 1, 1);
  use_slot(5, 1, 1, 1);
  screen->quest_count = 2;
  screen->selected_quest = 5;
  notice(qn::kQuestRemoved, MessageBuilder(kNotify, qn::kQuestRemoved).i16(6, 2));
  EXPECT_EQ(screen->quest_slots[2].in_use, 0);
  // Removing slot 2 also drops the selection, though it pointed at slot 5, which stays in use.
  EXPECT_EQ(screen->selected_quest, -1);
  EXPECT_EQ(screen->quest_count, 1);

  screen->selected_quest = 5;
  // Slot 9 is not in use, so the selected slot 5 is cleared in its place.
  notice(qn::kQuestRemoved, MessageBuilder(kNotify, qn::kQuestRemoved).i16(6, 9));
  EXPECT_EQ(screen->quest_slots[5].in_use, 0);
  EXPECT_EQ(screen->quest_count, 0);

  // Nothing selected: nothing more to clear, the selection stays.
  use_slot(1, 1, 1, 1);
  notice(qn::kQuestRemoved, MessageBuilder(kNotify, qn::kQuestRemoved).i16(6, -1));
  EXPECT_EQ(screen->quest_slots[1].in_use, 1);
  // The count was 0 before this notice; it is taken from the slots again even when nothing was
  // removed.
  EXPECT_EQ(screen->quest_count, 1);
}

TEST_F(QuestNoticeTest, RewardWritesFourTalkLinesOnlyWhileTheyFit) {
  use_slot(1, 1, 1, 1);
  screen->quest_slots[1].completed = 1;
  player().contribution = 40;
  // 296 is the last start that fits: the four lines take 296 to 299.
  talk_open_at(296);
  notice(qn::kQuestReward, reward(1, 1500, "Long Sword", 55));
  EXPECT_EQ(player().contribution, 55);
  EXPECT_EQ(screen->quest_slots[1].in_use, 0);
  EXPECT_EQ(talk_window().text_number, 115 + DialogBox_NpcTalk::kTextOffset);
  EXPECT_TRUE(windows().is_enabled(DialogBox_NpcTalk::kId));
  EXPECT_EQ(talk(295), "<none>");
  EXPECT_EQ(talk(296), "  ");
  EXPECT_EQ(talk(297), "Prize: 1500 Long Sword");
  EXPECT_EQ(talk(298), "  ");
  // The text gives the change and not the new total: 55 - 40 = 15.
  EXPECT_EQ(talk(299), "Contribution ascent to 15 points.");

  screen->npc_talk_lines = {};
  // From 297 the fourth line would fall on 300, so none of the four is written, not even the three
  // that fit. A negative start is refused as well.
  for (const int line : {297, -1}) {
    SCOPED_TRACE(line);
    talk_open_at(line);
    notice(qn::kQuestReward, reward(1, 1500, "Long Sword", 60));
    for (const auto& l : screen->npc_talk_lines) EXPECT_EQ(l, nullptr);
  }
}

TEST_F(QuestNoticeTest, RewardPrizeAndContributionTexts) {
  // An item text that begins with these two bytes counts as no item, even with more text behind
  // them.
  const std::string no_item = "\xC4\xA1";
  struct Case {
    std::int32_t experience;
    std::string item;
    std::int32_t before, after;
    const char* prize;
    const char* contribution;
  } cases[] = {
      {800, no_item, 10, 5, "Prize: Experience 800 points", "Contribution descent to 5 points."},
      {0, no_item, 10, 10, "  ", "Contribution descent to 0 points."},
      {-5, no_item + "x", 0, 1, "  ", "Contribution ascent to 1 points."},
      {0, "Ring", 3, 3, "Prize: 0 Ring", "Contribution descent to 0 points."},
  };
  talk_open_at(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prize);
    // Set anew for each case because the reward before it has replaced the total.
    player().contribution = c.before;
    notice(qn::kQuestReward, reward(1, c.experience, c.item, c.after));
    EXPECT_EQ(talk(11), c.prize);
    EXPECT_EQ(talk(13), c.contribution);
  }
}

TEST_F(QuestNoticeTest, RefusedRewardOpensTheRefusalTalkOnly) {
  use_slot(1, 1, 1, 1);
  screen->quest_slots[1].completed = 1;
  talk_window().current_line = 5;
  notice(qn::kQuestReward, reward(2, 100, "Ring", 70));
  // The new contribution total is taken over even when the reward is refused.
  EXPECT_EQ(player().contribution, 70);
  EXPECT_EQ(talk_window().text_number, 125 + DialogBox_NpcTalk::kTextOffset);
  EXPECT_EQ(screen->quest_slots[1].in_use, 1);
  EXPECT_EQ(talk(5), "<none>");
}

TEST_F(QuestNoticeTest, SummariesAndOfficerAreStored) {
  notice(qn::kQuestChainState, MessageBuilder(kNotify, qn::kQuestChainState)
                                    .i16(6, -1)
                                    .i16(8, 2)
                                    .i16(10, 3)
                                    .text(12, "Offer", 32));
  EXPECT_EQ(screen->quest_chain_state.chain_id, -1);
  EXPECT_EQ(screen->quest_chain_state.current_step, 2);
  EXPECT_EQ(screen->quest_chain_state.step_count, 3);
  EXPECT_EQ(screen->quest_chain_state.chain_name, "Offer");

  notice(qn::kStatusSummary, MessageBuilder(kNotify, qn::kStatusSummary)
                                 .i16(6, 1)
                                 .i16(8, 2)
                                 .i16(10, 3)
                                 .i16(12, -4)
                                 .i32(14, 70000)
                                 .i16(18, 6));
  EXPECT_EQ(screen->quest_status_summary.values, (std::array<std::int16_t, 4>{1, 2, 3, -4}));
  EXPECT_EQ(screen->quest_status_summary.wide_value, 70000);
  EXPECT_EQ(screen->quest_status_summary.last_value, 6);

  // A fixed clock makes the stored time exact. It is taken out right after the notice so that it
  // cannot reach later tests.
  qm::shared::set_time_ms_source([] { return std::int64_t{4321}; });
  notice(qn::kQuestNotice,
         MessageBuilder(kNotify, qn::kQuestNotice).u16(6, 8).text(10, std::string(64, 'n'), 64));
  qm::shared::set_time_ms_source({});
  EXPECT_EQ(screen->quest_notice.set_ms, 4321u);
  EXPECT_EQ(screen->quest_notice.shown, 1);
  EXPECT_EQ(screen->quest_notice.value, 8);
  EXPECT_EQ(screen->quest_notice.text, std::string(64, 'n'));

  notice(qn::kQuestOfficer, MessageBuilder(kNotify, qn::kQuestOfficer));
  EXPECT_TRUE(windows().is_enabled(kQuestOfficer));
}

TEST_F(QuestNoticeTest, ShortMessagesReadZerosAndNeverOverRead) {
  const std::uint16_t codes[] = {qn::kQuestList,      qn::kQuestUpdated,  qn::kQuestProgress,
                                 qn::kQuestCompleted, qn::kQuestRemoved,  qn::kQuestReward,
                                 qn::kQuestChainState, qn::kStatusSummary, qn::kQuestNotice,
                                 qn::kNothing};
  for (const std::uint16_t code : codes) {
    SCOPED_TRACE(code);
    // Every length from the bare header on; the slot number reads 0.
    for (std::size_t length = 0; length < 12; ++length) {
      notice(code, MessageBuilder(kNotify, code).i16(6, 1).u16(8, 1).length(length));
    }
  }
  // Whatever the cut messages changed, the count must still agree with the slots in use.
  EXPECT_EQ(screen->quest_count, qn::used_quest_slots(*screen));
}

TEST_F(QuestNoticeTest, NothingChangesWhileAnotherScreenIsCurrent) {
  GameModeManager::instance().reset();
  // Stops the test here if a screen is still current, since the check below would then prove
  // nothing.
  ASSERT_EQ(get_game_screen(), nullptr);
  // Completion writes its log line even for a slot that does not exist, so an empty log shows that
  // the handler left early.
  notice(qn::kQuestCompleted, MessageBuilder(kNotify, qn::kQuestCompleted).i16(6, 0));
  EXPECT_TRUE(lines().empty());
}

}  // namespace
