/*
 * Sorts items into upgrade tabs and works out the costs, chances and stat rows for them. tab_for
 * goes by fixed id lists first and by the definition's equip position only for ids in none of
 * them; the resulting tab then steers the durability and the rows. The functions keep no state
 * between calls, so they can be called in any order.
 */
#include "client/windows/upgrade/upgrade_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/core/game_queries.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace upgrade {

namespace {

// Up to four hero items share one set of requirements; unused places hold 0.
struct GodlyRow {
  std::array<std::int16_t, 4> heroes;
  GodlyRequirements needs;
};

constexpr std::array<GodlyRow, 17> kGodly{{
    {{400, 401, 427, 428}, {965, 1000, 50000, 300, 100}},
    {{403, 405, 0, 0}, {966, 6000, 150000, 500, 200}},
    {{404, 406, 0, 0}, {967, 6000, 150000, 500, 200}},
    {{407, 409, 0, 0}, {968, 6000, 150000, 500, 200}},
    {{408, 410, 0, 0}, {969, 6000, 150000, 500, 200}},
    {{411, 413, 0, 0}, {970, 8000, 150000, 1000, 500}},
    {{412, 414, 0, 0}, {971, 8000, 150000, 1000, 500}},
    {{415, 417, 0, 0}, {972, 8000, 150000, 1000, 500}},
    {{416, 418, 0, 0}, {973, 8000, 150000, 1000, 500}},
    {{419, 421, 0, 0}, {974, 5000, 150000, 300, 150}},
    {{420, 422, 0, 0}, {975, 5000, 150000, 300, 150}},
    {{423, 425, 0, 0}, {976, 5000, 150000, 500, 200}},
    {{424, 426, 0, 0}, {978, 5000, 150000, 500, 200}},
    {{834, 6027, 0, 0}, {1598, 8000, 150000, 1000, 500}},
    {{835, 6028, 0, 0}, {1599, 8000, 150000, 1000, 500}},
    {{854, 6029, 0, 0}, {1601, 6000, 150000, 500, 200}},
    {{855, 6030, 0, 0}, {1602, 6000, 150000, 500, 200}},
}};

// Indexed by the level the item has now, so the first entry is the chance of going from 0 to 1.
constexpr std::array<int, 15> kBaseRate{100, 100, 100, 100, 100, 70, 65, 50, 25, 10, 8, 6, 5, 4, 3};
constexpr std::array<int, 10> kPendantCost{10, 11, 13, 16, 20, 25, 31, 38, 46, 55};

bool in(int id, int lo, int hi) { return id >= lo && id <= hi; }

// A hero id added to kGodly has to be listed here as well, or tab_for never offers it the hero
// tab.
bool hero_listed(int id) {
  return id == 400 || id == 401 || in(id, 403, 428) || id == 700 || id == 701 || id == 702 || id == 704 ||
         in(id, 706, 708) || in(id, 710, 713) || in(id, 724, 726) || in(id, 728, 731) || id == 834 || id == 835 ||
         id == 854 || id == 855 || in(id, 6027, 6030);
}

bool dk_listed(int id) {
  switch (id) {
    case 714: case 717: case 718: case 727: case 732: case 737: case 738: case 745: case 746: case 747:
    case 940: case 2011: case 2012: case 2013: case 6026:
      return true;
    default:
      return false;
  }
}

bool pendant_listed(int id) { return in(id, 1108, 1111) || in(id, 4995, 4998); }

bool is_weapon(const CItem& definition) { return definition.equip_position == 8 || definition.equip_position == 9; }

}  // namespace

std::optional<GodlyRequirements> hero_to_godly(int hero_id) {
  // Stops id 0 from matching the zeros that pad the rows above.
  if (hero_id <= 0) return std::nullopt;
  for (const GodlyRow& row : kGodly) {
    if (std::find(row.heroes.begin(), row.heroes.end(), hero_id) != row.heroes.end()) return row.needs;
  }
  return std::nullopt;
}

bool is_stone(int id) { return id == kWeaponStone || id == kArmourStone; }

std::optional<Tab> tab_for(int id, const CItem* definition) {
  // Hero ids without a godly item can never be converted: refused here
  // instead of accepted and stuck.
  if (hero_listed(id)) return hero_to_godly(id) ? std::optional<Tab>(kHeroTab) : std::nullopt;
  // From here on the lists win over the equip position, and they work without a definition.
  if (dk_listed(id)) return kDkSetTab;
  if (pendant_listed(id)) return kPendantTab;
  if (definition == nullptr || id == 620) return std::nullopt;
  const int p = definition->equip_position;
  // Positions 1 to 5 and 13 count as armour, 7 is the shield, and 8 and 9 are weapons.
  const bool armour = (p >= 1 && p <= 5) || p == 13;
  if (!armour && p != 7 && p != 8 && p != 9) return std::nullopt;
  // Ids from 700 to 731 that are in neither the hero nor the DK list, such as 703, are refused
  // when worn as armour, while a weapon or shield in that range still passes.
  if (armour && (id == 621 || id == 622 || in(id, 700, 731))) return std::nullopt;
  return kItemTab;
}

