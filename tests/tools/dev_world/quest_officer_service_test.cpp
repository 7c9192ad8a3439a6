// The development world's quest officer: talking shows its board of five,
// accepting a board quest marks the entry and fills the slot table and the
// quest log, "/dev claim" finishes it and brings the claim, the claim hands
// it in and cancelling from the log drops a quest; "/dev officer" proposes a
// new quest whose acceptance is the chain's next step, and "/dev hunt" counts
// a slime for the quests and the slime achievement; the client's own message
// entry fills its board, offer, chain, slots and log from those answers.
#include "tools/dev_world/quest_officer_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/quests/dialog_box_quest_chain.h"
#include "client/windows/quests/dialog_box_quest_officer.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/achievement_service.h"
#include "tools/dev_world/trial_progress.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// The id under which the dialog manager keeps the officer's window. The chain and achievement
// windows are looked up by their class's kId instead.
constexpr int kOfficerWindow = 63;

// The sub code is the 16-bit value at byte 4, so a message's own fields begin at byte 6. Nothing
// here checks the length: assert how many messages came back before reading one.
int sub_code(const Bytes& m) { return net::get_u16(m.data() + 4); }
// The cast to int16_t restores the sign, and the int result compares with plain int constants
// without a signedness warning.
int i16_at(const Bytes& m, std::size_t at) { return static_cast<std::int16_t>(net::get_u16(m.data() + at)); }
std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }
// Reads a fixed-width text field up to its first zero byte. A name that fills the field has no
// zero; find() then gives npos and substr keeps the whole width.
std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
  std::string out(reinterpret_cast<const char*>(m.data() + at), width);
  return out.substr(0, out.find('\0'));
}

// The common command with the row (or the officer's byte) in its first
// value and the officer's three 32-bit values.
Bytes command(std::uint16_t number, std::int16_t a, std::int32_t v1 = 0, std::int32_t v2 = 0, std::int32_t v3 = 0) {
  // The buffer starts zeroed, so bytes that neither make_common_command nor the three values write
  // stay 0.
  Bytes m(net::kCommonCommandSize);
  make_common_command(m.data(), number, a, 0, 0, 0);
  // The three values lie back to back at bytes 11, 15 and 19, each four bytes long and none of
  // them aligned. A negative value goes out as its two's complement: accept(-1) sends 0xFFFFFFFF.
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(v1));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(v2));
  net::put_u32(m.data() + 19, static_cast<std::uint32_t>(v3));
  return m;
}

// Entries count from 0, so accept(0) takes the board's first quest and accept(kOfficerBoardSize)
// is the first number past it.
Bytes accept(std::int32_t entry) { return command(dw::kCmdAcceptBoardQuest, 0, dw::kOfficerBoardKey, dw::kOfficerLevel, entry); }

// A claim carries the level plus one, unlike an accept, and names the entry twice: in the claim
// key and in the last value, where the units are the choice and the tens the entry. claim(2, 1)
// sends 21 and claim(1, 2) sends 12.
Bytes claim(int entry, int choice) {
  return command(dw::kCmdClaimReward, 0, dw::officer_claim_key(entry), dw::kOfficerLevel + 1, choice + 10 * entry);
}

