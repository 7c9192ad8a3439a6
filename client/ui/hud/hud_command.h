// The 27-byte common command the HUD sends (combat mode, talent use), and the
// one place it leaves through, so tests can read what would be sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class CGame;

namespace qm::hud {

inline constexpr std::size_t kHudCommandSize = 27;
inline constexpr std::uint16_t kCommandCombatMode = 2571;
inline constexpr std::uint16_t kCommandTalentUse = 2734;
inline constexpr std::uint16_t kCommandTalentRequest = 2774;
inline constexpr std::uint16_t kCommandTalentTree = 2775;

struct HudTarget {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t object_id = 0;
};

std::array<std::uint8_t, kHudCommandSize> build_hud_command(std::uint16_t command,
                                                            std::int16_t value1,
                                                            std::int16_t value2,
                                                            const HudTarget& target,
                                                            std::uint32_t client_time);

// Sends through the game's session, or to the sink while one is installed.
bool send_hud_command(CGame* game, const std::array<std::uint8_t, kHudCommandSize>& bytes);
using HudCommandSink = std::function<void(const std::uint8_t*, std::size_t)>;
void set_hud_command_sink(HudCommandSink sink);

// The player's tile, (0, 0) without a player.
void player_tile(const CGame* game, std::int16_t& x, std::int16_t& y);
// The pending target as the talent use sends it: (-1, -1, 0) when none.
HudTarget pending_target(const CGame* game);

}  // namespace qm::hud
