// Record layouts of the static-data tables and the save rule of each table.
#include "client/core/static_data/static_data_tables.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "client/core/static_data/config_cache.h"
#include "client/core/game_state.h"
#include "client/base/logger.h"
#include "client/core/static_data/static_data_state.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

// Turns little-endian table messages, fresh from the server or replayed from the cache, into
// entries of the core tables. The record readers check the length first, then copy the records
// while passing over those with an unusable index, and last give the raw message to ConfigCache.
// read_table is the common entry by table number, and a replay reaches it through
// replay_table_packet, so cached bytes pass the same checks as fresh ones. Items, NPC types, map
// names and the palette decide on saving by running counts in StaticDataState that packet 0
// restarts; spells and skills count their filled slots instead.
constexpr std::size_t kTableHeader = 12;
// One byte longer than the common header: byte 12 holds the attribute kind and the records start
// after it.
constexpr std::size_t kAttributeHeader = 13;

// Bytes are combined one at a time, low byte first, so a field may start at an odd address: 0x34
// 0x12 gives 0x1234.
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::int16_t i16(const std::uint8_t* p) { return static_cast<std::int16_t>(u16(p)); }
std::int32_t i32(const std::uint8_t* p) {
  // The bytes are widened to unsigned before the shifts, because a last byte of 0x80 or more moved
  // up by 24 does not fit a signed int.
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

// Text of a fixed field up to its first zero byte, at most `width` characters.
std::string field_text(const std::uint8_t* p, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(p);
  // The bound matters for a field with no zero byte, which would otherwise run on into the next
  // field.
  return std::string(text, strnlen(text, width));
}

struct TableHeader {
  std::uint16_t count = 0;
  std::uint16_t total = 0;
  std::uint16_t packet = 0;
};

// The chunk header, when the message holds every record it announces.
bool check_records(const std::uint8_t* bytes, std::size_t length, std::size_t record_size,
                   TableHeader& header) {
  // The header fields may be read only after this test; on failure the caller's header keeps its
  // zeros.
  if (bytes == nullptr || length < kTableHeader) return false;
  header.count = u16(bytes + 6);
  header.total = u16(bytes + 8);
  header.packet = u16(bytes + 10);
  // Two item records need 12 + 2 * 104 = 220 bytes, so 219 is refused. Surplus bytes are accepted,
  // and a count of zero passes with the header alone.
  return length >= kTableHeader + std::size_t(header.count) * record_size;
}

// Callers reach this only after their length check, and `save` tells whether the table is now
// complete. During a replay the packet is still appended, but the file being read is not written
// again.
void store_and_maybe_save(int table, const std::uint8_t* bytes, std::size_t length, bool save) {
  ConfigCache& cache = ConfigCache::get();
  cache.append_packet(table, bytes, static_cast<std::uint32_t>(length));
  if (save && !cache.is_replaying()) cache.save_table(table);
}

// A server may send packets past index 0 without end: the count stops at the
// largest value instead of overflowing.
void add_running_count(std::int32_t& count, std::uint16_t more) {
  count = count > INT32_MAX - more ? INT32_MAX : count + more;
}

// The absolute value of an i32 without overflow: INT_MIN saturates to INT_MAX.
std::int32_t safe_abs(std::int32_t v) {
  if (v == INT32_MIN) return INT32_MAX;
  return v < 0 ? -v : v;
}

}  // namespace