// Integer division rounds down: level 0 costs 2, level 5 costs 55 / 8 + 2 = 8 and level 10 costs
// 22.
int dk_cost(int level) { return level * (level + 6) / 8 + 2; }

// 0 means there is no price for that level, not that it is free; can_upgrade checks the level
// limit first.
int pendant_cost(int level) {
  return level >= 0 && level < static_cast<int>(kPendantCost.size()) ? kPendantCost[static_cast<std::size_t>(level)]
                                                                       : 0;
}

std::int16_t required_stone(const CItem& definition) { return is_weapon(definition) ? kWeaponStone : kArmourStone; }

// The order counts: the completion bonus is added before doubling, the extra stones after it. A
// shield at level 8 with the flag, completion 120 and two stones gets 25 + 12 = 37, doubled to 74,
// plus 10 = 84. Levels outside the table start from 1, and the result is capped at 100.
int success_rate(int level, bool progress_flag, int completion, int equip_position, int extra_stones) {
  int rate = level >= 0 && level < static_cast<int>(kBaseRate.size()) ? kBaseRate[static_cast<std::size_t>(level)] : 1;
  if (progress_flag && completion > 100) {
    // The lower the base rate, the smaller the share of completion it gains.
    if (rate > 20) {
      rate += completion / 10;
    } else if (rate >= 8) {
      rate += completion / 20;
    } else {
      rate += completion / 40;
    }
  }
  const int p = equip_position;
  if (p != 8 && p != 9 && ((p >= 1 && p <= 5) || p == 7 || p == 13)) rate *= 2;
  rate += 5 * extra_stones;
  return std::min(rate, 100);
}

// Gives the larger of the two stored maxima, raised by one step when a level above the current one
// is asked for in the item tab. The step is the same however many levels ahead that is, and
// weapons get none. A shield of 1000 without the flag shows 1150.
int max_durability_at(const CItem& item, const CItem& definition, int level, int current_level, Tab tab) {
  const int m = std::max<int>(definition.max_durability, item.max_durability);
  if (level <= current_level || is_weapon(definition) || tab != kItemTab) return m;
  const bool progress = ItemAttributes::of(item).progress_flag != 0;
  const bool shield = definition.equip_position == 7;
  const double k = shield ? (progress ? 0.20 : 0.15) : (progress ? 0.10 : 0.05);
  const int raised = static_cast<int>(std::floor(m + m * k));
  // A raise that would pass 32767, the largest 16-bit signed value, is dropped whole, not cut to
  // the limit: a flagged shield of 30000 would reach 36000 and stays at 30000.
  return raised > 32767 ? m : raised;
}

std::vector<StatRow> build_stat_rows(const CItem& item, const CItem& definition, int level, Tab tab) {
  std::vector<StatRow> rows;
  const auto add = [&](std::string label, std::string value) { rows.push_back({std::move(label), value, value}); };
  const int current_level = ItemAttributes::of(item).upgrade_level;
  // Pendants are described by id and level alone and return before the definition is read. Id 1108
  // keeps the default label. At level 3, 4995 shows +400, 4997 shows -40 and the others +40.
  if (tab == kPendantTab) {
    const char* label = "Strength";
    switch (item.id) {
      case 1109: label = "Dexterity"; break;
      case 1110: label = "Intelligence"; break;
      case 1111: label = "Magic"; break;
      case 4995: label = "Max HP"; break;
      case 4996: case 4997: label = "Reputation"; break;
      case 4998: label = "Agility"; break;
      default: break;
    }
    if (item.id == 4995) {
      add(label, "+" + std::to_string(100 * level + 100));
    } else if (item.id == 4997) {
      add(label, "-" + std::to_string(10 * level + 10));
    } else {
      add(label, "+" + std::to_string(10 * level + 10));
    }
    return rows;
  }
  const std::string endurance = format_number_grouped(
      static_cast<std::uint64_t>(std::max(0, max_durability_at(item, definition, level, current_level, tab))));
  const auto& e = definition.effect_value;
  if (!is_weapon(definition)) {
    add("Defense Ratio", "+" + std::to_string(e[0]) + "% (+" + std::to_string(level) + ")");
    add("Phys. Absorption", "+" + std::to_string(e[1]) + "%");
    add("Endurance (max)", endurance);
    return rows;
  }
  // Kind 7 carries its damage range on the magic row and only the level bonus on the physical row;
  // other weapons have it the other way round.
  const bool wand = definition.item_kind == 7;
  const auto [lo, hi] = definition.damage_range();
  const std::string bonus = "(+" + std::to_string(level) + ")";
  if (wand) {
    add("Magic Damage", format_range(lo, hi) + " " + bonus);
    add("Physical Damage", bonus);
  } else {
    add("Physical Damage", format_range(lo, hi) + " " + bonus);
    add("Magic Damage", bonus);
  }
  add("Endurance", endurance);
  return rows;
}

}  // namespace upgrade
