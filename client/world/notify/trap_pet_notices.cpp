// Traps on the map and the player's pets: the trap list the trap markers
// draw, trap effects and alarms, the pet list the world drawing matches pets
// by, the pet details the pet window shows, and the pet window's commands.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/character/pet_summon_fx.h"
#include "client/net/messages.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/notify/notify_families.h"
#include "client/world/notify/party_notices.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint32_t kAppearDelayMs = 1000;
constexpr std::uint8_t kOwnTrap = 1;
// A server that never removes its traps must not grow the list for ever.
constexpr std::size_t kTrapListLimit = 1000;
constexpr int kTrapBurstEffect = 5;
constexpr std::array<int, 2> kTrapEffects = {12, 50};
constexpr std::size_t kAlarmNameWidth = 12;

// Command number that send_pet_command puts on outgoing pet window commands; the offsets below
// belong to incoming messages.
constexpr std::uint16_t kPetCommand = 2688;
constexpr std::size_t kPetKeyAt = 6;
// Slot i starts at 10 + i * 60, so slot 2 starts at 130 and ends just before the bonuses at 190.
constexpr std::size_t kPetSlotsAt = 10;
constexpr std::size_t kPetSlotSize = 60;
constexpr std::size_t kPetBonusesAt = 190;
// Where each stored bonus travels: wire order, but the value at 214 stands
// ahead of those at 206 and 210.
constexpr std::array<std::size_t, kPetBonusCount> kPetBonusWire = {190, 194, 198, 202, 214, 206, 210, 218, 222,
                                                                   226, 230, 234, 238, 242, 246, 250, 254};
// Ties the table to the named offset, so moving one without the other stops the build.
static_assert(kPetBonusWire[0] == kPetBonusesAt);

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The trap goes into the list before the size check, so the list never stays above kTrapListLimit
// once this returns.
void trap_placed(CGame& game, const NotifyReader& message) {
  const std::uint32_t now = now_ms();
  WorldTrap trap;
  trap.id = message.i32(6);
  trap.x = message.i16(10);
  trap.y = message.i16(12);
  trap.owner = message.u8(14);
  trap.kind = message.u8(15);
  // A nonzero byte 17 stores 0; otherwise the time one second ahead is stored, so a message
  // handled at 5000 gives 6000.
  trap.armed_at = message.u8(17) != 0 ? 0 : static_cast<std::int32_t>(now + kAppearDelayMs);
  // Read as signed so that a byte of 255 becomes -1 and fails the range check below instead of
  // naming a belt slot.
  const std::int8_t belt_slot = message.i8(16);
  if (trap.owner == kOwnTrap && belt_slot >= 0 && belt_slot < trap_slot_count) on_trap_cooldown(belt_slot);
  game.add_world_trap(trap);
  auto& traps = game.world_traps;
  // Erases from the front and keeps the last 1000 entries: with 1001 in the list exactly one goes.
  if (traps.size() > kTrapListLimit) traps.erase(traps.begin(), traps.end() - kTrapListLimit);
}

// Plays the effects at the trap's tile and then drops the trap. The removal stands outside the
// check, so the list stays right even when there is no effect manager.
void trap_triggered(CGame& game, const NotifyReader& message) {
  if (game.effects != nullptr) {
    // Turns a tile number into the pixel at the middle of its 32-pixel tile: tile 10 gives 336.
    const int x = message.i16(10) * 32 + 16;
    const int y = message.i16(12) * 32 + 16;
    if (message.u8(14) == kOwnTrap) game.effects->add_effect(kTrapBurstEffect, x, y, 0, 0, 0, 1, 0);
    for (const int effect : kTrapEffects) game.effects->add_effect(effect, x, y, 0, 0, 0, 1, 0);
  }
  game.remove_world_trap(message.i32(6));
}

void alarm_trap(CGame& game, const NotifyReader& message) {
  // The name field may be full, without its closing zero.
  on_alarm_trap(game, message.i16(6), message.i16(8), message.text(12, kAlarmNameWidth), message.u16(10));
}

