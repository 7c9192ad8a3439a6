// What the magic, skill and statistics notices keep between messages that no
// other record holds yet: the server's limits, a few player status flags and
// the ability and boost bookkeeping.
#pragma once

#include <array>
#include <cstdint>

// One timed boost; the text holds at most 23 characters and a terminator.
struct TimedBoost {
  std::uint8_t active = 0;
  std::uint8_t id = 0;
  std::int16_t value = 0;
  std::uint8_t kind = 0;
  std::uint32_t end_ms = 0;
  std::array<char, 24> text{};
};
inline constexpr std::size_t kTimedBoostSlots = 8;

struct ServerLimits {
  std::int32_t max_level = 180;
  std::int32_t warehouse_capacity = 0;
  std::int32_t name_plate = 0;
  // Set only by the player stats message.
  std::int32_t stats_value = 0;
  std::int32_t majestic_limit = 0;
  std::int32_t level_up_limit_a = 0;
  std::int32_t level_up_limit_b = 0;
};

struct MagicStatsState {
  ServerLimits limits;
  std::array<TimedBoost, kTimedBoostSlots> boosts{};
  std::uint8_t flustered = 0;

  // Player status the server reports; while `quiet` is set HP, MP and SP
  // changes are stored without being reported.
  std::uint8_t quiet = 0;
  std::uint8_t allegiance_hidden = 0;
  std::uint8_t held = 0;
  std::int32_t player_value_a = 0;
  std::int32_t player_value_b = 0;
  std::int32_t player_value_f = 0;
  std::uint8_t player_value_g = 0;

  // The game screen's ability bookkeeping.
  std::uint8_t ability_use_wait = 0;
  std::uint32_t special_ability_ms = 0;
};
