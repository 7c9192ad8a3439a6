// What the worn equipment adds up to, as the character window's MODS page
// lists it: 43 values in a fixed order (combat, elements, recovery and
// misc, slaying by monster family).
#pragma once

#include <array>
#include <cstdint>

class CGame;

struct EquipmentModifiers {
  static constexpr int kCount = 43;
  static constexpr int kFirstSlaying = 34;
  static constexpr int kSlayingFamilies = 9;
  std::array<std::int32_t, kCount> values{};
};

// The summary of what the player wears. Until the item attribute rules are
// in, every value is 0.
EquipmentModifiers compute_equipment_modifiers(const CGame& game);