// The offsets are those of a packed record, so a change to one field moves all that follow. The
// name field covers bytes 2 to 43, the effect values start at 50 with room for six words before
// 62, and the required stats start at 94 with room for five before the record ends at 104.
void decode_item(const std::uint8_t* r, CItem& item) {
  item.id = i16(r);
  item.name = field_text(r + 2, kItemNameKept);
  item.type = r[44];
  item.use_kind = r[45];
  item.equip_position = r[46];
  item.item_kind = r[47];
  item.effect_type = i16(r + 48);
  for (std::size_t i = 0; i < item.effect_value.size(); ++i) item.effect_value[i] = i16(r + 50 + 2 * i);
  item.max_durability = u16(r + 62);
  item.extra_word_a = u16(r + 64);
  // The detour through i32 keeps all 32 bits, so prices above INT32_MAX survive the cast back to
  // unsigned.
  item.price = static_cast<std::uint32_t>(i32(r + 66));
  item.weight = u16(r + 70);
  item.extra_byte_a = static_cast<std::int8_t>(r[72]);
  item.required_level = i16(r + 73);
  item.gender = r[75];
  item.extra_word_b = i16(r + 76);
  item.extra_word_c = u16(r + 78);
  item.appearance_class = u16(r + 80);
  item.extra_byte_b = r[82];
  item.skirt = r[83];
  item.stackable = r[84];
  item.extra_byte_c = r[85];
  item.category = r[86];
  item.extra_word_d = u16(r + 87);
  item.colour = r[89];
  item.display_id = i16(r + 90);
  item.damage_mode = r[92];
  item.long_range = r[93];
  for (std::size_t i = 0; i < item.required_stats.size(); ++i) item.required_stats[i] = i16(r + 94 + 2 * i);
}

// The map is created on the first call and shared by all callers; read_npc_type_table is what
// fills it here.
std::unordered_map<std::uint16_t, std::uint8_t>& npc_family_by_type() {
  static std::unordered_map<std::uint16_t, std::uint8_t> families;
  return families;
}

// The header's initialisers leave zeros in both arrays; they have to start at -1 instead.
StaticDataState::StaticDataState() {
  inventory_order.fill(-1);
  pending_equip_requests.fill(-1);
}
StaticDataState::~StaticDataState() = default;

bool StaticDataTables::read_item_table(const std::uint8_t* bytes, std::size_t length) {
  TableHeader h;
  if (!check_records(bytes, length, kItemRecordSize, h)) return false;
  // Ids index the table directly, so it needs 7000 places for ids 1 to 6999; place 0 stays unused
  // by this reader.
  if (core_.item_table.size() < 7000) core_.item_table.resize(7000);
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::uint8_t* r = bytes + kTableHeader + i * kItemRecordSize;
    const std::int16_t id = i16(r);
    // A record with an id out of range is dropped alone. It still counts in h.count below, so it
    // does not hold back the save.
    if (id < 1 || id > 6999) continue;
    auto item = std::make_unique<CItem>();
    decode_item(r, *item);
    core_.item_table[id] = std::move(item);
  }
  // The definitions, and with them the names, have just changed, so the name index must not be
  // used as it was.
  core_.item_name_index.mark_stale();
  // Packet 0 starts a new transfer. With a total of 500 sent as 300 and 200 records, the count
  // goes 300, then 500, and only the second message triggers the save.
  if (h.packet == 0) state_.item_record_count = 0;
  add_running_count(state_.item_record_count, h.count);
  store_and_maybe_save(kTableItems, bytes, length, state_.item_record_count >= h.total);
  // Unlike the running count, this counts the ids held now, so a repeated id counts once.
  // Relinking waits until enough definitions are there, and items_reloaded is set only when a worn
  // item was linked.
  int present = 0;
  for (const auto& item : core_.item_table) present += item != nullptr;
  if (present >= h.total && relink_equipment()) core_.items_reloaded = 1;
  return true;
}

// Takes the worn flag and id from the inventory but the equip position from the item table, so it
// needs the definitions loaded. Positions for which no worn item is found keep their former value,
// and if two worn slots share a position the higher slot wins.
bool StaticDataTables::relink_equipment() {
  if (core_.player == nullptr) return false;
  bool linked = false;
  for (int slot = 0; slot < kInventorySlots; ++slot) {
    const CItem* carried = core_.player->inventory[slot].get();
    if (carried == nullptr || core_.inventory_equipped[slot] == 0) continue;
    if (carried->id < 1 || carried->id > 6999 || std::size_t(carried->id) >= core_.item_table.size()) continue;
    const CItem* def = core_.item_table[carried->id].get();
    if (def == nullptr) continue;
    // This use kind goes to position 14 whatever equip_position says, so it must be tested first.
    if (def->use_kind == 1) {
      core_.equipped_slot_by_position[14] = static_cast<std::int16_t>(slot);
      linked = true;
    } else if (def->equip_position <= 15) {
      core_.equipped_slot_by_position[def->equip_position] = static_cast<std::int16_t>(slot);
      linked = true;
    }
  }
  return linked;
}

