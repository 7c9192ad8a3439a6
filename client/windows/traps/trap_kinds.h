// The seven trap kinds a belt slot can hold, their colours on the map, and
// the few numbers every trap rule shares.
#pragma once

#include <array>
#include <cstdint>

struct TrapKind {
  std::uint8_t id = 0;  // 1..7
  // The icon is "sprites/interface/trap_" + stem + ".png".
  const char* stem = "";
  const char* name = "";
  const char* description = "";
  // Index into the magic table; -1: no spell needed.
  std::int16_t spell = -1;
  std::int32_t mana = 0;  // shown only
  std::int32_t cooldown_ms = 0;
  // Tiles per side of the square the trap covers.
  std::int32_t area = 1;
};

inline constexpr int kTrapKindCount = 7;
inline constexpr int trap_slot_count = 4;
// The Magic Trap item every throw needs.
inline constexpr int kMagicTrapItem = 4993;
// A throw target must be closer than this on both axes.
inline constexpr int kTrapThrowReach = 7;
// The trap configuration window and the trap bar.
inline constexpr int kTrapConfigWindowId = 68;
inline constexpr int kTrapBarWindowId = 123;
// How many own traps the server lets stand at once (shown only).
inline constexpr int kTrapOwnLimit = 5;

extern const std::array<TrapKind, kTrapKindCount> trap_kinds;

// The row of a valid kind byte (1..7), null for every other byte: a slot
// holding such a byte is empty for every rule.
const TrapKind* find_trap_kind(int kind);
// RGB; white for kind 0 and anything above 7.
std::uint32_t trap_kind_colour(int kind);
