// The development world's traps: the player knows every trap spell and
// carries a stack of Magic Traps; the belt (2722) is remembered, and the
// first one shows a trap someone else laid beside the player, to disarm. A
// throw (2723) lays the slot's trap (3124), which goes off ten seconds later
// (3125; the Lightning Trap strikes there with Chain Lightning); a disarm
// (2780) of a standing trap takes it away (3126), and "/dev alarm" has
// someone step on an alarm trap near the player (3225).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kAlarmLine = "/dev alarm";
inline constexpr std::string_view kTrapStage = "trap";
inline constexpr std::uint16_t kCmdTrapBelt = 2722;
inline constexpr std::uint16_t kCmdTrapThrow = 2723;
inline constexpr std::uint16_t kCmdAdjacentTrap = 2780;
// The Magic Trap stack (kDemoMagicTrap) the player carries.
inline constexpr std::uint64_t kDemoTrapKits = 5;
// A laid trap waits this long before a demo monster walks into it.
inline constexpr std::uint64_t kTrapFuseMs = 10000;
inline constexpr std::uint16_t kAlarmDurationMs = 12000;
// Where the alarm goes off, from the player's tile.
inline constexpr int kAlarmOffsetX = 3;
inline constexpr int kAlarmOffsetY = -2;
// Where the other character's trap lies, from the player's tile: two steps
// away, so the player walks up to it before it can be disarmed.
inline constexpr int kForeignTrapOffsetX = 2;
inline constexpr int kForeignTrapOffsetY = 1;
inline constexpr std::uint8_t kOwnTrap = 1;
inline constexpr std::uint8_t kForeignTrap = 2;
// The other character's trap: a snare, already armed.
inline constexpr std::uint8_t kForeignTrapKind = 5;
// The kind whose going off also casts its spell (Chain Lightning) onto its tile.
inline constexpr std::uint8_t kLightningTrapKind = 4;

// The magic table entries the trap kinds are based on (the alarm trap needs
// none); all learned on entering the world. The fire trap's, Flame Wall
// (40), is a spell of the book (kDemoSpells).
struct DemoTrapSpell {
  std::int16_t id;
  const char* name;
};
inline constexpr std::int16_t kFireTrapSpell = 40;
inline constexpr std::array<DemoTrapSpell, 5> kDemoTrapSpells = {{
    {45, "Frozen Ground"},
    {46, "Poison Cloud"},
    {43, "Chain Lightning"},
    {35, "Binding Roots"},
    {76, "Dispel Wards"},
}};

struct PlacedTrap {
  std::int32_t id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t owner = kOwnTrap;
  std::uint8_t kind = 0;
  // The other character's trap waits for the player and never goes off.
  std::uint64_t goes_off_at = UINT64_MAX;
};

struct DemoTraps {
  // The four slot kinds as the last 2722 packed them, slot 0 in the low byte.
  std::int32_t belt = 0;
  std::vector<PlacedTrap> placed;
  std::int32_t next_id = 1;
  bool foreign_laid = false;
};

struct TrapAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// Marks the trap spells learned in an item list message.
void mark_trap_spells_learned(Bytes& item_list);

// The first belt of a connection also shows the other character's trap on
// `foreign_x`, `foreign_y`.
TrapAnswer answer_trap_belt(DemoTraps& traps, const Bytes& message, int foreign_x, int foreign_y);
// A throw from a slot holding a valid kind: 3124 for a new own trap, not yet
// armed; from an empty slot or a slot outside 0..3: nothing.
TrapAnswer answer_trap_throw(DemoTraps& traps, const Bytes& message, std::uint64_t now_ms);
// 3126 when the id names a standing trap, nothing otherwise.
TrapAnswer answer_adjacent_trap(DemoTraps& traps, const Bytes& message);
// 3125 for every trap whose fuse has run out, in the order they were laid;
// a Lightning Trap's is followed by the cast of its spell onto its tile.
TrapAnswer step_traps(DemoTraps& traps, std::uint64_t now_ms);
// 3225 at (x, y) with the name of who stepped on it.
Bytes alarm_bytes(int x, int y, std::string_view name);

}  // namespace qm::dev_world