// The service driven directly, without a client. GoogleTest builds a new fixture for each test, so
// quests, chain and counters start fresh there, but within one test they carry over from one
// send() to the next.
class DevOfficer : public ::testing::Test {
 protected:
  // The field's people are put straight on the connection, since no world entry runs here. The
  // service looks for the officer in this same list: clearing it makes a talk command fail.
  DevOfficer() { conn.npcs = dw::place_npcs(world.map, {20, 20}); }
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  // The officer is found by owner type, through the kind that indexes kDemoNpcKinds. 0 stands for
  // "none placed".
  std::uint16_t officer() const {
    for (const dw::NpcPlace& npc : conn.npcs) {
      if (dw::kDemoNpcKinds[npc.kind].owner_type == dw::kQuestOfficerOwnerType) return npc.object_id;
    }
    return 0;
  }
  // back() needs at least one line, so call this only after a message that the service records.
  const std::string& last_record() const { return world.record.lines().back(); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevOfficer, TalkingOpensTheWindowThenSendsTheHeaderAndFiveEntries) {
  ASSERT_NE(officer(), 0) << "the quest officer stands in the field";
  const dw::Reply reply = send(command(dw::kCmdTalkToOfficer, 0));
  // Fatal, because the loop below indexes the entries at 2 + e, behind the opening notice and the
  // header.
  ASSERT_EQ(reply.messages.size(), 2u + dw::kOfficerBoardSize);
  EXPECT_EQ(sub_code(reply.messages[0]), dw::kOpenOfficerNotice);
  const Bytes& header = reply.messages[1];
  ASSERT_EQ(sub_code(header), dw::kQuestTalkNotice);
  // The field at byte 6 tells the talk messages apart: 1000 plus the board key for the header,
  // 2000 plus the index for an entry, 3000 plus the entry for a claim. A proposed quest has its
  // kind there.
  EXPECT_EQ(i16_at(header, 6), 1000 + dw::kOfficerBoardKey);
  EXPECT_EQ(i16_at(header, 8), dw::kOfficerLevel);
  EXPECT_EQ(i16_at(header, 14), dw::kOfficerBoardSize) << "entries announced";
  EXPECT_EQ(i16_at(header, 16), dw::kOfficerTimerSeconds);
  for (int e = 0; e < dw::kOfficerBoardSize; ++e) {
    const Bytes& entry = reply.messages[static_cast<std::size_t>(2 + e)];
    EXPECT_EQ(entry.size(), 86u);
    EXPECT_EQ(i16_at(entry, 6), 2000 + e);
    // This field packs an entry's state: bit 0 for done, bit 1 for accepted, and the kills in the
    // high byte. Nothing is accepted or hunted yet, so the whole value is just 0 or 1.
    EXPECT_EQ(i16_at(entry, 8), dw::officer_board()[static_cast<std::size_t>(e)].completed ? 1 : 0) << e;
  }
  EXPECT_EQ(last_record(), "quest 2706 board 7 5 quests");
}

TEST_F(DevOfficer, WithoutAnOfficerOrWithAShortCommandNothingIsSent) {
  Bytes short_talk = command(dw::kCmdTalkToOfficer, 0);
  // The third value starts at byte 19, so 20 bytes cut it after its first byte. The officer is
  // still in the field here, which leaves the size as the reason for the refusal.
  short_talk.resize(20);
  EXPECT_TRUE(send(short_talk).messages.empty());
  EXPECT_EQ(last_record(), "quest 2706 refused: of 20 bytes");
  conn.npcs.clear();
  EXPECT_TRUE(send(command(dw::kCmdTalkToOfficer, 0)).messages.empty());
  EXPECT_EQ(last_record(), "quest 2706 refused: no officer in the field");
}

TEST_F(DevOfficer, AcceptingRefusesOtherBoardsLevelsEntriesAndTakenQuests) {
  // Entry 0 has to be taken first, or the "taken already" case below would be an ordinary accept.
  ASSERT_FALSE(send(accept(0)).messages.empty());
  struct Case {
    const char* what;
    Bytes message;
  };
  // The wrong board and wrong level cases name entry 1, which is open, so that one value alone is
  // at fault. Entry 3 needs no preparation: the board lists it as completed from the start.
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
  // Masked, so the test looks at the accepted bit alone and not at the rest of the packed state.
  EXPECT_EQ(i16_at(accepted.messages[0], 8) & 2, 2) << "the entry comes back accepted";
  ASSERT_EQ(sub_code(accepted.messages[1]), dw::kQuestTableNotice);
  EXPECT_EQ(i16_at(accepted.messages[1], 6), 1);
  EXPECT_EQ(net::get_u16(accepted.messages[1].data() + 8), dw::officer_slot(2));
  ASSERT_EQ(sub_code(accepted.messages[2]), dw::kActiveQuestsNotice);
  // The log's count is a single byte at 6, not a 16-bit field; its rows follow from byte 7.
  EXPECT_EQ(accepted.messages[2][6], 1);

  // The quest is held but unfinished, and a well-formed claim must still be refused.
  EXPECT_TRUE(send(claim(2, 1)).messages.empty()) << "nothing to claim before the quest is done";
  // The claim line completes the quest without a single kill, so this test needs no hunting.
  const dw::Reply claimed = chat(std::string(dw::kClaimLine));
  ASSERT_EQ(claimed.messages.size(), 2u);
  EXPECT_EQ(sub_code(claimed.messages[0]), dw::kQuestCompletedNotice);
  EXPECT_EQ(i16_at(claimed.messages[0], 6), dw::officer_slot(2));
  const Bytes& offer = claimed.messages[1];
  EXPECT_EQ(i16_at(offer, 6), 3002) << "the claim names the quest";
  EXPECT_EQ(i16_at(offer, 20), dw::officer_slot(2));
  EXPECT_EQ(i16_at(offer, 22), dw::officer_claim_key(2));

  // Both wrong claims come while the right one is pending and must not use it up: the valid claim
  // after them still pays. Choices run from 0 to 2, so 3 is the first one too many.
  EXPECT_TRUE(send(claim(1, 1)).messages.empty()) << "another quest's claim";
  EXPECT_TRUE(send(claim(2, 3)).messages.empty()) << "a fourth option";
  const dw::Reply reward = send(claim(2, 1));
  ASSERT_EQ(reward.messages.size(), 3u);
  EXPECT_EQ(sub_code(reward.messages[0]), dw::kQuestRewardNotice);
  EXPECT_EQ(net::get_u16(reward.messages[0].data() + 8), 1) << "handed in";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reward.messages[0].data() + 14)), "Healing Potion");
  EXPECT_EQ(i16_at(reward.messages[1], 6), 0) << "the slot table is empty again";
  EXPECT_EQ(last_record(), "quest 2709 entry 2 reward 1");
  // The reward freed the slot, so a second claim line finds no quest to complete and cannot pay
  // twice.
  EXPECT_TRUE(chat(std::string(dw::kClaimLine)).messages.empty()) << "nothing left to finish";
}