bool StaticDataTables::read_spell_table(const std::uint8_t* bytes, std::size_t length) {
  TableHeader h;
  if (!check_records(bytes, length, kSpellRecordSize, h)) return false;
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::uint8_t* r = bytes + kTableHeader + i * kSpellRecordSize;
    const std::int16_t slot = i16(r);
    // Slots 0 to 99 are valid here, zero included, unlike item ids.
    if (slot < 0 || slot > 99) continue;
    auto magic = std::make_unique<CMagic>();
    magic->name = field_text(r + 2, 31);
    magic->value_a = i16(r + 33);
    magic->value_b = i16(r + 35);
    // INT32_MIN has no positive counterpart in 32 bits, hence the saturating helper.
    magic->value_abs = safe_abs(i32(r + 37));
    magic->flag = r[41] != 0;
    for (int v = 0; v < 5; ++v) magic->values[v] = i16(r + 42 + 2 * v);
    core_.magic_table[slot] = std::move(magic);
  }
  // Counting filled slots makes a resent spell count once and needs no packet number. The count
  // includes entries from earlier messages; clear_definitions brings it back to zero.
  int present = 0;
  for (const auto& magic : core_.magic_table) present += magic != nullptr;
  store_and_maybe_save(kTableMagic, bytes, length, present >= h.total);
  return true;
}

bool StaticDataTables::read_skill_table(const std::uint8_t* bytes, std::size_t length) {
  TableHeader h;
  if (!check_records(bytes, length, kSkillRecordSize, h)) return false;
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::uint8_t* r = bytes + kTableHeader + i * kSkillRecordSize;
    const std::int16_t slot = i16(r);
    if (slot < 0 || slot > 59) continue;
    auto skill = std::make_unique<CSkill>();
    skill->name = field_text(r + 2, 42);
    skill->flag = r[44] != 0;
    skill->kind = r[45];
    // The new object replaces the old one, so the level is taken again from the player record;
    // without a player it starts at 0.
    skill->level = core_.player != nullptr ? core_.player->skill_levels[slot] : 0;
    core_.skill_table[slot] = std::move(skill);
  }
  int present = 0;
  for (const auto& skill : core_.skill_table) present += skill != nullptr;
  store_and_maybe_save(kTableSkills, bytes, length, present >= h.total);
  return true;
}

bool StaticDataTables::read_npc_type_table(const std::uint8_t* bytes, std::size_t length) {
  TableHeader h;
  if (!check_records(bytes, length, kNpcRecordSize, h)) return false;
  auto& families = npc_family_by_type();
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::uint8_t* r = bytes + kTableHeader + i * kNpcRecordSize;
    const std::int16_t slot = i16(r);
    const std::uint16_t sprite = u16(r + 2);
    // Only the type entry depends on the slot. The family below is keyed by sprite and is updated
    // even when the slot is out of range.
    if (slot >= 0 && slot < 200) {
      NpcType& type = core_.npc_types[slot];
      type.sprite_type = static_cast<std::int16_t>(sprite);
      type.name = field_text(r + 4, 21);
      type.kind = r[26];
      type.present = 1;
    }
    // Read as signed, so a byte of 0xFF is -1 and falls outside 0 to 8.
    const std::int8_t family = static_cast<std::int8_t>(r[25]);
    if (family >= 0 && family <= 8) {
      families[sprite] = static_cast<std::uint8_t>(family);
    } else {
      // Erasing drops a family that an earlier record gave this sprite; otherwise the old value
      // would outlive the update.
      families.erase(sprite);
    }
  }
  if (h.packet == 0) state_.npc_type_count = 0;
  add_running_count(state_.npc_type_count, h.count);
  store_and_maybe_save(kTableNpcTypes, bytes, length, state_.npc_type_count >= h.total);
  return true;
}

