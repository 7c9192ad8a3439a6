/*
 * Adds up what the worn equipment gives the character, as one table of figures indexed by the
 * EquipmentModifiers constants. The game state is first gathered into a ModifierInputs, and the
 * sum is then computed from that alone, so it can also be run on inputs built by hand. Each worn
 * item adds its attributes, its definition's figures and its gems; the player's bonuses,
 * dexterity, magic and complete item sets follow. The caps come last, because they must see the
 * finished totals.
 */
#include "client/windows/titles/equipment_modifiers.h"

#include <algorithm>
#include <array>

#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

using M = EquipmentModifiers;

// Four item ids that count only when all of them are worn. Some ids, such as 419 and 423, belong
// to sets in more than one table.
struct Set {
  std::int16_t a, b, c, d;
};
constexpr std::array<Set, 8> kSetA{{{403, 411, 419, 423}, {404, 412, 420, 424}, {405, 413, 421, 425},
                                    {406, 414, 422, 426}, {6029, 834, 419, 423}, {6030, 835, 420, 424},
                                    {854, 6027, 421, 425}, {855, 6028, 422, 426}}};
constexpr std::array<Set, 4> kSetB{{{407, 415, 419, 423}, {408, 416, 420, 424}, {409, 417, 421, 425},
                                    {410, 418, 422, 426}}};
constexpr std::array<Set, 4> kSetD{{{966, 970, 974, 976}, {967, 971, 975, 978}, {1601, 1598, 974, 976},
                                    {1602, 1599, 975, 978}}};
constexpr std::array<Set, 2> kSetE{{{968, 972, 974, 976}, {969, 973, 975, 978}}};

// Answers yes or no for a whole table, so its bonus is given once even if several of its sets were
// complete.
template <std::size_t N>
bool any_set(const ModifierInputs& in, const std::array<Set, N>& sets) {
  return std::any_of(sets.begin(), sets.end(),
                     [&](const Set& s) { return item_set_equipped(in, s.a, s.b, s.c, s.d); });
}

// A multiplier byte below 2 leaves the value as it is.
std::int32_t multiplier(const AttributeParams* params, bool primary, int kind) {
  if (params == nullptr) return 1;
  const int limit = primary ? 31 : 25;
  // The limits keep the index inside the part of each table used here; kinds beyond them, such as
  // the primary kinds 50 to 58, count with a factor of 1.
  if (kind < 1 || kind > limit) return 1;
  const std::uint8_t m = primary ? params->primary[static_cast<std::size_t>(kind)][0]
                                 : params->secondary[static_cast<std::size_t>(kind)][0];
  return m < 2 ? 1 : m;
}

// Byte 1 picks the figure and byte 2 is the amount, scaled by the kind's multiplier: kind 5 with
// amount 3 and multiplier 7 adds 21 attack speed. Unlisted kinds add nothing.
void add_primary(M& out, const CItem& item, const AttributeParams* params) {
  const int kind = item.attribute_bytes[1];
  const std::int32_t v = multiplier(params, true, kind) * item.attribute_bytes[2];
  auto& o = out.values;
  switch (kind) {
    case 5: o[M::kAttackSpeed] += v; return;
    case 6: o[M::kWeightReduction] += v; return;
    case 11: o[M::kManaConvert] += v; return;
    case 13: o[M::kCrushChance] += v; return;
    default: break;
  }
  // Kinds 14 to 19 map onto consecutive slots, so 16 lands two after kEarthDamage. The order of
  // those constants must not change.
  if (kind >= 14 && kind <= 19) o[static_cast<std::size_t>(M::kEarthDamage + kind - 14)] += v;
  // These kinds take their amount from a word of the item and ignore the scaled byte.
  if (kind >= 50 && kind <= 58) o[static_cast<std::size_t>(M::kSlayingFirst + kind - 50)] += item.attribute_words[4];
}

void add_secondary(M& out, const CItem& item, const AttributeParams* params) {
  const int kind = item.attribute_bytes[3];
  const std::int32_t v = multiplier(params, false, kind) * item.attribute_bytes[4];
  // Indexed by the secondary kind, with -1 for kinds that add to no figure here: kind 3 goes to
  // the defense ratio, kind 10 nowhere.
  constexpr std::array<int, 26> kTarget = {
      -1, M::kPoisonResist, M::kHittingProb, M::kDefenseRatio, M::kHpRecovery, M::kSpRecovery, M::kMpRecovery,
      M::kMagicResistance, M::kPhysAbsorption, M::kMagicAbsorption, -1, M::kExperience, M::kGold,
      M::kAirAbsorption, M::kEarthAbsorption, M::kFireAbsorption, M::kWaterAbsorption, M::kHolyAbsorption,
      M::kUnholyAbsorption, -1, -1, -1, -1, -1, -1, M::kCrushDamage};
  if (kind < 0 || kind >= static_cast<int>(kTarget.size())) return;
  const int target = kTarget[static_cast<std::size_t>(kind)];
  if (target >= 0) out.values[static_cast<std::size_t>(target)] += v;
}

