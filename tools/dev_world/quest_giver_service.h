// The development world's quest giver: "/dev quest" in chat makes the giver
// standing in the field offer three quests; accepting one fills a quest slot
// and the quest list, asking again reports it done, and choosing a reward
// hands it in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/quest_lists.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kQuestLine = "/dev quest";
inline constexpr std::uint16_t kCmdAcceptQuest = 2747;
inline constexpr std::uint16_t kCmdChooseReward = 2748;
inline constexpr std::uint16_t kCmdQuestWindowClosed = 2778;
inline constexpr std::uint16_t kQuestOfferNotice = 3077;
inline constexpr std::uint16_t kQuestSlotNotice = 2918;
inline constexpr std::uint16_t kQuestRewardNotice = 2921;
inline constexpr std::uint16_t kActiveQuestsNotice = 3080;
inline constexpr std::string_view kQuestStage = "quest";
inline constexpr int kDemoQuestCount = 3;
inline constexpr int kQuestSlotCount = 15;
// The Slime, the monster every demo quest hunts.
inline constexpr std::int16_t kDemoQuestTarget = 1;
inline constexpr std::int32_t kDemoQuestExperience = 500;
inline constexpr std::int32_t kDemoQuestContribution = 5;

// The giver's quest the player took; none while `quest_id` is 0.
struct QuestGiverState {
  std::int8_t quest_id = 0;
  // Its slot in the client's quest table.
  int slot = -1;
  // Reported done by the second offer, so a reward may be chosen.
  bool done = false;
};

struct QuestAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The giver's taken quest as the quest log and the slot table hold it; none
// while no quest is taken.
std::vector<QuestListLine> giver_list_lines(const QuestGiverState& state);
std::vector<QuestTableLine> giver_table_lines(const QuestGiverState& state, std::uint16_t giver_id);

// The offer of the giver with object id `giver_id` (0: none stands in the
// field, and nothing is sent): three quests, one with a timed reward, and
// two speech lines; the player's taken quest shows in progress, then done.
QuestAnswer offer_quests(QuestGiverState& state, std::uint16_t giver_id);

// The quest giver's three commands, each the 27-byte common command with the
// giver in its first value; other givers and sizes are refused in the record.
QuestAnswer answer_accept_quest(QuestGiverState& state, std::uint16_t giver_id, const Bytes& message);
QuestAnswer answer_choose_reward(QuestGiverState& state, std::uint16_t giver_id, const Bytes& message);
QuestAnswer answer_quest_window_closed(std::uint16_t giver_id, const Bytes& message);

}  // namespace qm::dev_world
