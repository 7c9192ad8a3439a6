// What the game screen keeps of the player's quests for the quest windows:
// the fifteen quest slots and the summaries as they arrive.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kQuestSlots = 15;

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