// The definition's own figures; returns the extra magic hit of a kind-14 item.
std::int32_t add_definition(M& out, const CItem& item, const CItem& def) {
  auto& o = out.values;
  const std::int32_t first = def.effect_value[0];
  const std::int32_t second = def.effect_value[1];
  // For these types the upgrade level raises the defense but not the absorption: a first value of
  // 20 at upgrade 3 adds 23.
  if (def.effect_type == 2 || def.effect_type == 25) {
    o[M::kDefenseRatio] += first + item.upgrade_level();
    o[M::kPhysAbsorption] += second;
  }
  // Tested apart from the effect type, so an item can gain magical damage here and from its
  // upgrade level below.
  if (def.item_kind == 7) o[M::kMagicalDamage] += def.effect_value[2];
  if (def.effect_type == 1) {
    o[M::kPhysicalDamage] += item.upgrade_level();
    o[M::kMagicalDamage] += item.upgrade_level();
  }
  // For type 14 the first value chooses the figure and the second is the amount. Choice 12 adds to
  // the physical hit ratio and is also returned, as the caller works out the magic hit ratio only
  // at the end.
  if (def.effect_type != 14) return 0;
  constexpr std::array<int, 22> kFigure = {
      -1, M::kMagicResistance, M::kManaSave, M::kPhysicalDamage, M::kDefenseRatio, M::kLuckySurvival,
      M::kMagicalDamage, M::kAirAbsorption, M::kEarthAbsorption, M::kFireAbsorption, M::kWaterAbsorption,
      M::kPoisonResist, M::kPhysHitRatio, M::kHpRecovery, -1, -1, -1, -1, -1, -1, M::kHolyAbsorption,
      M::kUnholyAbsorption};
  if (first < 0 || first >= static_cast<std::int32_t>(kFigure.size())) return 0;
  const int figure = kFigure[static_cast<std::size_t>(first)];
  if (figure >= 0) o[static_cast<std::size_t>(figure)] += second;
  return first == 12 ? second : 0;
}

// Each matching gem adds 3, so two of the same id give 6; other ids are skipped.
void add_enchantments(M& out, const CItem& item) {
  for (const std::uint16_t id : item.gem_id) {
    int target = -1;
    switch (id) {
      case 2002: target = M::kEarthAbsorption; break;
      case 2003: target = M::kFireAbsorption; break;
      case 2004: target = M::kAirAbsorption; break;
      case 2005: target = M::kWaterAbsorption; break;
      case 2006: target = M::kHolyAbsorption; break;
      case 2007: target = M::kUnholyAbsorption; break;
      default: break;
    }
    if (target >= 0) out.values[static_cast<std::size_t>(target)] += 3;
  }
}

// Null covers a missing table, an id out of range and an empty table entry. The caller then skips
// only the definition's figures and still counts the item's own attributes and gems.
const CItem* definition_of(const ModifierInputs& in, std::int16_t id) {
  if (in.definitions == nullptr || id < 1 || id > 6999) return nullptr;
  if (static_cast<std::size_t>(id) >= in.definitions->size()) return nullptr;
  return (*in.definitions)[static_cast<std::size_t>(id)].get();
}

}  // namespace

// Each id is looked for among all worn items, so the slot doesn't matter; the first one absent
// settles the answer.
bool item_set_equipped(const ModifierInputs& in, std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
  for (const std::int16_t id : {a, b, c, d}) {
    const bool worn = std::any_of(in.worn.begin(), in.worn.end(),
                                  [id](const CItem* item) { return item != nullptr && item->id == id; });
    if (!worn) return false;
  }
  return true;
}

bool item_set_equipped(const CGame& game, std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
  return item_set_equipped(equipment_modifier_inputs(game), a, b, c, d);
}

