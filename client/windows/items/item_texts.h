// Every text the item names, attribute lines, gem table and item sprite table
// show or log. "{}" marks where a value goes; values are filled in as
// arguments, never read as patterns.
#pragma once

#include <vector>

#include "client/windows/chat/format_short.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace item_text {

// Fills each "{}" of a constant pattern with the next argument. Arguments
// (item names, server texts, paths) are copied as they are and never scanned.
inline std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::vector<FormatValue> values(args.begin(), args.end());
  return format_fields(pattern, values.data(), values.size());
}

inline constexpr const char* kUnknownItem = "Unknown Item";
inline constexpr const char* kPouch = "Pouch";
inline constexpr const char* kNameWithCount = "{} ({})";

// The ancient tablet (item 867): its power word and lines by power 1..4;
// row 0 is an inert tablet.
inline constexpr const char* kTabletName = "Ancient Tablet ({})";
struct TabletPower {
  const char* word;
  const char* first;
  const char* second;  // null: one line
};
inline constexpr std::array<TabletPower, 5> kTabletPowers{{
    {"Inert", "This tablet has no power. It cannot be used.", nullptr},
    {"HP", "Max HP x2 and heals you to full.", "HP recovery twice as fast. Lasts 5 minutes."},
    {"Berserk", "Berserk mode for 10 minutes.", nullptr},
    {"Mana", "Unlimited MP for 10 minutes.", nullptr},
    {"Exp", "Bonus EXP for 10 minutes.", nullptr},
}};

inline constexpr const char* kHeroDyeFirst =
    "Turns an Vuzariv or Zazuvi Hero Cape into a Hero Cape Dye.";
inline constexpr const char* kHeroDyeSecond =
    "Use it on a Hero-dyed cape to revert it (unbinds and returns the Dye).";
inline constexpr const char* kHeroCapeConverter =
    "Converts a normal cape into a Hero Cape (keeps the stats and binds it).";

inline constexpr const char* kPurity = "Purity: ";
inline constexpr const char* kCompletion = "Completion: ";
inline constexpr const char* kPercent = "{}%";
inline constexpr const char* kPlus = "+{}";
inline constexpr const char* kPlusPercent = "+{}%";
inline constexpr const char* kSlayingSuffix = " of {} Slaying";
inline constexpr const char* kSlayingPotion = "Slaying Potion: ";
inline constexpr const char* kDamageVs = "Damage vs {}";
inline constexpr const char* kEpicPrefix = "Epic ";
inline constexpr const char* kFragilePrefix = "Fragile ";
inline constexpr const char* kDisappearsIn = "Disappears in ";
inline constexpr const char* kCustomSuffix = " (Custom)";
inline constexpr const char* kShielded = "Shielded: never drops on death, cannot be traded or sold";
inline constexpr const char* kManaSave = "Mana save ";
inline constexpr const char* kStrengthBonus = "STR ";
inline constexpr const char* kMagicBonus = "MAG ";
inline constexpr const char* kAgilityBonus = "AGI ";
inline constexpr const char* kPlusTwenty = "+20";

// Slaying families 0..8: the singular of the name suffix, the plural of the
// "Damage vs" line.
struct SlayingFamily {
  const char* singular;
  const char* plural;
};
inline constexpr std::array<SlayingFamily, 9> kSlayingFamilies{{
    {"Slime", "Slimes"},
    {"Demon", "Demons"},
    {"Dragon", "Dragons"},
    {"Orc", "Orcs"},
    {"Golem", "Golems"},
    {"Plant", "Plants"},
    {"Giant", "Giants"},
    {"Undead", "Undead"},
    {"Mystic", "Mystics"},
}};

// One attribute type: the name prefix (primary types only) and its line.
// A line whose value is null carries its whole text in the label, with the
// number in the label's "{}"; a null label adds no line.
struct AttributeText {
  const char* prefix;
  const char* label;
  const char* value;
  std::uint32_t kind;
};