// The entry's key is the pet's id and kind as they travel, which is also how
// the server names the pet's map object.
void pet_entry(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  std::array<char, 5> key{};
  message.copy(kPetKeyAt, key.data(), key.size());
  auto& table = player->pet_table;
  auto it = std::find_if(table.begin(), table.end(), [&](const PetTableEntry& e) { return e.key == key; });
  if (it == table.end()) {
    // Makes room before adding, so the table never exceeds kPetTableSize; a full table loses its
    // front entry. Both the erase and the emplace can invalidate iterators, which is why the new
    // entry is looked up again from the end.
    if (table.size() >= kPetTableSize) table.erase(table.begin(), table.end() - (kPetTableSize - 1));
    table.emplace_back();
    it = table.end() - 1;
    it->key = key;
    // Byte 10 is also the last of the five key bytes, so a known entry already has the right kind
    // and only a new one sets it.
    it->kind = message.u8(10);
  }
  // Cleared first because the copy writes only the new name's length: "Rex" over "Shadow" would
  // otherwise read "Rexdow".
  it->name.fill('\0');
  const std::string name = message.text(12, it->name.size());
  std::memcpy(it->name.data(), name.data(), name.size());
  it->level = message.i8(33);
  it->health_percent = message.u8(34);
  it->second_percent = message.u8(35);
  it->mode = message.u8(36);
  it->extra = message.u8(37);
  // Runs for an update of a known pet as well as for a new one, under the same five-byte key.
  PetSummonFx::start(PetSummonFx::key_of(std::string_view(key.data(), key.size())));
}

// Reads one slot whose first byte is at the given offset; every field offset below is relative to
// it.
PetSlot read_pet_slot(const NotifyReader& message, std::size_t at, std::uint32_t now) {
  PetSlot slot;
  slot.species = message.u8(at);
  const std::string name = message.text(at + 1, slot.name.size());
  std::memcpy(slot.name.data(), name.data(), name.size());
  slot.spare = message.u8(at + 21);
  slot.level = message.u8(at + 22);
  slot.hp = message.i32(at + 23);
  slot.max_hp = message.i32(at + 27);
  slot.hunger = message.i32(at + 31);
  slot.mana = message.i32(at + 35);
  slot.max_mana = message.i32(at + 39);
  const std::int32_t respawn_seconds = message.i32(at + 43);
  // The wire carries seconds left, the slot keeps a client clock time: 30 seconds at 100000 gives
  // 130000. Zero or a negative count stores 0.
  slot.respawn_at = respawn_seconds < 1 ? 0 : now + static_cast<std::uint32_t>(respawn_seconds) * 1000U;
  slot.pet_class = message.u8(at + 47);
  for (std::size_t i = 0; i < slot.spells.size(); ++i) slot.spells[i] = message.u8(at + 48 + i);
  // Held between 1 and 3, matching the three spell bytes at 48 to 50: a 0 becomes 1 and a 9
  // becomes 3.
  slot.spell_slots = std::clamp<std::uint8_t>(message.u8(at + 51), 1, 3);
  slot.quest_mode = message.i32(at + 52) != 0 ? 1 : 0;
  slot.combat_mode = message.u8(at + 56);
  return slot;
}

void pet_details(CGame& game, const NotifyReader& message) {
  CPlayer* player = game.player;
  if (player == nullptr) return;
  // Read once so that the respawn times of all slots are counted from the same moment.
  const std::uint32_t now = now_ms();
  const std::uint32_t equipped = message.u32(6);
  for (std::size_t i = 0; i < kPetSlots; ++i) {
    player->pets[i] = read_pet_slot(message, kPetSlotsAt + i * kPetSlotSize, now);
  }
  for (std::size_t i = 0; i < kPetBonusCount; ++i) player->pet_bonuses[i] = message.i32(kPetBonusWire[i]);
  player->equipped_pet_slot = equipped;
  // The raw number is stored above, but the selection gets -1 for anything past the last slot. The
  // comparison is unsigned, so a wire value of -1 also ends up there.
  choose_selected_pet_slot(*player, equipped < kPetSlots ? static_cast<int>(equipped) : -1);
}

}  // namespace

// Sends nothing and returns false without a player, since the message carries the player's
// position. A null text travels as an empty one.
bool CGame::send_pet_command(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, const char* text) {
  if (player == nullptr) return false;
  using namespace qm::shared::net;
  std::array<std::uint8_t, kPositionCommandSize> message{};
  make_long_command(message.data(), kPetCommand, player->x, player->y, a, text != nullptr ? text : "");
  // The three values are written after make_long_command, so they stand whatever it left in those
  // bytes. The last one covers bytes 65 to 68, so the buffer needs at least 69.
  put_u32(message.data() + 15, static_cast<std::uint32_t>(b));
  put_u32(message.data() + 19, static_cast<std::uint32_t>(c));
  put_u32(message.data() + 65, static_cast<std::uint32_t>(d));
  return send_message(message.data(), message.size());
}

// Both 3125 and 3126 remove the trap named at offset 6, but only 3125 plays effects first. Unknown
// codes are ignored.
void notify_traps_pets(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 3124:
      trap_placed(game, message);
      break;
    case 3126:
      game.remove_world_trap(message.i32(6));
      break;
    case 3125:
      trap_triggered(game, message);
      break;
    case 3225:
      alarm_trap(game, message);
      break;
    case 3012:
      pet_entry(game, message);
      break;
    case 3011:
      pet_details(game, message);
      break;
    default:
      break;
  }
}