// The result holds plain pointers into the game and the player's inventory and owns nothing, so it
// must not be kept past a change to either. Without a player it has the tables but no items or
// stats.
ModifierInputs equipment_modifier_inputs(const CGame& game) {
  ModifierInputs in;
  in.definitions = &game.item_table;
  in.multipliers = &game.attribute_params;
  const CPlayer* me = game.player;
  if (me == nullptr) return in;
  for (std::size_t i = 0; i < in.worn.size() && i < me->inventory.size(); ++i) {
    // Unequipped items leave their slot null, and the sum skips those.
    if (game.inventory_equipped[i] != 0) in.worn[i] = me->inventory[i].get();
  }
  in.dexterity = me->dexterity;
  in.magic = me->magic;
  // The angelic accessories carry the attribute bonuses.
  in.dexterity_bonus = game.accessory_bonuses[1];
  in.magic_bonus = game.accessory_bonuses[3];
  // The record's own bonuses to these figures come with the pet details.
  const auto bonus = [me](PetBonusStat stat) { return me->pet_bonuses[static_cast<std::size_t>(stat)]; };
  ModifierBonuses& b = in.bonuses;
  b.phys_hit_ratio = bonus(PetBonusStat::kHitRate);
  b.physical_damage = bonus(PetBonusStat::kPhysicalDamage);
  b.magical_damage = bonus(PetBonusStat::kMagicalDamage);
  b.phys_absorption = bonus(PetBonusStat::kPhysAbsorption);
  b.magic_resistance = bonus(PetBonusStat::kMagicResistance);
  b.poison_resist = bonus(PetBonusStat::kPoisonResist);
  b.experience = bonus(PetBonusStat::kExperience);
  b.gold = bonus(PetBonusStat::kGold);
  b.mana_save = bonus(PetBonusStat::kManaSave);
  b.crush_damage = bonus(PetBonusStat::kCrushDamage);
  return in;
}

EquipmentModifiers sum_equipment_modifiers(const ModifierInputs& in) {
  M out;
  auto& o = out.values;
  std::int32_t extra_magic_hit = 0;
  for (const CItem* item : in.worn) {
    if (item == nullptr) continue;
    add_primary(out, *item, in.multipliers);
    add_secondary(out, *item, in.multipliers);
    if (const CItem* def = definition_of(in, item->id)) extra_magic_hit += add_definition(out, *item, *def);
    add_enchantments(out, *item);
  }
  const ModifierBonuses& b = in.bonuses;
  o[M::kPhysHitRatio] += b.phys_hit_ratio;
  o[M::kPhysicalDamage] += b.physical_damage;
  o[M::kMagicalDamage] += b.magical_damage;
  o[M::kPhysAbsorption] += b.phys_absorption;
  o[M::kMagicResistance] += b.magic_resistance;
  o[M::kPoisonResist] += b.poison_resist;
  o[M::kExperience] += b.experience;
  o[M::kGold] += b.gold;
  o[M::kManaSave] += b.mana_save;
  o[M::kCrushDamage] += b.crush_damage;

  const bool set_a = any_set(in, kSetA);
  const bool set_b = any_set(in, kSetB);
  const bool set_d = any_set(in, kSetD);
  const bool set_e = any_set(in, kSetE);

  const std::int32_t dex = in.dexterity + in.dexterity_bonus;
  const std::int32_t mag = in.magic + in.magic_bonus;
  // Adding 0.5 before the cast rounds to the nearest whole number: a dexterity of 102 gives 81.6
  // and so 82.
  o[M::kPhysHitRatio] += static_cast<std::int32_t>(static_cast<double>(dex) * 0.8 + 0.5);
  o[M::kDefenseRatio] += std::max(0, in.dexterity - 350);
  // Only the part above 350 counts: 400 magic adds 50, and 300 adds nothing.
  o[M::kMagicResistance] += std::max(0, mag - 350);

  if (set_a) {
    o[M::kPhysHitRatio] += 100;
    o[M::kPhysicalDamage] += 25;
  }
  if (set_b) {
    o[M::kMagicResistance] += 150;
    o[M::kMagicalDamage] += 25;
  }
  if (set_d) {
    o[M::kPhysHitRatio] += 200;
    o[M::kPhysicalDamage] += 60;
  }
  if (set_e) {
    o[M::kMagicResistance] += 300;
    o[M::kMagicalDamage] += 50;
  }
  // Assigned from parts, so it has to wait until the items have filled kHittingProb. With the
  // second set table matched, 21 hitting probability, 120 magic and 10 extra, it is 100 + 21 + 70
  // + 10 = 201.
  o[M::kMagicHitRatio] = (set_e ? 200 : 0) + (set_b ? 100 : 0) + o[M::kHittingProb] + std::max(0, mag - 50) +
                         extra_magic_hit;

  o[M::kMagicAbsorption] = std::min(o[M::kMagicAbsorption], M::kMaxMagicAbsorption);
  // The loop relies on the constants from kEarthAbsorption to kUnholyAbsorption being consecutive;
  // a figure placed between them would be capped as well.
  for (int i = M::kEarthAbsorption; i <= M::kUnholyAbsorption; ++i) {
    o[static_cast<std::size_t>(i)] = std::min(o[static_cast<std::size_t>(i)], M::kMaxElementAbsorption);
  }
  return out;
}

EquipmentModifiers compute_equipment_modifiers(const CGame& game) {
  return sum_equipment_modifiers(equipment_modifier_inputs(game));
}
