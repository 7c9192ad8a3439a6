// The development world's quest officer: talking shows its board of five,
// accepting a board quest marks the entry and fills the slot table and the
// quest log, "/dev claim" finishes it and brings the claim, the claim hands
// it in and cancelling from the log drops a quest; the client's own message
// entry fills its board, slots and log from those answers.
#include "tools/dev_world/quest_officer_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/trial_progress.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

constexpr int kOfficerWindow = 63;

int sub_code(const Bytes& m) { return net::get_u16(m.data() + 4); }
int i16_at(const Bytes& m, std::size_t at) { return static_cast<std::int16_t>(net::get_u16(m.data() + at)); }

// The common command with the row (or the officer's byte) in its first
// value and the officer's three 32-bit values.
Bytes command(std::uint16_t number, std::int16_t a, std::int32_t v1 = 0, std::int32_t v2 = 0, std::int32_t v3 = 0) {
  Bytes m(net::kCommonCommandSize);
  make_common_command(m.data(), number, a, 0, 0, 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(v1));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(v2));
  net::put_u32(m.data() + 19, static_cast<std::uint32_t>(v3));
  return m;
}

Bytes accept(std::int32_t entry) { return command(dw::kCmdAcceptBoardQuest, 0, dw::kOfficerBoardKey, dw::kOfficerLevel, entry); }

Bytes claim(int entry, int choice) {
  return command(dw::kCmdClaimReward, 0, dw::officer_claim_key(entry), dw::kOfficerLevel + 1, choice + 10 * entry);
}

