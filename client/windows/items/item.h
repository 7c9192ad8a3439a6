// An item: a definition from the server's item table (ids 1..6999), a shop
// copy of one, or an instance the player carries, which names its definition
// by id. One record serves all three; each role fills its own fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

// Numbers item instances in the order they are made (main thread only).
inline std::uint64_t next_item_instance_id() {
  static std::uint64_t last = 0;
  return ++last;
}

class CItem {
 public:
  CItem() = default;
  virtual ~CItem() = default;

  // The item table's record fields, in the record's order. D marks what a
  // definition carries, I what an instance carries.
  std::string name;  // D; at most 41 bytes, as the 42-byte field holds
  std::int16_t id = 0;  // D, I
  std::uint8_t type = 0;  // D: 1 consumable, 3 material with a purity, 5 free hands
  std::uint8_t use_kind = 0;  // D: 1 worn as the quiver
  std::uint8_t equip_position = 0;  // D: 0 none, 1..15
  std::int16_t effect_type = 0;  // D
  std::array<std::int16_t, 6> effect_value{};  // D
  std::uint16_t extra_word_a = 0;  // D
  std::int16_t extra_word_b = 0;  // D: the custom dye's kind
  std::uint16_t extra_word_c = 0;  // D
  std::int16_t display_id = -1;  // D: negative, no picture
  std::int16_t x = 0;  // I: the icon's place in the bag
  std::int16_t y = 0;  // I
  std::uint8_t item_kind = 0;  // D: weapon class, 7 magic
  std::int8_t extra_byte_a = 0;  // D: weapon speed
  std::uint8_t damage_mode = 0;  // D: 1 a flat range, else dice
  std::uint8_t long_range = 1;  // D: a class-8 weapon reaches 8 tiles, else 6
  std::uint32_t price = 0;  // D
  std::uint16_t weight = 0;  // D: thousandths of a stone
  std::int16_t required_level = 0;  // D
  std::uint8_t gender = 0;  // D: 2 female (the female picture too)
  // D: the worn look's picture class; 6 makes the wielder shoot.
  std::uint16_t appearance_class = 0;
  std::array<std::int16_t, 5> required_stats{};  // D: Str, Dex, Int, Mag, Agi
  std::uint16_t max_durability = 0;  // D, I (an instance's own, when not 0)
  std::uint8_t extra_byte_b = 0;  // D: a worn body item hides the body layer
  std::uint8_t skirt = 0;  // D: leggings named "Skirt"; worn, boots go beneath
  std::uint8_t stackable = 0;  // D
  std::uint8_t extra_byte_c = 0;  // D: the item can be dyed
  std::uint8_t category = 0;  // D: 1 clothing, 2 armour
  std::uint16_t extra_word_d = 0;  // D
  std::uint8_t tab = 0;  // I: warehouse tab 0..9
  std::uint64_t count = 0;  // I
  std::uint16_t fisherman_mark = 0;  // I: 1 bought from the Fisherman, who won't buy it back
  // I: [0] binding (3 fragile, expiring at [1] << 16 | [2]; 4 shielded),
  // [4] slaying target or a pouch's contents, [5] quality percent.
  std::array<std::int16_t, 7> attribute_words{};
  std::int16_t durability = 0;  // I
  std::uint8_t colour = 0;  // D, I: palette index, 0 uncoloured
  std::uint8_t dye = 0;  // I: custom dye index
  // I: [0] shows the quality, [1]/[2] the first enchantment's kind and value,
  // [3]/[4] the second's, [5] the upgrade level.
  std::array<std::uint8_t, 6> attribute_bytes{};
  std::array<std::uint16_t, 3> gem_id{};  // I
  std::array<std::uint8_t, 3> gem_level{};  // I
  std::uint8_t epic = 0;  // I
  std::uint8_t extra_instance_byte = 0;  // I: not 0 for event items
  std::uint64_t appearance_key = 0;  // I: a custom appearance

  // Not in the record. The client's own number for this instance, a new one
  // for every item made: a window holding a slot tells by it whether the
  // slot still holds the same item, since the records carry no id of their own.
  std::uint64_t instance_id = next_item_instance_id();
  // The worn weapon's glow (1 red, 2 green, 3 blue), which the world drawing
  // honours before the effect's own glow; no record carries it, so it stays 0
  // unless the client sets it.
  std::uint8_t glow = 0;

  // The weapon's damage (min, max) from the first three effect values.
  std::pair<std::int32_t, std::int32_t> damage_range() const {
    const std::int32_t a = effect_value[0];
    const std::int32_t b = effect_value[1];
    const std::int32_t c = effect_value[2];
    if (item_kind == 7) return {c, c};
    if (damage_mode == 1) return {a + c, b + c};
    return {a + c, a * b + c};
  }

  // The upgrade level is the sixth attribute byte; many rules read it.
  std::uint8_t& upgrade_level() { return attribute_bytes[5]; }
  std::uint8_t upgrade_level() const { return attribute_bytes[5]; }

  bool is_armour() const {
    return (equip_position >= 1 && equip_position <= 5) || equip_position == 12 ||
           equip_position == 13;
  }
  bool is_jewellery() const {
    return equip_position == 6 || equip_position == 10 || equip_position == 11;
  }
  bool is_hand_item() const { return equip_position >= 7 && equip_position <= 9; }
};
