// The client's whole quest list (3080) and quest slot table (3088) as the
// development world resends them; the quest giver and the quest officer
// each add their own quests, so neither list forgets the other's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kQuestTableNotice = 3088;

// One quest of the quest log.
struct QuestListLine {
  std::int8_t kind = 1;
  std::int16_t id = 0;
  std::string name;
  std::string description;
  std::int16_t count = 0;
  std::int16_t goal = 0;
  bool done = false;
};

// One used slot of the quest slot table (0..14).
struct QuestTableLine {
  int slot = 0;
  std::int16_t client = 0;
  std::int16_t kind = 1;
  std::int16_t contribution = 0;
  std::int16_t target_type = 0;
  std::int16_t target_count = 0;
  bool completed = false;
  std::int16_t remaining = 0;
  std::string map;
};

Bytes quest_list_bytes(const std::vector<QuestListLine>& lines);
Bytes quest_table_bytes(const std::vector<QuestTableLine>& lines);

}  // namespace qm::dev_world
