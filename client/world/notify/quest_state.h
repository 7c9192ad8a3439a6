// What the game screen keeps of the player's quests for the quest windows:
// the fifteen quest slots and the summaries as they arrive.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kQuestSlots = 15;

// One entry of the server's quest slot table, as the quest windows read it.
struct QuestSlot {
  std::uint8_t in_use = 0;
  // Done and waiting to be reported.
  std::uint8_t completed = 0;
  // Who gave the quest; 4 is shown as "Dizudur".
  std::int16_t client = 0;
  // 1 monster hunt, 7 observation.
  std::int16_t kind = 0;
  std::int16_t contribution = 0;
  std::int16_t target_type = 0;
  std::int16_t target_count = 0;
  // pos_x 0 means the quest has no area.
  std::int16_t pos_x = 0;
  std::int16_t pos_y = 0;
  std::int16_t range = 0;
  std::int16_t remaining = 0;
  // A key starting with "NONE" means anywhere.
  std::string map;
};

// The quest chain the server last reported; current_step is 0-based.
struct QuestChainState {
  std::int32_t chain_id = 0;
  std::int32_t current_step = 0;
  std::int32_t step_count = 0;
  std::string chain_name;
};

struct QuestStatusSummary {
  std::array<std::int16_t, 4> values{};
  std::int32_t wide_value = 0;
  std::int16_t last_value = 0;
};

struct QuestNotice {
  std::uint8_t shown = 0;
  std::uint16_t value = 0;
  std::string text;
  std::uint32_t set_ms = 0;
};
