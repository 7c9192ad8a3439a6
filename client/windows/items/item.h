// An item: a definition from the server's item table (ids 1..6999) or an
// instance the player carries, which names its definition by id.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Numbers item instances in the order they are made (main thread only).
inline std::uint64_t next_item_instance_id() {
  static std::uint64_t last = 0;
  return ++last;
}

class CItem {
 public:
  CItem() = default;
  virtual ~CItem() = default;

  // Definition fields, from the 104-byte item-table record.
  std::int16_t id = 0;
  std::string name;
  std::uint8_t category = 0;
  std::uint8_t use_type = 0;
  std::int8_t equip_position = 0;
  std::uint8_t kind = 0;
  std::int16_t effect_type = 0;
  std::array<std::int16_t, 6> effect_values{};
  std::uint16_t max_durability = 0;
  std::int32_t price = 0;
  std::uint16_t weight = 0;
  std::int16_t required_level = 0;
  std::uint8_t gender = 0;
  std::uint8_t stackable = 0;
  std::int16_t display_id = -1;
  std::uint8_t damage_is_range = 0;
  std::uint8_t long_reach = 1;
  // Values 1..16 kept for the item rules, each read at its own width.
  std::array<std::int32_t, 16> aux_values{};

  // Instance fields, from the item list.
  // The client's own number for this instance, a new one for every item
  // made: a window holding a slot tells by it whether the slot still holds
  // the same item, since the item records carry no id of their own.
  std::uint64_t instance_id = next_item_instance_id();
  std::uint64_t count = 0;
  std::uint16_t durability = 0;
  // Values 1..18 kept for the item rules (value 18 is 64 bits wide).
  std::array<std::int64_t, 18> instance_values{};
  std::uint8_t level_exempt = 0;
  std::uint8_t primary_attribute = 0;
  std::uint8_t primary_value = 0;
  std::uint8_t secondary_attribute = 0;
  std::uint8_t secondary_value = 0;
  std::uint8_t upgrade_level = 0;
  std::int16_t bag_x = 0;
  std::int16_t bag_y = 0;
  std::uint8_t storage_byte = 0;
  // Instance fields whose record bytes the item list does not decode yet;
  // they keep their defaults until it does.
  std::int16_t special_kind = 0;  // 3 fragile, 4 shielded
  std::uint8_t colour_index = 0;
  std::uint8_t dye_index = 0;
  std::array<std::uint16_t, 3> gem_ids{};
  std::array<std::uint8_t, 3> gem_levels{};
  // Fields the warehouse and recovery notices carry, kept as sent.
  std::array<std::uint8_t, 6> stat_bytes{};
  std::array<std::uint16_t, 3> stat_words{};
  std::array<std::uint8_t, 5> extra_bytes{};
  std::uint16_t attribute1 = 0;
  std::uint16_t attribute2 = 0;
  std::uint16_t attribute3 = 0;
  std::array<std::uint16_t, 4> state_words{};
  std::uint64_t custom_image_id = 0;
  // Non-zero for event items; no record carries it yet.
  std::uint8_t event_item = 0;
  // Definition fields not decoded from the item record yet.
  std::int8_t attack_speed = 0;
  std::uint8_t sprite_variant = 0;
  // Weapon glow of the worn layer (1 red, 2 green, 3 blue); 0 none.
  std::uint8_t glow = 0;
  // The worn look: the picture number of the equipment sheets (negative =
  // none), and whether a body item hides the body-item layer and leggings
  // draw the boots beneath them.
  std::int16_t appearance = -1;
  std::uint8_t body_layer_flag = 0;
  std::uint8_t leggings_layer_flag = 0;

  // The item record's names for the instance fields, over the places the
  // item list decodes them into: attribute words 5 to 7 are instance values
  // 3 to 5 and words 1 to 4 values 14 to 17; the attribute bytes run from
  // `level_exempt` to `upgrade_level`; the epic mark is value 12 and the
  // appearance key value 18.
  std::array<std::int16_t, 7> attribute_words() const {
    const auto w = [this](std::size_t i) { return static_cast<std::int16_t>(instance_values[i]); };
    return {w(13), w(14), w(15), w(16), w(2), w(3), w(4)};
  }
  std::array<std::uint8_t, 6> attribute_bytes() const {
    return {level_exempt, primary_attribute, primary_value, secondary_attribute, secondary_value,
            upgrade_level};
  }
  std::uint8_t epic() const { return static_cast<std::uint8_t>(instance_values[11]); }
  std::uint64_t appearance_key() const { return static_cast<std::uint64_t>(instance_values[17]); }

  // The kind byte is the weapon class of hand items (7 = magic weapon).
  int weapon_class() const { return kind; }
  // The record's armour-class byte (value 9): 1 clothing, 2 armour.
  int armour_class() const { return static_cast<int>(aux_values[8]); }
  bool is_armour() const {
    return (equip_position >= 1 && equip_position <= 5) || equip_position == 12 ||
           equip_position == 13;
  }
  bool is_jewellery() const {
    return equip_position == 6 || equip_position == 10 || equip_position == 11;
  }
  bool is_hand_item() const { return equip_position >= 7 && equip_position <= 9; }
};