TEST_F(DevOfficer, CancellingTakesTheLogsRowTheGiversFirst) {
  ASSERT_FALSE(send(accept(0)).messages.empty());
  ASSERT_FALSE(send(accept(4)).messages.empty());
  // The command names a row of the log, not a board entry. The giver's quest would come first, but
  // none is held, so row 0 is entry 0, row 1 is entry 4 and row 2 is already past the end.
  EXPECT_TRUE(send(command(dw::kCmdCancelQuest, 2)).messages.empty()) << "a row past the log";
  const dw::Reply cancelled = send(command(dw::kCmdCancelQuest, 1));
  ASSERT_EQ(cancelled.messages.size(), 3u);
  EXPECT_EQ(sub_code(cancelled.messages[0]), dw::kQuestRemovedNotice);
  EXPECT_EQ(i16_at(cancelled.messages[0], 6), dw::officer_slot(4));
  // A cleared state field means both the accepted bit and the kills are gone.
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
    // The giver is recognised by its npc_type, whereas officer() goes by owner_type.
    if (dw::kDemoNpcKinds[npc.kind].npc_type == dw::kQuestGiverNpcType) giver = npc.object_id;
  }
  // As the quest giver window sends it: the giver and the quest in the values.
  const dw::Reply reply = send(command(dw::kCmdAcceptQuest, 0, giver, 1));
  ASSERT_EQ(reply.messages.size(), 2u);
  ASSERT_EQ(sub_code(reply.messages[1]), dw::kActiveQuestsNotice);
  EXPECT_EQ(reply.messages[1][6], 2) << "the giver's quest and the board's";
  // The first row starts at byte 7, after the count byte, and the field read lies one byte into
  // it. It holds the same 1 that the accept command named as its quest.
  EXPECT_EQ(i16_at(reply.messages[1], 7 + 1), 1) << "the giver's first";
}