class DevOfficer : public ::testing::Test {
 protected:
  DevOfficer() { conn.npcs = dw::place_npcs(world.map, {20, 20}); }
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  std::uint16_t officer() const {
    for (const dw::NpcPlace& npc : conn.npcs) {
      if (dw::kDemoNpcKinds[npc.kind].owner_type == dw::kQuestOfficerOwnerType) return npc.object_id;
    }
    return 0;
  }
  const std::string& last_record() const { return world.record.lines().back(); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevOfficer, TalkingOpensTheWindowThenSendsTheHeaderAndFiveEntries) {
  ASSERT_NE(officer(), 0) << "the quest officer stands in the field";
  const dw::Reply reply = send(command(dw::kCmdTalkToOfficer, 0));
  ASSERT_EQ(reply.messages.size(), 2u + dw::kOfficerBoardSize);
  EXPECT_EQ(sub_code(reply.messages[0]), dw::kOpenOfficerNotice);
  const Bytes& header = reply.messages[1];
  ASSERT_EQ(sub_code(header), dw::kQuestTalkNotice);
  EXPECT_EQ(i16_at(header, 6), 1000 + dw::kOfficerBoardKey);
  EXPECT_EQ(i16_at(header, 8), dw::kOfficerLevel);
  EXPECT_EQ(i16_at(header, 14), dw::kOfficerBoardSize) << "entries announced";
  EXPECT_EQ(i16_at(header, 16), dw::kOfficerTimerSeconds);
  for (int e = 0; e < dw::kOfficerBoardSize; ++e) {
    const Bytes& entry = reply.messages[static_cast<std::size_t>(2 + e)];
    EXPECT_EQ(entry.size(), 86u);
    EXPECT_EQ(i16_at(entry, 6), 2000 + e);
    EXPECT_EQ(i16_at(entry, 8), dw::officer_board()[static_cast<std::size_t>(e)].completed ? 1 : 0) << e;
  }
  EXPECT_EQ(last_record(), "quest 2706 board 7 5 quests");
}

TEST_F(DevOfficer, WithoutAnOfficerOrWithAShortCommandNothingIsSent) {
  Bytes short_talk = command(dw::kCmdTalkToOfficer, 0);
  short_talk.resize(20);
  EXPECT_TRUE(send(short_talk).messages.empty());
  EXPECT_EQ(last_record(), "quest 2706 refused: of 20 bytes");
  conn.npcs.clear();
  EXPECT_TRUE(send(command(dw::kCmdTalkToOfficer, 0)).messages.empty());
  EXPECT_EQ(last_record(), "quest 2706 refused: no officer in the field");
}

TEST_F(DevOfficer, AcceptingRefusesOtherBoardsLevelsEntriesAndTakenQuests) {
  ASSERT_FALSE(send(accept(0)).messages.empty());
  struct Case {
    const char* what;
    Bytes message;
  };
  const std::vector<Case> cases = {
      {"another board", command(dw::kCmdAcceptBoardQuest, 0, dw::kOfficerBoardKey + 1, dw::kOfficerLevel, 1)},
      {"another level", command(dw::kCmdAcceptBoardQuest, 0, dw::kOfficerBoardKey, dw::kOfficerLevel + 1, 1)},
      {"an entry past the board", accept(dw::kOfficerBoardSize)},
      {"a negative entry", accept(-1)},
      {"an entry taken already", accept(0)},
      {"an entry done before", accept(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(send(c.message).messages.empty());
    EXPECT_NE(last_record().find("2708 refused"), std::string::npos) << last_record();
  }
}

TEST_F(DevOfficer, AcceptedQuestIsClaimedWithTheChosenReward) {
  const dw::Reply accepted = send(accept(2));
  ASSERT_EQ(accepted.messages.size(), 3u);
  EXPECT_EQ(i16_at(accepted.messages[0], 8) & 2, 2) << "the entry comes back accepted";
  ASSERT_EQ(sub_code(accepted.messages[1]), dw::kQuestTableNotice);
  EXPECT_EQ(i16_at(accepted.messages[1], 6), 1);
  EXPECT_EQ(net::get_u16(accepted.messages[1].data() + 8), dw::officer_slot(2));
  ASSERT_EQ(sub_code(accepted.messages[2]), dw::kActiveQuestsNotice);
  EXPECT_EQ(accepted.messages[2][6], 1);

  EXPECT_TRUE(send(claim(2, 1)).messages.empty()) << "nothing to claim before the quest is done";
  const dw::Reply claimed = chat(std::string(dw::kClaimLine));
  ASSERT_EQ(claimed.messages.size(), 2u);
  EXPECT_EQ(sub_code(claimed.messages[0]), dw::kQuestCompletedNotice);
  EXPECT_EQ(i16_at(claimed.messages[0], 6), dw::officer_slot(2));
  const Bytes& offer = claimed.messages[1];
  EXPECT_EQ(i16_at(offer, 6), 3002) << "the claim names the quest";
  EXPECT_EQ(i16_at(offer, 20), dw::officer_slot(2));
  EXPECT_EQ(i16_at(offer, 22), dw::officer_claim_key(2));

  EXPECT_TRUE(send(claim(1, 1)).messages.empty()) << "another quest's claim";
  EXPECT_TRUE(send(claim(2, 3)).messages.empty()) << "a fourth option";
  const dw::Reply reward = send(claim(2, 1));
  ASSERT_EQ(reward.messages.size(), 3u);
  EXPECT_EQ(sub_code(reward.messages[0]), dw::kQuestRewardNotice);
  EXPECT_EQ(net::get_u16(reward.messages[0].data() + 8), 1) << "handed in";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reward.messages[0].data() + 14)), "Healing Potion");
  EXPECT_EQ(i16_at(reward.messages[1], 6), 0) << "the slot table is empty again";
  EXPECT_EQ(last_record(), "quest 2709 entry 2 reward 1");
  EXPECT_TRUE(chat(std::string(dw::kClaimLine)).messages.empty()) << "nothing left to finish";
}

TEST_F(DevOfficer, CancellingTakesTheLogsRowTheGiversFirst) {
  ASSERT_FALSE(send(accept(0)).messages.empty());
  ASSERT_FALSE(send(accept(4)).messages.empty());
  EXPECT_TRUE(send(command(dw::kCmdCancelQuest, 2)).messages.empty()) << "a row past the log";
  const dw::Reply cancelled = send(command(dw::kCmdCancelQuest, 1));
  ASSERT_EQ(cancelled.messages.size(), 3u);
  EXPECT_EQ(sub_code(cancelled.messages[0]), dw::kQuestRemovedNotice);
  EXPECT_EQ(i16_at(cancelled.messages[0], 6), dw::officer_slot(4));
  EXPECT_EQ(i16_at(cancelled.messages[1], 8), 0) << "the entry is open again";
  EXPECT_EQ(cancelled.messages[2][6], 1) << "one quest left in the log";
  EXPECT_TRUE(conn.quest_officer.accepted[0]);
  EXPECT_FALSE(conn.quest_officer.accepted[4]);
  EXPECT_EQ(last_record(), "quest 2755 board entry 4");
}