// Primary types 0..20; other types have neither prefix nor line.
inline constexpr std::array<AttributeText, 21> kPrimaryAttributes{{
    {nullptr, nullptr, nullptr, 0},
    {"Critical ", "Critical Hit Damage", "+{}", 0},
    {"Poisoning ", "Poison Damage", "+{}", 0},
    {"Righteous ", nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
    {"Agile ", "Required Str -{}", nullptr, 0},
    {"Light ", "{}% Light", nullptr, 0},
    {"Sharp ", "+{}", nullptr, 1},
    {"Strong ", "Durability", "+{}%", 4},
    {"Ancient ", "+{}", nullptr, 1},
    {"Special ", "Magic Casting Probability ", "+{}%", 0},
    {"Mana Converting ", "Replace {}% damage to mana", nullptr, 0},
    {"Critical ", "Crit Increase Chance ", "{}%", 0},
    {"Crushing ", "Crush Chance", "+{}%", 0},
    {"Earth ", "Earth Damage", "+{}%", 0},
    {"Air ", "Air Damage", "+{}%", 0},
    {"Fire ", "Fire Damage", "+{}%", 0},
    {"Water ", "Water Damage", "+{}%", 0},
    {"Holy ", "Holy Damage", "+{}%", 0},
    {"Unholy ", "Unholy Damage", "+{}%", 0},
    {"Vampiric ", "Life Stealing", "+{}%", 0},
}};

// Secondary types 0..25 (all plain lines); 19..24 have none.
inline constexpr std::array<AttributeText, 26> kSecondaryAttributes{{
    {nullptr, nullptr, nullptr, 0},
    {nullptr, "Poison Resistance", "+{}%", 0},
    {nullptr, "Hitting Probability", "+{}", 0},
    {nullptr, "Defense Ratio", "+{}", 0},
    {nullptr, "HP recovery ", "{}%", 0},
    {nullptr, "SP recovery ", "{}%", 0},
    {nullptr, "MP recovery ", "{}%", 0},
    {nullptr, "Magic Resistance", "+{}%", 0},
    {nullptr, "Physical Absorption", "+{}%", 0},
    {nullptr, "Magic Absorption ", "+{}% (Unattuned)", 0},
    {nullptr, "Consecutive Attack Damage", "+{}", 0},
    {nullptr, "Experience", "+{}%", 0},
    {nullptr, "Gold", "+{}%", 0},
    {nullptr, "Air Absorption", "+{}%", 0},
    {nullptr, "Earth Absorption", "+{}%", 0},
    {nullptr, "Fire Absorption", "+{}%", 0},
    {nullptr, "Water Absorption", "+{}%", 0},
    {nullptr, "Holy Absorption", "+{}%", 0},
    {nullptr, "Unholy Absorption", "+{}%", 0},
    {nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
    {nullptr, "Crush Damage", "+{}%", 0},
}};

}  // namespace item_text

// The log lines of the item sprite table.
namespace sprite_metadata_text {

inline constexpr const char* kOpenFailed = "ItemSpriteMetadata: failed to open {}";
inline constexpr const char* kParseError = "ItemSpriteMetadata: JSON parse error: {}";
inline constexpr const char* kRootNotArray = "ItemSpriteMetadata: root is not an array";
inline constexpr const char* kLoaded = "ItemSpriteMetadata: loaded {} entries from {}";
inline constexpr const char* kIdNotNumber =
    "ItemSpriteMetadata: skipped an entry whose \"id\" is not a number";
inline constexpr const char* kNotNumber =
    "ItemSpriteMetadata: entry {} has a \"{}\" that is not a 16-bit number; default kept";
inline constexpr const char* kNotObject =
    "ItemSpriteMetadata: entry {} has a \"{}\" that is not an object; defaults kept";

}  // namespace sprite_metadata_text
