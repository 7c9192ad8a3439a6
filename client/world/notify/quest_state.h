// What the game screen keeps of the player's quests for the quest windows:
// the fifteen quest slots, the summaries, the quest officer's offer and the
// steps of a quest chain as they arrive.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kQuestSlots = 15;
inline constexpr int kQuestChainSteps = 20;

struct QuestSlot {
  std::uint8_t used = 0;
  // Complete and waiting for its reward.
  std::uint8_t completed = 0;
  // Values 0, 3 and 4 identify the quest; 4 is also its target count and 7
  // the slot number (1..15) the server gives.
  std::array<std::uint16_t, 8> values{};
  std::uint16_t remaining = 0;
  std::string title;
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