TEST_F(DevOfficer, TheGiversAnswersKeepTheBoardQuestsInTheLog) {
  ASSERT_FALSE(send(accept(1)).messages.empty());
  std::uint16_t giver = 0;
  for (const dw::NpcPlace& npc : conn.npcs) {
    if (dw::kDemoNpcKinds[npc.kind].npc_type == dw::kQuestGiverNpcType) giver = npc.object_id;
  }
  // As the quest giver window sends it: the giver and the quest in the values.
  const dw::Reply reply = send(command(dw::kCmdAcceptQuest, 0, giver, 1));
  ASSERT_EQ(reply.messages.size(), 2u);
  ASSERT_EQ(sub_code(reply.messages[1]), dw::kActiveQuestsNotice);
  EXPECT_EQ(reply.messages[1][6], 2) << "the giver's quest and the board's";
  EXPECT_EQ(i16_at(reply.messages[1], 7 + 1), 1) << "the giver's first";
}

class ClientOfficer : public dw::test_world::ClientWithBag {
 protected:
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    EXPECT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  Bytes chat(const std::string& line) {
    return make_chat_plain(static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                           "Alba", line);
  }
};

TEST_F(ClientOfficer, TheBoardOpensTheWindowAndAClaimEmptiesTheSlot) {
  Screen_OnGame& screen = *get_game_screen();
  deliver(command(dw::kCmdTalkToOfficer, 1));
  const QuestOfficerBoard& board = screen.quest_officer_board;
  EXPECT_EQ(board.valid, 1);
  EXPECT_EQ(board.entry_count, dw::kOfficerBoardSize);
  EXPECT_EQ(board.entries_received, dw::kOfficerBoardSize);
  EXPECT_EQ(board.board_title, "Field Watch");
  EXPECT_EQ(board.entries[3].completed, 1);
  EXPECT_TRUE(screen.dialogs()->is_enabled(kOfficerWindow));

  deliver(accept(1));
  EXPECT_EQ(board.entries[1].accepted, 1);
  EXPECT_EQ(screen.quest_slots[static_cast<std::size_t>(dw::officer_slot(1))].in_use, 1);
  EXPECT_EQ(screen.quest_count, 1);
  ASSERT_EQ(game.quest_tracker.entries().size(), 1u) << "the log lists the board quest";

  deliver(chat(std::string(dw::kClaimLine)));
  EXPECT_EQ(screen.quest_slots[static_cast<std::size_t>(dw::officer_slot(1))].completed, 1);
  EXPECT_EQ(screen.quest_officer_offer.pending, 1);
  EXPECT_EQ(screen.quest_officer_offer.slot, dw::officer_slot(1));
  deliver(claim(1, 2));
  EXPECT_EQ(screen.quest_count, 0);
  EXPECT_TRUE(game.quest_tracker.entries().empty());
}

TEST_F(ClientOfficer, CancellingTheGiversQuestShowsTheNoticeWindow) {
  Screen_OnGame& screen = *get_game_screen();
  std::int16_t giver = 0;
  for (const dw::NpcPlace& npc : connection.npcs) {
    if (dw::kDemoNpcKinds[npc.kind].npc_type == dw::kQuestGiverNpcType) giver = static_cast<std::int16_t>(npc.object_id);
  }
  ASSERT_NE(giver, 0);
  deliver(command(dw::kCmdAcceptQuest, 0, giver, 1));
  ASSERT_EQ(screen.quest_slots[0].in_use, 1);
  deliver(command(dw::kCmdCancelQuest, 0));
  EXPECT_EQ(screen.quest_slots[0].in_use, 0);
  EXPECT_TRUE(screen.dialogs()->is_enabled(28)) << "the quest status window tells of the cancellation";
  EXPECT_TRUE(game.quest_tracker.entries().empty());
  EXPECT_EQ(connection.quest_giver.quest_id, 0);
}

TEST_F(ClientOfficer, EnteringTheWorldBringsTheTrialCountersTheLogShows) {
  EXPECT_EQ(game.trial_active(), 1);
  EXPECT_EQ(game.trial_completed(), 0);
  for (std::size_t i = 0; i < dw::kDemoTrialCounters.size(); ++i)
    EXPECT_EQ(game.trial_counters()[i], dw::kDemoTrialCounters[i]) << i;
}

}  // namespace
