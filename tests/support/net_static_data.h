// Byte builders for the static-data messages, the item list and the
// balance-formula payload, for the session tests and the fuzz seeds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::size_t at, std::uint16_t v);
void put32(Bytes& out, std::size_t at, std::uint32_t v);
void put_text(Bytes& out, std::size_t at, std::size_t width, const std::string& text);

// A record table: header with count, total and packet index, then the records.
Bytes table_message(std::uint32_t id, const std::vector<Bytes>& records, std::uint16_t total,
                    std::uint16_t packet = 0);
// A message claiming `count` records while holding `records`.
Bytes table_message_claiming(std::uint32_t id, std::uint16_t count, const std::vector<Bytes>& records,
                             std::uint16_t total, std::uint16_t packet = 0);

// A record with a few fields set and some others fixed at test values
// (item kind 3, effect type 4, price 123456, display id 77, long range 0, the
// last required stat -9).
Bytes item_record(std::int16_t id, const std::string& name, std::uint8_t use_kind = 0,
                  std::int8_t equip_position = 0, std::uint8_t type = 0);
// Every field of an item-table record, named and defaulted as the client's
// item record is (display id -1, long range 1, the rest 0).
struct ItemRecordSpec {
  std::int16_t id = 0;
  std::string name;
  std::uint8_t type = 0;  // 1 consumable, 3 a material with a purity
  std::uint8_t use_kind = 0;
  std::int8_t equip_position = 0;
  std::uint8_t item_kind = 0;  // the weapon class of hand items; 7 magic
  std::int16_t effect_type = 0;
  std::array<std::int16_t, 6> effect_value{};
  std::uint16_t max_durability = 0;
  std::uint16_t extra_word_a = 0;
  std::uint32_t price = 0;
  std::uint16_t weight = 0;
  std::int8_t extra_byte_a = 0;
  std::int16_t required_level = 0;
  std::uint8_t gender = 0;
  std::int16_t extra_word_b = 0;
  std::uint16_t extra_word_c = 0;
  std::uint16_t appearance_class = 0;
  std::uint8_t extra_byte_b = 0;
  std::uint8_t skirt = 0;
  std::uint8_t stackable = 0;
  std::uint8_t extra_byte_c = 0;
  std::uint8_t category = 0;  // 1 clothing, 2 armour
  std::uint16_t extra_word_d = 0;
  std::uint8_t colour = 0;
  std::int16_t display_id = -1;
  std::uint8_t damage_mode = 0;
  std::uint8_t long_range = 1;
  // Strength, dexterity, intelligence, magic and agility.
  std::array<std::int16_t, 5> required_stats{};
};
Bytes item_record(const ItemRecordSpec& item);
Bytes spell_record(std::int16_t slot, const std::string& name, std::int32_t abs_source = 0);
Bytes skill_record(std::int16_t slot, const std::string& name);
Bytes npc_record(std::int16_t slot, std::uint16_t sprite, const std::string& name, std::int8_t family,
                 std::uint8_t kind = 0);
Bytes map_name_record(const std::string& key, const std::string& name);
Bytes palette_record(std::uint8_t slot, std::uint8_t r, std::uint8_t g, std::uint8_t b);
Bytes attribute_message(std::uint8_t kind, const std::vector<std::array<std::uint8_t, 3>>& id_first_second);
Bytes flags_message(std::uint32_t id, const std::array<bool, 8>& flags);

struct FormulaText {
  std::string name, expression, note;
};
struct ProfileSpec {
  std::string name;
  struct Bracket {
    std::int32_t from, to;
    double rate;
  };
  std::vector<Bracket> brackets;
};
Bytes balance_payload(const std::vector<FormulaText>& formulas, const std::vector<ProfileSpec>& profiles,
                      std::uint8_t version = 2);
Bytes balance_message(const Bytes& payload);

struct InventoryRecord {
  std::uint8_t slot = 0;
  std::int16_t id = 0;
  bool equipped = false;
  std::uint8_t upgrade_level = 0;
  std::uint16_t durability = 0;
  std::uint64_t count = 1;
  // The item's place in the bag, from the bag origin.
  std::int16_t bag_x = 11;
  std::int16_t bag_y = 22;
  // The enchantable stats: attribute bytes 2..5, and words 5 and 7 (a
  // slaying family 1..9 and its bonus).
  std::uint8_t primary_type = 0;
  std::uint8_t primary_value = 0;
  std::uint8_t secondary_type = 0;
  std::uint8_t secondary_value = 0;
  std::int16_t slaying_family = 0;
  std::int16_t slaying_bonus = 0;
  // 1: sold by the Fisherman (inventory records only).
  std::uint16_t fisherman_mark = 0;
};
Bytes item_list_message(const std::vector<InventoryRecord>& inventory,
                        const std::vector<InventoryRecord>& warehouse, std::uint8_t spell_byte = 0,
                        std::uint8_t skill_level = 0);

}  // namespace qm::test
