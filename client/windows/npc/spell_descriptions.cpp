/*
 * Looks up the description and formula text of a spell by its name. The lookup walks a constant
 * table from the top and compares names without regard to case, returning the first match or null.
 * The table is built at compile time and never changes, so lookups need no setup.
 */
#include "client/windows/npc/spell_descriptions.h"

#include <array>
#include <cctype>

namespace {

// The formulas are display text and nothing here computes with them, so a change in a spell's real
// effect has to be copied in by hand. The size is written out: a 25th entry won't compile until it
// is raised. Names should stay unique, as a second entry with the same name would never be found.
constexpr std::array<SpellDescription, 24> kDescriptions = {{
    {"Magic Missile", "Fires a magical projectile at a single target.", "Damage = 1d8 + Int/10"},
    {"Heal", "Restores HP to yourself or an ally.", "Heal = Magic*2 + Int/4"},
    {"Create Food", "Summons food items to sate hunger.", "Creates 1-3 Bread"},
    {"Detect", "Reveals hidden traps and invisible enemies nearby.", "Radius = 5 + Magic/20 tiles"},
    {"Light", "Illuminates dark areas briefly.", "Duration = 60s + Magic*1.5s"},
    {"Lightning", "Strikes a target with a bolt of lightning.", "Damage = 2d10 + Int/8"},
    {"Poison", "Inflicts a poison DoT on the target.", "DoT = Int/10 per tick (10 ticks)"},
    {"Protect", "Grants a temporary defense buff.", "Def = +Magic/4 for 120s"},
    {"Dispel Magic", "Removes beneficial/harmful magical effects.", "Success = Magic*2% per buff"},
    {"Invisibility", "Turns you invisible for a short time.", "Duration = 30s + Magic*0.5s"},
    {"Fire Ball", "Throws a ball of fire that explodes on impact.", "Damage = 3d8 + Int/6 (AoE 2)"},
    {"Ice Storm", "Summons shards of ice raining over an area.", "Damage = 2d6 + Int/6 per tile"},
    {"Haste", "Increases your attack/move speed.", "Speed +25% for 90s"},
    {"Shield", "Creates a protective barrier around you.", "Absorb = Magic*5 HP"},
    {"Bless", "Increases your physical attack power.", "Atk = +Magic/3 for 120s"},
    {"Energy Bolt", "A fast bolt of pure energy.", "Damage = 4d8 + Int/5"},
    {"Mass Heal", "Heals yourself and allies around you.", "Heal = Magic*3 per target (radius 4)"},
    {"Stone Curse", "Turns the target to stone, stunning them.", "Stun = 8s + Magic/50s"},
    {"Counter Attack", "Reflects incoming damage back to attacker.", "Reflect = 30% + Magic/20%"},
    {"Meteor", "Calls a meteor to crush your foes.", "Damage = 5d10 + Int/4 (AoE 3)"},
    {"Magical Shield", "Absorbs a percentage of incoming magic damage.", "Absorb = 40% + Magic/10% (120s)"},
    {"Magic Arrow", "A simple arrow of pure magical force.", "Damage = 1d6 + Int/12"},
    {"Cure", "Removes poison and other status ailments.", "Cures all DoTs / debuffs"},
    {"Recall", "Returns you to your recall point.", "Requires 5s channeling"},
}};

bool same_without_case(std::string_view a, std::string_view b) {
  // Equal length is checked first, which keeps b[i] in range below and rules out partial matches.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// Apart from case the name has to match exactly, spaces included: "FIRE BALL" finds its entry,
// "Fireball" gives null. Callers have to handle null for spells that are not in the table.
const SpellDescription* find_spell_description(std::string_view name) {
  for (const SpellDescription& d : kDescriptions) {
    // The loop variable is a reference, so this is the address of the table entry itself and stays
    // valid for the whole program. With a copy in the loop, the pointer would dangle after the
    // return.
    if (same_without_case(d.name, name)) return &d;
  }
  return nullptr;
}
