// The weekly ladder as the server last sent it: the part of the game screen's
// guild state (guild_state.h) the event notices write.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::size_t kWeeklyLadderSize = 427;

struct GuildPanelState {
  // The notification itself, bytes 0..426, its text fields closed by zeros.
  std::array<std::uint8_t, kWeeklyLadderSize> ladder{};
  std::uint8_t ladder_received = 0;
  std::uint32_t ladder_received_ms = 0;
};
