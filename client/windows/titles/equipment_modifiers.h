// What the worn equipment adds up to, as the character window's MODS page
// lists it: 43 values in a fixed order (combat, elements, recovery and
// misc, slaying by monster family). Reads only; sends and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CGame;
class CItem;
struct AttributeParams;

struct EquipmentModifiers {
  enum Index {
    kPhysHitRatio, kMagicHitRatio, kHittingProb, kCrushChance, kCrushDamage, kPhysicalDamage,
    kMagicalDamage, kDefenseRatio, kMagicResistance, kPhysAbsorption, kMagicAbsorption, kLuckySurvival,
    kEarthDamage, kAirDamage, kFireDamage, kWaterDamage, kHolyDamage, kUnholyDamage,
    kEarthAbsorption, kAirAbsorption, kFireAbsorption, kWaterAbsorption, kHolyAbsorption, kUnholyAbsorption,
    kHpRecovery, kMpRecovery, kSpRecovery, kExperience, kGold, kPoisonResist, kAttackSpeed, kManaSave,
    kManaConvert, kWeightReduction, kSlayingFirst
  };
  static constexpr int kCount = 43;
  static constexpr int kFirstSlaying = kSlayingFirst;
  static constexpr int kSlayingFamilies = 9;
  static constexpr std::int32_t kMaxMagicAbsorption = 30;
  static constexpr std::int32_t kMaxElementAbsorption = 80;
  std::array<std::int32_t, kCount> values{};
  std::int32_t operator[](Index i) const { return values[static_cast<std::size_t>(i)]; }
};

// The bonuses the player record carries on top of the equipment.
struct ModifierBonuses {
  std::int32_t phys_hit_ratio = 0, physical_damage = 0, magical_damage = 0, phys_absorption = 0,
               magic_resistance = 0, poison_resist = 0, experience = 0, gold = 0, mana_save = 0,
               crush_damage = 0;
};

// Everything the sum reads, gathered from the game.
struct ModifierInputs {
  // One per bag slot: the item when the slot holds one and it is worn.
  std::array<const CItem*, 50> worn{};
  const std::vector<std::unique_ptr<CItem>>* definitions = nullptr;
  const AttributeParams* multipliers = nullptr;
  std::int32_t dexterity = 0, dexterity_bonus = 0, magic = 0, magic_bonus = 0;
  ModifierBonuses bonuses;
};

ModifierInputs equipment_modifier_inputs(const CGame& game);
EquipmentModifiers sum_equipment_modifiers(const ModifierInputs& in);
EquipmentModifiers compute_equipment_modifiers(const CGame& game);

// Whether each of the four item ids is held by some worn bag slot.
bool item_set_equipped(const ModifierInputs& in, std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d);
bool item_set_equipped(const CGame& game, std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d);
