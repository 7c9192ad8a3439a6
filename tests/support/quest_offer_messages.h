// Builds a quest giver's offer notification (3077) from plain fields, for the
// client's tests and the development server alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

struct QuestOfferReward {
  std::string name;
  std::int8_t type = 0;
  std::int16_t item_id = 0;
  std::int32_t amount = 0;
};

struct QuestOfferObjective {
  std::int16_t item_id = 0;
  std::int16_t required = 0;
  std::int16_t progress = 0;
};

struct QuestOfferRecord {
  std::int8_t id = 0;
  std::string name;
  std::string description;
  std::int16_t progress = 0;
  std::int16_t goal = 0;
  std::array<QuestOfferReward, 2> rewards{};
  std::int8_t no_target_card = 0;
  // At most six are written (the record has room for six); the count byte
  // says objectives.size() unless objective_count is set.
  std::vector<QuestOfferObjective> objectives;
  int objective_count = -1;
  std::int16_t target_type = -1;
  std::string target_map;
};

struct QuestOfferFields {
  std::uint16_t giver_id = 0;
  std::int8_t state = 0;
  std::int8_t active_index = -1;
  std::int8_t completed_index = -1;
  // The count byte says quests.size() unless count is set.
  int count = -1;
  std::int32_t cooldown_seconds = 0;
  std::array<std::string, 3> speech{};
  std::vector<QuestOfferRecord> quests;
};

inline constexpr std::uint16_t kQuestOfferNotice = 3077;
inline constexpr std::size_t kQuestOfferHeader = 208;
inline constexpr std::size_t kQuestOfferRecord = 599;

// The header and one record per quest; texts cut to their fields.
std::vector<std::uint8_t> quest_offer_bytes(const QuestOfferFields& fields);

}  // namespace qm::test
