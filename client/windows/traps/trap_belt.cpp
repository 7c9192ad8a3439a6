// The belt's rules: which slot may be aimed, where a throw may land, how a
// kind moves between slots, and how the belt follows the character from map
// to map.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/windows/items/item.h"
#include "client/windows/traps/trap_state.h"
#include "client/windows/traps/trap_texts.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint16_t kBeltCommand = 2722;
constexpr std::uint16_t kThrowCommand = 2723;
constexpr std::uint16_t kAdjacentTrapCommand = 2780;
constexpr std::uint8_t kOthersTrap = 2;
constexpr std::uint8_t kLineColour = 10;
constexpr std::size_t kMaxSpellIndex = 99;

bool valid_slot(int slot) { return slot >= 0 && slot < trap_slot_count; }

int tile_distance(int ax, int ay, int bx, int by) { return std::max(std::abs(ax - bx), std::abs(ay - by)); }

// The 27-byte command with a value at 11 and no time stamp.
void send_trap_command(CGame& game, std::uint16_t command, std::int16_t x, std::int16_t y,
                       std::int32_t value) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  make_common_command(message.data(), command, x, y, 0, 0);
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(value));
  game.send_message(message.data(), message.size());
}

// The first rule the slot fails, as its event line; null when it may be aimed.
const char* slot_refusal(const CGame& game, int slot) {
  const TrapKind* kind = trap_slot_kind(slot);
  if (kind == nullptr) return trap_text::kEmptySlot;
  if (!game.knows_trap_spell(*kind)) return trap_text::kSpellUnknown;
  if (trap_slot_cooldown_left(slot) > 0) return trap_text::kNotReady;
  if (game.count_trap_kits() == 0) return trap_text::kNoKits;
  return nullptr;
}

// Applies the rules to the slot; the refusal goes to the event lines.
bool try_aim(CGame& game, int slot) {
  if (const char* refusal = slot_refusal(game, slot)) {
    game.add_event_message(refusal, kLineColour, true);
    return false;
  }
  TrapState& s = TrapState::instance();
  s.armed_slot = slot;
  s.wheel_open = 0;
  return true;
}

}  // namespace

bool CGame::knows_trap_spell(const TrapKind& kind) const {
  if (kind.spell < 0) return true;
  if (player == nullptr || static_cast<std::size_t>(kind.spell) > kMaxSpellIndex) return false;
  return player->spells_known[static_cast<std::size_t>(kind.spell)] >= 1;
}

int CGame::count_trap_kits() const {
  if (player == nullptr) return 0;
  std::uint64_t total = 0;
  for (const auto& item : player->inventory) {
    if (item == nullptr || item->id != kMagicTrapItem) continue;
    total += std::max<std::uint64_t>(item->count, 1);
  }
  return static_cast<int>(std::min<std::uint64_t>(total, 0x7FFFFFFF));
}

bool CGame::select_trap_slot(int slot) {
  if (!valid_slot(slot)) return false;
  return try_aim(*this, slot);
}

void CGame::send_trap_belt() {
  if (player == nullptr) return;
  send_trap_command(*this, kBeltCommand, player->x, player->y, pack_trap_slots(TrapState::instance().slots));
}

void CGame::set_trap_slot(int slot, int kind) {
  if (!valid_slot(slot) || player == nullptr) return;
  TrapState& s = TrapState::instance();
  const auto at = static_cast<std::size_t>(slot);
  const auto new_kind = static_cast<std::uint8_t>(kind);
  if (new_kind != 0) {
    for (std::size_t other = 0; other < s.slots.size(); ++other) {
      if (other == at || s.slots[other] != new_kind) continue;
      // The kind keeps its cooldown when it moves.
      s.slots[other] = s.slots[at];
      std::swap(s.ready_at[other], s.ready_at[at]);
      std::swap(s.cooldown[other], s.cooldown[at]);
    }
  }
  s.slots[at] = new_kind;
  s.belt_owner = player->name;
  ConfigManager::get().set_trap_belt(s.belt_owner, pack_trap_slots(s.slots));
  send_trap_belt();
  update_trap_bar_visibility(*this);
}

void CGame::load_trap_belt() {
  if (player == nullptr) return;
  TrapState& s = TrapState::instance();
  if (player->name != s.belt_owner) {
    s.belt_owner = player->name;
    s.slots = unpack_trap_slots(ConfigManager::get().get_trap_belt(s.belt_owner));
    s.ready_at.fill(0);
    s.cooldown.fill(0);
  }
  s.armed_slot = -1;
  s.wheel_open = 0;
  s.alarm_pings.clear();
  send_trap_belt();
  update_trap_bar_visibility(*this);
}

bool CGame::handle_trap_map_click(int tile_x, int tile_y) {
  TrapState& s = TrapState::instance();
  if (s.click_latch != 0 || s.wheel_open != 0) return true;
  if (player == nullptr) return false;
  if (s.armed_slot < 0) {
    const auto it = std::find_if(world_traps.begin(), world_traps.end(), [&](const WorldTrap& t) {
      return t.owner == kOthersTrap && t.x == tile_x && t.y == tile_y;
    });
    if (it == world_traps.end() || tile_distance(player->x, player->y, tile_x, tile_y) > 1) return false;
    send_trap_command(*this, kAdjacentTrapCommand, player->x, player->y, it->id);
    s.click_latch = 1;
    return true;
  }
  s.click_latch = 1;
  // The slot may have become unusable while aimed (cooldown, kits, spell):
  // the throw is refused then and aiming ends, rather than asking the server.
  if (const char* refusal = slot_refusal(*this, s.armed_slot)) {
    add_event_message(refusal, kLineColour, true);
    s.armed_slot = -1;
    return true;
  }
  if (tile_distance(player->x, player->y, tile_x, tile_y) < kTrapThrowReach) {
    send_trap_command(*this, kThrowCommand, static_cast<std::int16_t>(tile_x), static_cast<std::int16_t>(tile_y),
                      s.armed_slot);
    s.armed_slot = -1;
  } else {
    add_event_message(trap_text::kTooFar, kLineColour, true);
  }
  return true;
}
