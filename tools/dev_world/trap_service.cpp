/*
 * Keeps the standing traps and turns belt, throw and disarm commands into notices plus a text
 * record. A belt command stores the slot kinds that later throws read, and a throw adds a trap
 * with a fuse to the placed list. From there a trap leaves by a disarm or when step_traps finds
 * its fuse run out, so step_traps has to be called repeatedly with the same clock that the throws
 * use. Refused commands send no messages and only explain themselves in the record.
 */
#include "tools/dev_world/trap_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "client/windows/traps/trap_kinds.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/spell_service.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kTrapShown = 3124;
constexpr std::uint16_t kTrapTriggered = 3125;
constexpr std::uint16_t kTrapGone = 3126;
constexpr std::uint16_t kAlarmHit = 3225;
constexpr std::uint8_t kNotArmed = 0;
constexpr std::uint8_t kArmed = 1;
// Not from the player's belt: no cooldown starts.
constexpr std::int8_t kNoBeltSlot = -1;
constexpr std::size_t kAlarmNameField = 12;
// The item list ends with 100 spell bytes and 60 skill bytes.
constexpr std::size_t kLearnedBlock = 160;
// Every trap command carries tiles at 6 and 8 and its value at 11.
constexpr std::size_t kTrapCommandMinSize = 15;
// A client that throws without pause must not grow the list for ever; the
// fuses empty it again within seconds.
constexpr std::size_t kPlacedLimit = 64;

// Neither reader checks bounds; the command handlers compare the size with kTrapCommandMinSize
// first.
std::int16_t i16_at(const Bytes& m, std::size_t at) { return static_cast<std::int16_t>(net::get_u16(m.data() + at)); }
std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

std::string tile_text(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

Bytes shown_bytes(const PlacedTrap& trap, std::int8_t slot, std::uint8_t armed) {
  return qm::test::MessageBuilder(net::kMsgNotify, kTrapShown)
      .i32(6, trap.id)
      .i16(10, trap.x)
      .i16(12, trap.y)
      .u8(14, trap.owner)
      .u8(15, trap.kind)
      .u8(16, static_cast<std::uint8_t>(slot))
      .u8(17, armed)
      .bytes();
}

Bytes triggered_bytes(const PlacedTrap& trap) {
  return qm::test::MessageBuilder(net::kMsgNotify, kTrapTriggered)
      .i32(6, trap.id)
      .i16(10, trap.x)
      .i16(12, trap.y)
      .u8(14, trap.owner)
      .bytes();
}

}  // namespace

// Each spell has one byte, indexed by its id, so Frozen Ground (45) is marked 160 - 45 = 115 bytes
// before the end. Ids must stay below 100 or the mark would land in the skill bytes. A message
// shorter than the block is left as it is.
void mark_trap_spells_learned(Bytes& item_list) {
  if (item_list.size() < kLearnedBlock) return;
  const std::size_t spells_at = item_list.size() - kLearnedBlock;
  for (const DemoTrapSpell& spell : kDemoTrapSpells) item_list[spells_at + static_cast<std::size_t>(spell.id)] = 1;
}

TrapAnswer answer_trap_belt(DemoTraps& traps, const Bytes& message, int foreign_x, int foreign_y) {
  if (message.size() < kTrapCommandMinSize) return {{}, "2722 short"};
  traps.belt = i32_at(message, 11);
  TrapAnswer answer;
  answer.record = "belt";
  for (int slot = 0; slot < trap_slot_count; ++slot) {
    // Each slot is one byte: a belt of 0x0304 has kind 4 in slot 0, kind 3 in slot 1 and 0 in the
    // rest.
    answer.record += " " + std::to_string((static_cast<std::uint32_t>(traps.belt) >> (8 * slot)) & 0xFF);
  }
  // The flag, not the list, decides this, so the trap does not come back with a later belt after
  // it has been disarmed. Its goes_off_at keeps the default, the largest time there is, which
  // step_traps does not reach.
  if (!traps.foreign_laid) {
    traps.foreign_laid = true;
    PlacedTrap trap;
    trap.id = traps.next_id++;
    trap.x = static_cast<std::int16_t>(foreign_x);
    trap.y = static_cast<std::int16_t>(foreign_y);
    trap.owner = kForeignTrap;
    trap.kind = kForeignTrapKind;
    traps.placed.push_back(trap);
    answer.messages.push_back(shown_bytes(trap, kNoBeltSlot, kArmed));
    answer.record += ", another's trap at " + tile_text(foreign_x, foreign_y);
  }
  return answer;
}