// Both proposals run on one connection. Each pass ends by cancelling its quest, which frees the
// proposed quest's slot for the next offer, yet the chain does not fall back: the second
// acceptance is step 2 even though the first quest was dropped.
TEST_F(DevOfficer, TheOfficerProposesAHuntThenAnObservationEachTheChainsNextStep) {
  struct Proposal {
    std::int16_t kind;
    std::int16_t count;
    std::int16_t contribution;
    const char* map;
    const char* offer_record;
    const char* accept_record;
    // Counted from 0 as the message carries it, while the record counts from 1: step 0 is written
    // as "chain step 1 of 3".
    std::int16_t step;
  };
  const Proposal proposals[] = {
      {dw::kHuntQuestKind, 8, 15, "huntzone1", "quest offer hunt 8", "quest 2594 hunt slot 6 chain step 1 of 3", 0},
      {dw::kObservationQuestKind, 3, 25, "NONE", "quest offer observation 3",
       "quest 2594 observation slot 6 chain step 2 of 3", 1},
  };
  for (const Proposal& p : proposals) {
    SCOPED_TRACE(p.offer_record);
    const dw::Reply offer = chat(std::string(dw::kOfficerOfferLine));
    ASSERT_EQ(offer.messages.size(), 1u);
    const Bytes& talk = offer.messages[0];
    ASSERT_EQ(talk.size(), 86u);
    EXPECT_EQ(sub_code(talk), dw::kQuestTalkNotice);
    EXPECT_EQ(i16_at(talk, 6), p.kind);
    EXPECT_EQ(i16_at(talk, 8), 1) << "an offer, not talk lines";
    EXPECT_EQ(i16_at(talk, 12), p.contribution);
    EXPECT_EQ(i16_at(talk, 14), dw::kDemoQuestTarget);
    EXPECT_EQ(i16_at(talk, 16), p.count);
    // The map's name is the message's last field: 20 bytes from 66 end exactly at its 86.
    EXPECT_EQ(text_at(talk, 66, 20), p.map);
    EXPECT_EQ(last_record(), p.offer_record);

    const dw::Reply taken = send(command(dw::kCmdAcceptOffer, 0));
    ASSERT_EQ(taken.messages.size(), 3u);
    EXPECT_EQ(sub_code(taken.messages[0]), dw::kQuestTableNotice);
    EXPECT_EQ(i16_at(taken.messages[0], 6), 1) << "the proposed quest's slot";
    EXPECT_EQ(sub_code(taken.messages[1]), dw::kActiveQuestsNotice);
    const Bytes& chain = taken.messages[2];
    ASSERT_EQ(sub_code(chain), dw::kQuestChainNotice);
    EXPECT_EQ(i16_at(chain, 6), dw::kOfficerChainId);
    EXPECT_EQ(i16_at(chain, 8), p.step);
    EXPECT_EQ(i16_at(chain, 10), dw::kOfficerChainSteps);
    EXPECT_EQ(text_at(chain, 12, 32), dw::kOfficerChainName);
    EXPECT_EQ(last_record(), p.accept_record);

    EXPECT_TRUE(chat(std::string(dw::kOfficerOfferLine)).messages.empty()) << "one proposed quest at a time";
    EXPECT_EQ(last_record(), "quest offer refused: a proposed quest is held");
    // With no giver's or board quest held, the proposed quest is row 0 of the log.
    const dw::Reply dropped = send(command(dw::kCmdCancelQuest, 0));
    ASSERT_FALSE(dropped.messages.empty());
    EXPECT_EQ(i16_at(dropped.messages[0], 6), dw::kOfficerOfferSlot);
    EXPECT_EQ(last_record(), "quest 2755 proposed quest");
  }
}

TEST_F(DevOfficer, AnAcceptWithoutAProposalOrOfAnotherSizeIsRefused) {
  EXPECT_TRUE(send(command(dw::kCmdAcceptOffer, 0)).messages.empty());
  EXPECT_EQ(last_record(), "quest 2594 refused: no quest proposed");
  // A proposal must be waiting here, so that the refusals below come from the size and not from a
  // missing proposal.
  chat(std::string(dw::kOfficerOfferLine));
  for (const std::size_t size : {std::size_t{8}, std::size_t{26}, std::size_t{28}, std::size_t{400}}) {
    Bytes odd = command(dw::kCmdAcceptOffer, 0);
    odd.resize(size);
    EXPECT_TRUE(send(odd).messages.empty()) << size;
    EXPECT_EQ(last_record(), "quest 2594 refused: of " + std::to_string(size) + " bytes");
  }
  // Refused sizes must not consume the proposal: the same command at its proper size still brings
  // the table, the log and the chain.
  EXPECT_EQ(send(command(dw::kCmdAcceptOffer, 0)).messages.size(), 3u) << "the proposal still waits";
}

