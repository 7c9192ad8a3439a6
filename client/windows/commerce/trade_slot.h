// One of the trade window's eight slots (0..3 the player's offer, 4..7 the
// partner's) as the server's placement notices fill it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/windows/items/item_text_builder.h"

// The instance fields the item texts read, as a placement notice carries them.
struct TradeItemAttributes {
  std::int16_t word5 = 0;
  std::int16_t word6 = 0;
  std::int16_t word7 = 0;
  std::array<std::uint8_t, 6> bytes{};  // attribute bytes 1..6; the sixth is the upgrade level
  std::array<std::uint16_t, 3> gem_ids{};
  std::array<std::uint8_t, 3> gem_levels{};

  // What the name builder takes; a count below 1 counts as none.
  ItemAttributes attributes(std::int32_t count) const {
    ItemAttributes a;
    a.count = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    a.special_a = static_cast<std::uint16_t>(word5);
    a.special_b = word6;
    a.damage_vs_bonus = word7;
    a.progress_flag = bytes[0];
    a.primary_type = bytes[1];
    a.primary_value = bytes[2];
    a.secondary_type = bytes[3];
    a.secondary_value = bytes[4];
    a.upgrade_level = bytes[5];
    return a;
  }
  bool operator==(const TradeItemAttributes&) const = default;
};

struct TradeSlot {
  std::int32_t state = -1;  // 0 once the server has placed an item here
  std::int32_t count = -1;
  std::int32_t colour = -1;  // palette index; its low byte is used
  std::int32_t durability = -1;
  std::int32_t max_durability = -1;
  std::int32_t item_id = -1;
  // Own slots only: the inventory slot offered into this slot.
  std::int32_t inventory_slot = -1;
  TradeItemAttributes attributes;
  std::string name;
  std::string owner;  // at most 11 characters

  bool empty() const { return state == -1; }
  // Free for a new offer: nothing placed and nothing reserved.
  bool free() const { return state == -1 && inventory_slot == -1; }
  // The numbers and the block back to empty; the texts stay.
  void reset_values() {
    state = count = colour = durability = max_durability = item_id = inventory_slot = -1;
    attributes = TradeItemAttributes{};
  }
};