TrapAnswer answer_trap_throw(DemoTraps& traps, const Bytes& message, std::uint64_t now_ms) {
  if (message.size() < kTrapCommandMinSize) return {{}, "2723 short"};
  const std::int16_t x = i16_at(message, 6);
  const std::int16_t y = i16_at(message, 8);
  const std::int32_t slot = i32_at(message, 11);
  // This has to come before the shift below, where a negative or oversized slot would give an
  // undefined shift count.
  if (slot < 0 || slot >= trap_slot_count) return {{}, "throw refused: slot " + std::to_string(slot)};
  const auto kind = static_cast<std::uint8_t>((static_cast<std::uint32_t>(traps.belt) >> (8 * slot)) & 0xFF);
  if (find_trap_kind(kind) == nullptr) return {{}, "throw refused: slot " + std::to_string(slot) + " empty"};
  // The other character's trap counts towards this limit too, as it stands in the same list.
  if (traps.placed.size() >= kPlacedLimit) return {{}, "throw refused: too many traps"};

  // The id is taken only after every check has passed, so a refused throw uses none up. Thrown at
  // 5000, the trap is due from 15000 on.
  const PlacedTrap trap{traps.next_id++, x, y, kOwnTrap, kind, now_ms + kTrapFuseMs};
  traps.placed.push_back(trap);
  return {{shown_bytes(trap, static_cast<std::int8_t>(slot), kNotArmed)},
          "throw " + std::to_string(kind) + " at " + tile_text(x, y)};
}

TrapAnswer answer_adjacent_trap(DemoTraps& traps, const Bytes& message) {
  if (message.size() < kTrapCommandMinSize) return {{}, "2780 short"};
  const std::int32_t id = i32_at(message, 11);
  // The search goes by id alone, so own and foreign traps can both be taken away. A second disarm
  // of the same id finds nothing and is refused.
  const auto it = std::find_if(traps.placed.begin(), traps.placed.end(),
                               [id](const PlacedTrap& trap) { return trap.id == id; });
  if (it == traps.placed.end()) return {{}, "disarm refused: no trap " + std::to_string(id)};
  traps.placed.erase(it);
  return {{qm::test::MessageBuilder(net::kMsgNotify, kTrapGone).i32(6, id).bytes()},
          "disarm " + std::to_string(id)};
}

TrapAnswer step_traps(DemoTraps& traps, std::uint64_t now_ms) {
  TrapAnswer answer;
  // The loop and the erase below share this test and the same now_ms, so exactly the traps that
  // were announced are removed. Erasing waits until after the loop because it would invalidate the
  // iteration.
  const auto due = [now_ms](const PlacedTrap& trap) { return trap.goes_off_at <= now_ms; };
  for (const PlacedTrap& trap : traps.placed) {
    if (!due(trap)) continue;
    answer.messages.push_back(triggered_bytes(trap));
    answer.record += (answer.record.empty() ? "went off " : " ") + std::to_string(trap.id);
    // The lightning trap's strike is its spell cast onto the one who stepped
    // on it, so the client plays the spell's bolt from the sky there.
    const TrapKind* kind = find_trap_kind(trap.kind);
    if (trap.kind == kLightningTrapKind && kind != nullptr) {
      const Tile tile{trap.x, trap.y};
      // The trap's tile is passed for both positions of the cast, and the event follows the trap's
      // own trigger notice.
      answer.messages.push_back(cast_event_bytes(tile, tile, kind->spell));
      answer.record += " (" + std::string(kind->name) + " strikes " + tile_text(trap.x, trap.y) + ")";
    }
  }
  std::erase_if(traps.placed, due);
  return answer;
}

Bytes alarm_bytes(int x, int y, std::string_view name) {
  return qm::test::MessageBuilder(net::kMsgNotify, kAlarmHit)
      .i16(6, static_cast<std::int16_t>(x))
      .i16(8, static_cast<std::int16_t>(y))
      .u16(10, kAlarmDurationMs)
      .text(12, std::string(name), kAlarmNameField)
      .bytes();
}

}  // namespace qm::dev_world
