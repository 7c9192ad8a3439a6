// The development world's quest officer: talking to it shows a board of five
// hunts; one accepted from the board fills a quest slot and the quest log,
// "/dev claim" finishes it and offers its three rewards, and the claim hands
// it in; it also proposes quests of its own. Cancelling a quest from the log
// drops it, the giver's or the officer's alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/quest_giver_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kClaimLine = "/dev claim";
inline constexpr std::string_view kOfficerOfferLine = "/dev officer";
inline constexpr std::string_view kHuntLine = "/dev hunt";
inline constexpr std::uint16_t kCmdAcceptOffer = 2594;
inline constexpr std::uint16_t kCmdTalkToOfficer = 2706;
inline constexpr std::uint16_t kCmdAcceptBoardQuest = 2708;
inline constexpr std::uint16_t kCmdClaimReward = 2709;
inline constexpr std::uint16_t kCmdCancelQuest = 2755;
inline constexpr std::uint16_t kQuestTalkNotice = 2903;
inline constexpr std::uint16_t kQuestRemovedNotice = 2919;
inline constexpr std::uint16_t kQuestCompletedNotice = 2920;
inline constexpr std::uint16_t kOpenOfficerNotice = 3089;
inline constexpr std::uint16_t kQuestProgressNotice = 3042;
inline constexpr std::uint16_t kQuestChainNotice = 3092;
inline constexpr std::int16_t kQuestOfficerNpcType = 10;
inline constexpr std::uint16_t kQuestOfficerOwnerType = 94;
inline constexpr std::int32_t kOfficerBoardKey = 7;
// "Level 2" of five, two of its five quests done.
inline constexpr std::int32_t kOfficerLevel = 1;
inline constexpr int kOfficerBoardSize = 5;
inline constexpr std::int32_t kOfficerTimerSeconds = 600;
inline constexpr std::int16_t kHuntQuestKind = 1;
inline constexpr std::int16_t kObservationQuestKind = 7;
// Each proposed quest the player takes is the next step of this chain.
inline constexpr std::int16_t kOfficerChainId = 1;
inline constexpr std::int16_t kOfficerChainSteps = 3;
inline constexpr const char* kOfficerChainName = "Field Watch";

// One quest of the officer's board as the server holds it.
struct OfficerBoardQuest {
  std::int16_t target_count;
  std::int16_t contribution;
  std::int16_t reward_a;
  std::int16_t reward_b;
  std::int16_t gold;
  const char* map;
  bool completed;
};

// A quest the officer proposes outside its board.
struct OfficerOfferQuest {
  std::int16_t kind;
  std::int16_t target_count;
  std::int16_t contribution;
  // "NONE": anywhere.
  const char* map;
  const char* text;
};

struct QuestOfficerState {
  // Accepted and not yet handed in or cancelled.
  std::array<bool, kOfficerBoardSize> accepted{};
  // Reported done by "/dev claim": its claim waits for a choice.
  std::array<bool, kOfficerBoardSize> finished{};
  // The slimes "/dev hunt" counted for each accepted board quest.
  std::array<std::int16_t, kOfficerBoardSize> kills{};
  // The board quest whose claim waits; -1 while none.
  int claiming = -1;
  // The proposal waiting for an answer (-1 while none) and the one taken
  // (-1 while none), as indexes into officer_offers().
  int offered = -1;
  int held = -1;
  std::int16_t held_kills = 0;
  // Proposals made and taken over the session: the next proposal's kind
  // and the chain's step follow from them.
  int offers_made = 0;
  int offers_taken = 0;
};

struct OfficerAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

const std::array<OfficerBoardQuest, kOfficerBoardSize>& officer_board();
// The hunt, then the observation.
const std::array<OfficerOfferQuest, 2>& officer_offers();
// The quest slot a board quest takes: the giver keeps the first.
int officer_slot(int entry);
// The slot a proposed quest takes, after the board's.
inline constexpr int kOfficerOfferSlot = kOfficerBoardSize + 1;
// The value the claim sends back as its key.
std::int16_t officer_claim_key(int entry);

// The whole quest log: the giver's quest, then the officer's.
Bytes quest_log_bytes(const QuestOfficerState& state, const QuestGiverState& giver);

// Each answer checks the 27-byte command; `officer_id` 0 means no officer
// stands in the field and the talk is refused.
OfficerAnswer answer_officer_talk(const QuestOfficerState& state, std::uint16_t officer_id, const Bytes& message);
OfficerAnswer answer_accept_board_quest(QuestOfficerState& state, const QuestGiverState& giver,
                                        std::uint16_t giver_id, const Bytes& message);
OfficerAnswer claim_officer_quest(QuestOfficerState& state);
OfficerAnswer answer_claim_reward(QuestOfficerState& state, const QuestGiverState& giver,
                                  std::uint16_t giver_id, const Bytes& message);
// "/dev officer": the next proposal (2903 with kind 1 or 7), refused while
// a proposed quest is held.
OfficerAnswer propose_officer_quest(QuestOfficerState& state);
// 2594: the waiting proposal taken into its slot, with the chain's step.
OfficerAnswer answer_accept_offer(QuestOfficerState& state, const QuestGiverState& giver, std::uint16_t giver_id,
                                  const Bytes& message);
// "/dev hunt": one slime more for the first officer quest still hunting.
OfficerAnswer count_officer_kill(QuestOfficerState& state);
// The row is the quest log's: the giver's quest first, then the officer's.
OfficerAnswer answer_cancel_quest(QuestOfficerState& state, QuestGiverState& giver, const Bytes& message);

}  // namespace qm::dev_world
