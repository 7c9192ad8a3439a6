// The traps laid on the map (the game's list) and the hunt board's counts
// (the screen's copy of the server's hunt state).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One trap on the map as the server announced it.
struct WorldTrap {
  std::int32_t id = 0;
  std::int16_t x = 0;  // tile
  std::int16_t y = 0;
  // 1 the player's own trap, 2 someone else's (drawn fainter).
  std::uint8_t owner = 0;
  std::uint8_t kind = 0;  // trap kind
  // Client ms at which it arms; 0 when it is armed already.
  std::int32_t armed_at = 0;
};

struct TrapListState {
  // At most one record per id, in the order the server announced them.
  std::vector<WorldTrap> world_traps;

  // Drops every record with the trap's id, then appends the trap.
  void add_world_trap(const WorldTrap& trap);
  // Drops every record with this id; nothing when there is none.
  void remove_world_trap(std::int32_t id);
};

// The two towns' kills of the four hunted monsters against the required kills.
inline constexpr int kHuntMonsters = 4;
inline constexpr int kHuntCounts = 3 * kHuntMonsters;
inline constexpr int kHuntPedestals = 8;

struct HuntBoardState {
  // First town's four counts, second town's four, then the four required.
  std::array<std::int16_t, kHuntCounts> slime_hunt_counts{};
  // 0 none, 1 first town; any other value is the second town.
  std::uint8_t slime_hunt_winner = 0;
  std::uint8_t slime_hunt_active = 0;  // 0 or 1
  // Bit i: pedestal i holds its item.
  std::uint8_t slime_hunt_pedestals = 0;
};
