// The item list: the player's inventory, warehouse, learned spells and skill
// levels at once, replacing what was there.
#include <cstring>

#include <string>

#include "client/core/game_state.h"
#include "client/core/static_data/static_data_state.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/net/messages.h"
#include "client/core/static_data/item_list.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace qm::shared::net {

namespace {

// Decodes one item list message into the player's inventory, warehouse, spells and skill levels,
// and works out equipped slots and accessory bonuses from the worn items. apply_item_list first
// walks the two record counts to show that the message holds every section, and only then clears
// the old items, so a short message changes nothing. decode_instance reads the fields both record
// kinds share. Equip positions come from core.item_table, so the item definitions must be loaded
// before the list is applied.
constexpr std::size_t kInventoryRecordSize = 109;
constexpr std::size_t kWarehouseRecordSize = 104;
constexpr std::size_t kSpellBytes = kKnownSpellSlots;
constexpr std::size_t kSkillBytes = kSkillSlots;
// The word after an inventory record's count: 1 marks a fish the Fisherman
// sold, which he won't buy back.
constexpr std::size_t kFishermanMarkAt = 51;

std::int16_t i16(const std::uint8_t* p) { return static_cast<std::int16_t>(get_u16(p)); }
// Little-endian: starts at the highest byte and shifts it up as lower ones join.
std::uint64_t u64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The instance fields; `o` shifts the fields after the equipped byte (0 for
// inventory records, -1 for warehouse records, which lack it).
void decode_instance(const std::uint8_t* r, int o, CItem& item) {
  // Lies before the equipped byte, so it takes no offset in either record kind.
  item.count = u64(r + 43);
  item.durability = i16(r + 57 + o);
  item.colour = r[61 + o];
  item.dye = r[62 + o];
  item.attribute_words[4] = i16(r + 63 + o);
  item.attribute_words[5] = r[65 + o];
  item.attribute_words[6] = i16(r + 66 + o);
  for (std::size_t i = 0; i < item.attribute_bytes.size(); ++i) item.attribute_bytes[i] = r[68 + o + i];
  for (std::size_t i = 0; i < item.gem_id.size(); ++i) item.gem_id[i] = get_u16(r + 74 + o + 2 * i);
  for (std::size_t i = 0; i < item.gem_level.size(); ++i) item.gem_level[i] = r[80 + o + i];
  item.epic = r[83 + o];
  item.extra_instance_byte = r[84 + o];
  for (std::size_t i = 0; i < 4; ++i) item.attribute_words[i] = i16(r + 85 + o + 2 * i);
  item.id = i16(r + 93 + o);
  // The last shared field. It ends at byte 97 in an inventory record, where x begins, and at byte
  // 96 in a warehouse record, where the appearance key begins.
  item.max_durability = get_u16(r + 95 + o);
}

}  // namespace

// The result indexes accessory_bonuses, and player_stat_inputs reads that array by fixed places,
// so renumbering a case moves a bonus to another statistic. Other ids give -1, which callers must
// test before indexing.
int accessory_bonus_index(std::int16_t id) {
  switch (id) {
    case 1108: return 0;
    case 1109: return 1;
    case 1110: return 2;
    case 1111: return 3;
    case 4995: return 4;
    case 4996: return 5;
    case 4997: return 6;
    default: return -1;
  }
}

bool apply_item_list(CoreGameState& core, StaticDataState& data, CPlayer& player,
                     const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return false;
  // Counts read as far as the message allows.
  if (length < 7) return false;
  const std::size_t c = bytes[6];
  // Two inventory records put the warehouse count at 7 + 218 = 225.
  const std::size_t warehouse_at = 7 + kInventoryRecordSize * c;
  if (length < warehouse_at + 2) return false;
  const std::size_t w = get_u16(bytes + warehouse_at);
  const std::size_t spells_at = warehouse_at + 2 + kWarehouseRecordSize * w;
  // The last length check; every read below relies on it. Extra bytes at the end are accepted.
  if (length < spells_at + kSpellBytes + kSkillBytes) return false;

  for (auto& item : player.inventory) item.reset();
  for (auto& item : player.warehouse) item.reset();
  core.inventory_equipped.fill(0);

  for (std::size_t i = 0; i < c; ++i) {
    const std::uint8_t* r = bytes + 7 + i * kInventoryRecordSize;
    const std::uint8_t slot = r[0];
    // A slot out of range drops that record alone; the rest of the message still applies.
    if (slot >= kInventorySlots) continue;
    auto item = std::make_unique<CItem>();
    decode_instance(r, 0, *item);
    item->x = i16(r + 97);
    item->y = i16(r + 99);
    item->appearance_key = u64(r + 101);
    item->fisherman_mark = get_u16(r + kFishermanMarkAt);
    const bool equipped = r[53] != 0;
    core.inventory_equipped[slot] = equipped ? 1 : 0;
    // The id is signed, so the lower bound must be tested before the cast, which would turn a
    // negative id into a huge index. An unknown id leaves def null but the item is still stored.
    const CItem* def = (item->id >= 1 && item->id <= 6999 &&
                        std::size_t(item->id) < core.item_table.size())
                           ? core.item_table[item->id].get()
                           : nullptr;
    if (equipped && def != nullptr) {
      // Such an item goes to position 14 whatever its equip_position says.
      if (def->use_kind == 1) {
        core.equipped_slot_by_position[14] = slot;
      } else if (def->equip_position <= 15) {
        core.equipped_slot_by_position[def->equip_position] = slot;
      }
    }
    data.inventory_order[slot] = static_cast<std::int8_t>(slot);
    if (def != nullptr && def->type == 2 && equipped && def->equip_position >= 11) {
      const int bonus = accessory_bonus_index(item->id);
      if (bonus >= 0) {
        // An upgrade level of 3 makes 4 steps: 40 for indexes 0 to 3, but 4 for indexes 4 to 6.
        const std::int32_t steps = std::int32_t(item->upgrade_level()) + 1;
        data.accessory_bonuses[bonus] = bonus < 4 ? steps * 10 : steps;
      }
    }
    // A second record for the same slot replaces (and frees) the first.
    player.inventory[slot] = std::move(item);
  }

  std::size_t stored = 0;
  // Records beyond the warehouse's capacity are dropped. The spells are still found, because
  // spells_at was computed from the full count w.
  for (std::size_t i = 0; i < w && stored < kWarehouseSlots; ++i) {
    const std::uint8_t* r = bytes + warehouse_at + 2 + i * kWarehouseRecordSize;
    auto item = std::make_unique<CItem>();
    // The first byte is a tab here, not a slot; items fill the warehouse in message order.
    item->tab = r[0];
    decode_instance(r, -1, *item);
    item->count = u64(r + 43);
    item->appearance_key = u64(r + 96);
    item->x = 40;
    item->y = 30;
    player.warehouse[stored++] = std::move(item);
  }

  std::memcpy(player.spells_known.data(), bytes + spells_at, kSpellBytes);
  std::memcpy(player.skill_levels.data(), bytes + spells_at + kSpellBytes, kSkillBytes);
  for (std::size_t id = 0; id < kSkillBytes; ++id) {
    // Levels are copied into the shared skill definitions too, and ids without a definition are
    // skipped.
    if (core.skill_table[id] != nullptr) core.skill_table[id]->level = player.skill_levels[id];
  }
  // Raised last, when all the data is in place; a rejected message leaves it untouched.
  core.items_reloaded = 1;
  return true;
}

}  // namespace qm::shared::net
