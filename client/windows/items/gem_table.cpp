/*
 * Holds a constant table of socket gems and answers two questions from it: the row of an item id,
 * and the highest level of that gem. The level is derived from the row's per-level value rather
 * than stored.
 */
#include "client/windows/items/gem_table.h"

#include <array>

namespace {

constexpr std::array<GemInfo, 16> kGems{{
    {2000, "Gem Of Physical A.", "Physical Absorption", 3, true, {220, 60, 60, 255}},
    {2001, "Gem Of Magic A.", "Magic Absorption", 3, true, {130, 90, 220, 255}},
    {2002, "Gem Of Earth A.", "Earth Absorption", 3, true, {120, 180, 80, 255}},
    {2003, "Gem Of Fire A.", "Fire Absorption", 3, true, {240, 110, 40, 255}},
    {2004, "Gem Of Water A.", "Water Absorption", 3, true, {70, 160, 230, 255}},
    {2005, "Gem Of Air A.", "Air Absorption", 3, true, {180, 220, 240, 255}},
    {2006, "Gem Of Unholy A.", "Unholy Absorption", 3, true, {90, 40, 110, 255}},
    {2007, "Gem Of Holy A.", "Holy Absorption", 3, true, {255, 230, 140, 255}},
    {2008, "Gem Of Defence R.", "Defence Ratio", 7, true, {220, 180, 60, 255}},
    {2009, "Gem Of HP Recovery", "HP Recovery", 7, true, {80, 200, 110, 255}},
    {2010, "Gem Of MP Recovery", "MP Recovery", 7, true, {80, 130, 230, 255}},
    {2200, "Gem Of Poison Res.", "Poison Resistance", 7, true, {140, 220, 90, 255}},
    {2201, "Gem Of Magic Res.", "Magic Resistance", 7, true, {180, 120, 220, 255}},
    {2202, "Gem Of Hitting P.", "Hitting Probability", 7, false, {240, 160, 60, 255}},
    {2014, "Gem Of Combo Dmg.", "Consecutive Attack Damage", 1, false, {220, 90, 40, 255}},
    {2015, "Gem Of Armor Pen.", "Armor Penetration", 1, false, {200, 200, 210, 255}},
}};

}  // namespace

const GemInfo* find_gem_info(int item_id) {
  // The ids have gaps (2010 is followed by 2200, and 2014 comes after 2202), so the rows are
  // searched instead of indexed. The returned pointer stays valid for the whole run.
  for (const auto& gem : kGems) {
    if (gem.item_id == item_id) return &gem;
  }
  return nullptr;
}

int gem_max_level(int item_id) {
  const GemInfo* gem = find_gem_info(item_id);
  if (gem == nullptr) return 0;
  // Gem 2000 has 3 per level and reaches level 5, a total of 15; gem 2008 has 7 and reaches 7, a
  // total of 49. A row with a new per-level value gets level 1 until it has a case here.
  switch (gem->per_level) {
    case 3: return 5;
    case 7: return 7;
    case 1: return 10;
    default: return 1;
  }
}