bool StaticDataTables::read_map_name_table(const std::uint8_t* bytes, std::size_t length) {
  TableHeader h;
  if (!check_records(bytes, length, kMapNameRecordSize, h)) return false;
  auto& names = core_.map_name_overrides;
  std::size_t refused = 0;
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::uint8_t* r = bytes + kTableHeader + i * kMapNameRecordSize;
    std::string key = field_text(r, 11);
    std::string name = field_text(r + 11, 31);
    if (key.empty() || name.empty()) continue;
    const auto known = names.find(key);
    // Known keys are looked up before the limit is tested, so a full map still accepts new names
    // for the keys it has.
    if (known != names.end()) {
      known->second = std::move(name);
    } else if (names.size() < kMapNameLimit) {
      names.emplace(std::move(key), std::move(name));
    } else {
      ++refused;
    }
  }
  // Reported once per message with the number refused, not once per record, which keeps a long
  // message from flooding the log.
  if (refused > 0) {
    std::string line = kMapNameLimitLine;
    line += " (";
    line += std::to_string(kMapNameLimit);
    line += " names); ";
    line += std::to_string(refused);
    line += " new names ignored";
    qm::logger::write(1, qm::logger::error, line);
  }
  if (h.packet == 0) state_.map_name_count = 0;
  add_running_count(state_.map_name_count, h.count);
  store_and_maybe_save(kTableMapNames, bytes, length, state_.map_name_count >= h.total);
  return true;
}

// The formulas come as one block after six leading bytes, so at least seven bytes are needed and
// there is no count to wait for: a block that loads is saved at once. The old formulas are cleared
// before loading and do not come back if it fails.
bool StaticDataTables::read_balance_formulas(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length <= 6) return false;
  state_.formulas.clear();
  if (!state_.formulas.load(bytes + 6, length - 6)) {
    // Only a block that loads is cached: a damaged one would fail on every
    // later replay before the table is requested again.
    state_.formulas.clear();
    qm::logger::write(1, qm::logger::warn, "Failed to deserialize balance config");
    return false;
  }
  store_and_maybe_save(kTableBalance, bytes, length, true);
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(1, qm::logger::log,
                      "Balance config loaded (" + std::to_string(length - 6) + " bytes, " +
                          std::to_string(state_.formulas.count()) + " formulas)");
  }
  return true;
}

bool StaticDataTables::read_colour_palette(const std::uint8_t* bytes, std::size_t length) {
  TableHeader h;
  if (!check_records(bytes, length, kPaletteRecordSize, h)) return false;
  for (std::size_t i = 0; i < h.count; ++i) {
    const std::uint8_t* r = bytes + kTableHeader + i * kPaletteRecordSize;
    // The first byte is the palette index and the next three the colour; the fourth component is
    // fixed at 255. A repeated index overwrites the earlier colour.
    core_.palette[r[0]] = {r[1], r[2], r[3], 255};
    core_.palette_set[r[0]] = 1;
  }
  if (h.packet == 0) state_.palette_entry_count = 0;
  add_running_count(state_.palette_entry_count, h.count);
  store_and_maybe_save(kTablePalette, bytes, length, state_.palette_entry_count >= h.total);
  // Set by the first accepted message, so it does not by itself mean that all entries have
  // arrived.
  core_.palette_loaded = 1;
  // The level is tested first so that the text is not built when it would not be logged.
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(1, qm::logger::log,
                      "Color palette loaded (" + std::to_string(h.count) + " entries in packet, " +
                          std::to_string(h.total) + " total)");
  }
  return true;
}

