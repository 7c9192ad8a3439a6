/*
 * Holds the constant table of trap rows and two lookups by kind id. One scans the table and gives
 * null for an unknown id; the other indexes a separate colour array and gives white.
 */
#include "client/windows/traps/trap_kinds.h"

const std::array<TrapKind, kTrapKindCount> trap_kinds = {{
    {1, "fire", "Fire Trap", "Bursts into a wall of flames that burns every enemy in the area.", 40, 30, 10000, 3},
    {2, "frost", "Frost Trap", "Freezes the ground: enemies in the area are slowed.", 45, 40, 14000, 3},
    {3, "poison", "Poison Trap", "Releases a poison cloud that stays on the ground.", 46, 40, 14000, 3},
    {4, "lightning", "Lightning Trap", "Strikes the enemy and jumps to 2 more enemies nearby.", 43, 45, 16000, 1},
    {5, "snare", "Snare Trap", "The enemy cannot move (can still attack and cast).", 35, 25, 18000, 1},
    {6, "alarm", "Alarm Trap", "No damage. Marks the enemy on your side's minimap and warns you.", -1, 10, 6000, 1},
    {7, "cancel", "Cancel Trap", "Removes magic protections (PFM, PFA, Defense Shield) in the area.", 76, 60, 30000, 3},
}};

namespace {
// Indexed by kind id, not by row position: entry 0 is the white for "no kind" and fire's colour is
// entry 1. A new kind needs an entry here as well as a row above.
constexpr std::array<std::uint32_t, kTrapKindCount + 1> kColours = {
    0xFFFFFF, 0xFF8A30, 0x7ECEFF, 0x96E25C, 0xC4B0FF, 0xDEBE84, 0xFFD660, 0xD680FF};
}  // namespace

const TrapKind* find_trap_kind(int kind) {
  for (const TrapKind& row : trap_kinds) {
    if (row.id == kind) return &row;
  }
  return nullptr;
}

std::uint32_t trap_kind_colour(int kind) {
  if (kind < 0 || kind > kTrapKindCount) return kColours[0];
  return kColours[static_cast<std::size_t>(kind)];
}