TEST_F(DevOfficer, AHuntCountsForTheFirstOpenOfficerQuestAndTheSlimeAchievement) {
  const dw::Reply lone = chat(std::string(dw::kHuntLine));
  ASSERT_EQ(lone.messages.size(), 1u) << "no quest to count for: the achievement only";
  EXPECT_EQ(sub_code(lone.messages[0]), 3209);
  // The hunt writes the achievement's line after the quest's, so the quest's is the last but one.
  EXPECT_EQ(world.record.lines()[world.record.lines().size() - 2], "quest hunt: no officer quest hunting");

  // The board quest and the proposed one are held together, to show which of them a kill goes to.
  send(accept(0));
  chat(std::string(dw::kOfficerOfferLine));
  send(command(dw::kCmdAcceptOffer, 0));
  // The board's hunt of five fills first, then the proposed hunt of eight.
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    const dw::Reply r = chat(std::string(dw::kHuntLine));
    ASSERT_EQ(r.messages.size(), 2u);
    const Bytes& progress = r.messages[0];
    ASSERT_EQ(sub_code(progress), dw::kQuestProgressNotice);
    ASSERT_EQ(progress.size(), 12u);
    const bool board = n <= 5;
    // The count restarts with the second quest: n = 5 reports 5 for the board's hunt, n = 6
    // reports 1 for the proposed one.
    EXPECT_EQ(i32_at(progress, 6), board ? n : n - 5) << "the kills so far";
    EXPECT_EQ(i16_at(progress, 10), board ? dw::officer_slot(0) : dw::kOfficerOfferSlot);
    const Bytes& slimes = r.messages[1];
    ASSERT_EQ(sub_code(slimes), 3209);
    ASSERT_EQ(slimes.size(), 270u);
    EXPECT_EQ(slimes[6], 1) << "one entry";
    EXPECT_EQ(net::get_u16(slimes.data() + 14), dw::kSlimeAchievementId);
    EXPECT_EQ(slimes[16], 0) << "not yet 500";
    // The counter starts at 140 and the lone hunt above already added 1, so n = 1 gives 142 and n
    // = 7 gives 148. It grows whichever quest the kill counts for.
    EXPECT_EQ(i32_at(slimes, 18), 140 + 1 + n);
    EXPECT_EQ(last_record(), "achievement progress 2 " + std::to_string(141 + n) + "/500");
  }
  // The board shows the full hunt's progress.
  const dw::Reply board = send(command(dw::kCmdTalkToOfficer, 0));
  // Message 2 is the board's entry 0, with the kills in the high byte. It stays at 5: the two
  // later kills went to the proposed hunt.
  EXPECT_EQ(i16_at(board.messages[2], 8) >> 8, 5);
}

// Joins the service to the client's message entry without a socket. Requests are built by hand;
// what is tested is the state the answers leave in the client.
class ClientOfficer : public dw::test_world::ClientWithBag {
 protected:
  // Answers are handed over in the order the service gave them, before this returns, so a test can
  // read the screen's state on the next line.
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
  // A reference, not a copy: the later deliver() calls change the board, and the checks after them
  // read the new state through it.
  const QuestOfficerBoard& board = screen.quest_officer_board;
  EXPECT_EQ(board.valid, 1);
  EXPECT_EQ(board.entry_count, dw::kOfficerBoardSize);
  // The header announces the count and each entry adds to this one, so equal numbers mean that the
  // whole board arrived.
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
  // Completed is not handed in: the slot stays filled and the offer pending until the claim below.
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
  // 0 is the "not found" mark, and without a giver the accept below would name nobody.
  ASSERT_NE(giver, 0);
  deliver(command(dw::kCmdAcceptQuest, 0, giver, 1));
  // The giver's quest sits in slot 0, apart from the board's and the proposed quest's slots.
  ASSERT_EQ(screen.quest_slots[0].in_use, 1);
  deliver(command(dw::kCmdCancelQuest, 0));
  EXPECT_EQ(screen.quest_slots[0].in_use, 0);
  EXPECT_TRUE(screen.dialogs()->is_enabled(28)) << "the quest status window tells of the cancellation";
  EXPECT_TRUE(game.quest_tracker.entries().empty());
  // The server's side must forget the quest too, not just the client's slot and log.
  EXPECT_EQ(connection.quest_giver.quest_id, 0);
}