bool StaticDataTables::read_attribute_types(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length < kAttributeHeader) return false;
  const std::uint16_t count = u16(bytes + 6);
  const std::uint8_t kind = bytes[12];
  const std::size_t record = kind == 0 ? kPrimaryAttributeRecordSize : kSecondaryAttributeRecordSize;
  // The two kinds differ in record size: three records need 13 + 3 * 133 = 412 bytes for kind 0
  // and 13 + 3 * 100 = 313 for kind 1.
  if ((kind == 0 || kind == 1) && length < kAttributeHeader + std::size_t(count) * record) return false;
  AttributeParams& params = core_.attribute_params;
  if (kind == 0 || kind == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* r = bytes + kAttributeHeader + i * record;
      const std::uint8_t id = r[0];
      // Ids past the array bounds, 32 for primary and 26 for secondary, are passed over without
      // rejecting the message.
      if (kind == 0 && id < 32) {
        params.primary[id][0] = r[132];
        params.primary[id][1] = r[130];
      } else if (kind == 1 && id < 26) {
        params.secondary[id][0] = r[99];
        params.secondary[id][1] = r[98];
      }
    }
  }
  // Kind 1 triggers the save and kind 0 is only appended, so the primary message has to come
  // before the secondary one to be followed by a save.
  store_and_maybe_save(kTableAttributes, bytes, length, kind == 1);
  params.loaded = true;
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(1, qm::logger::log,
                      "Attribute types loaded (type=" + std::to_string(kind) + ", " +
                          std::to_string(count) + " entries)");
  }
  return true;
}

bool StaticDataTables::read_table(int table, const std::uint8_t* bytes, std::size_t length) {
  switch (table) {
    case kTableItems: return read_item_table(bytes, length);
    case kTableMagic: return read_spell_table(bytes, length);
    case kTableSkills: return read_skill_table(bytes, length);
    case kTableNpcTypes: return read_npc_type_table(bytes, length);
    case kTableMapNames: return read_map_name_table(bytes, length);
    case kTableBalance: return read_balance_formulas(bytes, length);
    case kTablePalette: return read_colour_palette(bytes, length);
    case kTableAttributes: return read_attribute_types(bytes, length);
    default: return false;
  }
}

// Empties the places but keeps the item table's size. The name index is marked stale again because
// its items are gone; the other five tables are left alone.
void StaticDataTables::clear_definitions() {
  for (auto& item : core_.item_table) item.reset();
  core_.item_name_index.mark_stale();
  for (auto& magic : core_.magic_table) magic.reset();
  for (auto& skill : core_.skill_table) skill.reset();
}

bool StaticDataTables::has_entries(int table) const {
  switch (table) {
    case kTableItems:
      // The size test covers a table that no item message has enlarged yet.
      for (std::size_t id = 1; id < core_.item_table.size() && id < 7000; ++id)
        if (core_.item_table[id] != nullptr) return true;
      return false;
    case kTableMagic:
      for (const auto& magic : core_.magic_table) if (magic != nullptr) return true;
      return false;
    case kTableSkills:
      for (const auto& skill : core_.skill_table) if (skill != nullptr) return true;
      return false;
    case kTableNpcTypes:
      for (const auto& type : core_.npc_types) if (type.present != 0) return true;
      return false;
    case kTableMapNames: return !core_.map_name_overrides.empty();
    case kTableBalance: return state_.formulas.count() != 0;
    case kTablePalette: return core_.palette_loaded != 0;
    case kTableAttributes: return core_.attribute_params.loaded;
    default: return false;
  }
}

bool replay_table_packet(const std::uint8_t* bytes, int length, void* context) {
  auto* replay = static_cast<TableReplayContext*>(context);
  // A negative length must stop here: cast to size_t it would become huge and pass every length
  // check in the readers.
  if (replay == nullptr || replay->tables == nullptr || length < 0) return false;
  return replay->tables->read_table(replay->table, bytes, static_cast<std::size_t>(length));
}

bool replay_cached_table(StaticDataTables& tables, int table) {
  // The context lives on this stack frame, so the callback may use it only while load_table runs.
  TableReplayContext context{&tables, table};
  return ConfigCache::get().load_table(table, &replay_table_packet, &context);
}
