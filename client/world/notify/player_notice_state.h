// What the player-state and kill notifications keep beyond the player record:
// server values with no other home, the last hit taken and the recent kills.
#pragma once

#include <array>
#include <cstdint>

// The hit the server last reported against the player.
struct LastHitRecord {
  std::uint8_t kind = 0;
  std::int32_t amount = 0;
  std::uint32_t at_ms = 0;
  bool critical = false;
  bool flag = false;
};

inline constexpr std::size_t kKillRingSlots = 5;

struct PlayerNoticeState {
  // Client milliseconds of the latest kills (0 = empty) and the slot written next.
  std::array<std::uint32_t, kKillRingSlots> kill_times{};
  std::uint8_t kill_index = 0;
  std::array<std::int32_t, 6> penalties{};
  // A value the server sets with no meaning the client reads.
  std::int32_t server_value_b = 0;
  std::array<std::int32_t, 5> stat_values{};
  LastHitRecord last_hit;
  // Goes with the player's wanted value; both are cleared together.
  std::int32_t wanted_companion = 0;
};