TEST_F(ClientOfficer, EnteringTheWorldBringsTheTrialCountersTheLogShows) {
  // No request is delivered first: the counters are already there when the fixture has brought the
  // client into the world.
  EXPECT_EQ(game.trial_active(), 1);
  EXPECT_EQ(game.trial_completed(), 0);
  for (std::size_t i = 0; i < dw::kDemoTrialCounters.size(); ++i)
    EXPECT_EQ(game.trial_counters()[i], dw::kDemoTrialCounters[i]) << i;
}

TEST_F(ClientOfficer, TheNewQuestOpensTheOfferAndItsAcceptanceTheChainWindow) {
  Screen_OnGame& screen = *get_game_screen();
  deliver(chat(std::string(dw::kOfficerOfferLine)));
  const QuestOfficerOffer& offer = screen.quest_officer_offer;
  EXPECT_EQ(offer.pending, 1);
  EXPECT_EQ(offer.value_n, 8) << "Kill 8";
  EXPECT_EQ(offer.contribution, 15);
  EXPECT_EQ(offer.npc_name, game.get_npc_name(dw::kDemoQuestTarget));
  ASSERT_TRUE(screen.dialogs()->is_enabled(kOfficerWindow));
  // The cast gives null if the window is missing or of another class; the assertion stops the test
  // before mode is read.
  auto* officer = dynamic_cast<DialogBox_QuestOfficer*>(screen.dialogs()->get_dialog(kOfficerWindow));
  ASSERT_NE(officer, nullptr);
  EXPECT_EQ(officer->mode, 1) << "the NEW QUEST pane";

  // "Accept Quest" sends 2594 with no values.
  deliver(command(dw::kCmdAcceptOffer, 0));
  const QuestSlot& slot = screen.quest_slots[static_cast<std::size_t>(dw::kOfficerOfferSlot)];
  EXPECT_EQ(slot.in_use, 1);
  EXPECT_EQ(slot.target_count, 8);
  // The client keeps what is left, while the server sends the kills so far. The two are equal at
  // the start, and one kill turns 8 into 8 - 1 = 7 further down.
  EXPECT_EQ(slot.remaining, 8);
  ASSERT_EQ(game.quest_tracker.entries().size(), 1u);
  EXPECT_EQ(game.quest_tracker.entries()[0].title, "Hunt: 8 Slime");
  const QuestChainState& chain = screen.quest_chain_state;
  EXPECT_EQ(chain.current_step, 0);
  EXPECT_EQ(chain.step_count, dw::kOfficerChainSteps);
  EXPECT_EQ(chain.chain_name, dw::kOfficerChainName);
  EXPECT_TRUE(screen.dialogs()->is_enabled(DialogBox_QuestChain::kId)) << "the chain window shows its steps";

  // A slime slain: the slot's remaining count and the achievement's progress.
  deliver(chat(std::string(dw::kHuntLine)));
  EXPECT_EQ(slot.remaining, 7);
  auto* achievements = dynamic_cast<DialogBox_Achievements*>(screen.dialogs()->get_dialog(DialogBox_Achievements::kId));
  ASSERT_NE(achievements, nullptr);
  // The book has the achievement from the pages sent on entering the world. The hunt's message
  // updates that entry, from 140 to 141.
  const Achievement* slimes = achievements->book.find(dw::kSlimeAchievementId);
  ASSERT_NE(slimes, nullptr) << "the pages of the entry listed it";
  EXPECT_EQ(slimes->progress, 141);
}

}  // namespace
