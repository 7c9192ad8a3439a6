// What the game screen keeps of the player's quests for the quest windows:
// the fifteen quest slots, the summaries, the quest officer's offer and the
// steps of a quest chain as they arrive.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kQuestSlots = 15;
inline constexpr int kQuestChainSteps = 20;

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

struct QuestOfferSummary {
  std::array<std::int16_t, 3> values{};
  std::string text;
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

struct QuestOfficerOffer {
  std::uint8_t kind = 0;
  std::int16_t second_value = 0;
  std::int16_t b = 0;
  std::int32_t c = 0;
  std::int32_t contribution = 0;
  std::int32_t target = 0;
  std::int32_t count = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t range = 0;
  std::string title;
  std::string map;
  std::string npc_name;
  std::string location;
};

struct QuestChainStep {
  std::int32_t step = 0;
  std::int32_t target = 0;
  std::int32_t count = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t range = 0;
  std::int32_t c = 0;
  std::int32_t contribution = 0;
  std::uint8_t flag_a = 0;  // bit 0 of b
  std::uint8_t flag_b = 0;  // bit 1 of b
  std::int32_t b_high = 0;  // bits 8..15 of b
  std::int32_t b = 0;
  std::string map;
};

struct QuestChain {
  std::uint8_t active = 0;
  std::int32_t number = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  std::int32_t contribution = 0;
  std::int32_t count = 0;
  std::int32_t arrival_ms = 0;
  std::int32_t expected_steps = 0;
  std::string map;
  std::array<QuestChainStep, kQuestChainSteps> steps{};
  std::int32_t received_steps = 0;
};
