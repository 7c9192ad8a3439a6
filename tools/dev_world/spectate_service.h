// The development server's answer to "/spec Name" with another demo
// character's name: the player goes into observer mode (2930) and that
// character strolls a round three tiles about the player's tile, near enough
// for the observer's view to follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/crowd.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint64_t kStrollStepMs = 700;
inline constexpr int kStrollRadius = 3;
// A player id past the crowd's and the watched fighters'.
inline constexpr std::uint16_t kStrollerId = 1310;

struct SpecStroll {
  bool active = false;
  CrowdMember walker;
  // The walkable tiles of the round, in walking order.
  std::vector<Tile> round;
  std::size_t step = 0;
  std::uint64_t next_ms = 0;
};

// The first word after "/spec" (any case); empty for another line.
std::string spec_target(std::string_view line);

// Observer on and the walker on its first tile; nothing when the round
// around `player` has no walkable tile. NPCs' tiles are walked around.
std::vector<Bytes> start_stroll(SpecStroll& stroll, std::string_view name, std::uint16_t player_type,
                                const DemoMap& map, Tile player, std::uint64_t now_ms,
                                const std::vector<NpcPlace>& npcs = {});
// The walker's next step once kStrollStepMs have passed.
std::vector<Bytes> step_stroll(SpecStroll& stroll, std::uint64_t now_ms);

}  // namespace qm::dev_world
