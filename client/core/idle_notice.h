// The notice that tells the server the player went idle or came back.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::size_t kIdleNoticeSize = 69;
inline constexpr std::uint16_t kIdleCommand = 2943;
inline constexpr std::int32_t kIdleMovePixels = 4;
inline constexpr std::uint32_t kIdleAfterMs = 2000;

// Common command 2943: the player's tile, then 1 (idle) or 0 (active again).
std::array<std::uint8_t, kIdleNoticeSize> make_idle_notice(std::int16_t tile_x, std::int16_t tile_y,
                                                           std::int32_t value);
