/*
 * Holds the item-specific text tables that the tooltip builder searches by item id, jewellery
 * attribute or label, and the line sets it picks by effect type or item id. The tables are
 * constant and shared; a builder function finds its row and passes the texts to the tooltip,
 * sending patterns with "{}" through fill first. Whether a text is filled depends on the calling
 * function, so a placeholder belongs only in texts that are drawn with a value. Array sizes are
 * part of the declared types, so adding a row means changing the count in the header as well.
 */
#include "client/world/tooltip/item_tooltip_texts.h"

#include "client/windows/chat/format_short.h"

namespace tooltip_text {

// The 50/50 rows repeat the element pairs of the 25/75 rows in the same order, six ids later: 6000
// and 6006 are both Fire and Water.
const std::array<ElementSplit, 12> kElementSplits{{
    {6000, "Splits Fire and Water Damage 25/75", "+15% Damage"},
    {6001, "Splits Air and Water Damage 25/75", "+15% Damage"},
    {6002, "Splits Earth and Water Damage 25/75", "+15% Damage"},
    {6003, "Splits Fire and Earth Damage 25/75", "+15% Damage"},
    {6004, "Splits Fire and Air Damage 25/75", "+15% Damage"},
    {6005, "Splits Air and Earth Damage 25/75", "+15% Damage"},
    {6006, "Splits Fire and Water Damage 50/50", "+20% Damage"},
    {6007, "Splits Air and Water Damage 50/50", "+20% Damage"},
    {6008, "Splits Earth and Water Damage 50/50", "+20% Damage"},
    {6009, "Splits Fire and Earth Damage 50/50", "+20% Damage"},
    {6010, "Splits Fire and Air Damage 50/50", "+20% Damage"},
    {6011, "Splits Air and Earth Damage 50/50", "+20% Damage"},
}};

namespace {
// Shared by the three egg rows below, so a change of wording reaches all of them.
constexpr const char* kClaim = "Double-click to claim - grants a free pet slot.";
constexpr const char* kManage = "View and manage your pets from the Pet panel.";
}  // namespace

// Six slots per row. The egg rows end with a null, while row 1311 uses all six and ends with the
// array. A line that starts with "Bonus" or "Example" is coloured differently by
// add_description_block, so rewording such a start also changes its colour.
const std::array<Description, 4> kDescriptions{{
    {1112,
     {"A warm egg that will hatch into Conejo,", "a loyal Pet Rabbit companion.", "", kClaim,
      kManage, nullptr}},
    {1113,
     {"A mysterious egg that will hatch into Gato,", "an agile Pet Cat companion.", "", kClaim,
      kManage, nullptr}},
    {1114,
     {"A rugged egg that will hatch into Orco,", "a fierce Pet Orc companion.", "", kClaim, kManage,
      nullptr}},
    {1311,
     {"Fury of the eightfold swing.", "", "Bonus while equipped:",
      "Every melee swing also strikes the 8", "tiles around you, at full damage.",
      "Critical swings included. Bows excluded."}},
}};

// The two flags at the end are percent and has_value. Row 1 with an amount of 10 shows "+10%" and
// explains "Reduces incoming magic damage by 10%." Row 5 has no amount, so its explanation is
// drawn unfilled and must not contain "{}". Attributes 13 to 19 have no row and show no jewellery
// line.
const std::array<JewelleryRow, 14> kJewellery{{
    {1, "Magic Resistance", "Reduces incoming magic damage by {}%.", true, true},
    {2, "Mana Save", "{}% chance to ignore mana cost on cast.", true, true},
    {3, "Physical Damage", "Final melee damage = base + {}.", false, true},
    {4, "Defense", "Reduces incoming physical damage by {}.", false, true},
    {5, "Lucky Survival", "Small chance to survive a fatal blow with 1 HP.", false, false},
    {6, "Magic Damage", "Final spell damage = base + {}.", false, true},
    {7, "Air Absorption", "Reduces Air-element damage by {}%.", true, true},
    {8, "Earth Absorption", "Reduces Earth-element damage by {}%.", true, true},
    {9, "Fire Absorption", "Reduces Fire-element damage by {}%.", true, true},
    {10, "Ice Absorption", "Reduces Ice-element damage by {}%.", true, true},
    {11, "Poison Resistance", "Reduces poison effect by {}%.", true, true},
    {12, "Hit Ratio", "Increases attack accuracy by {}.", false, true},
    {20, "Holy Absorption", "Reduces Holy-element damage by {}%.", true, true},
    {21, "Unholy Absorption", "Reduces Unholy-element damage by {}%.", true, true},
}};

// Keys are compared exactly, including case, with the segment label after trim_label has removed
// trailing colons and blanks. A key that ends in a colon would therefore never match. The first
// matching row wins, and a label without a row simply gets no explanation. The value filled in is
// rounded and has no sign, so the sentence itself must give the direction.
const std::array<Explanation, 32> kExplanations{{
    {"Critical Hit Damage", "Adds {} damage to your critical hits."},
    {"Poison Damage", "Adds {} poison damage to your hits."},
    {"Magic Casting Probability", "Raises your spell casting chance by {}%."},
    {"Crit Increase Chance", "Raises your critical hit chance by {}%."},
    {"Crush Chance", "{}% chance to land a crushing blow."},
    {"Crush Damage", "Crushing blows deal {}% more damage."},
    {"Earth Damage", "Adds {}% Earth damage to your hits."},
    {"Air Damage", "Adds {}% Air damage to your hits."},
    {"Fire Damage", "Adds {}% Fire damage to your hits."},
    {"Water Damage", "Adds {}% Water damage to your hits."},
    {"Holy Damage", "Adds {}% Holy damage to your hits."},
    {"Unholy Damage", "Adds {}% Unholy damage to your hits."},
    {"Life Stealing", "Heals you for {}% of the damage you deal."},
    {"Poison Resistance", "Reduces poison effect by {}%."},
    {"Hitting Probability", "Increases attack accuracy by {}."},
    {"Defense Ratio", "Raises your defense ratio by {}."},
    {"HP recovery", "Recovers {}% more HP over time."},
    {"SP recovery", "Recovers {}% more SP over time."},
    {"MP recovery", "Recovers {}% more MP over time."},
    {"Magic Resistance", "Reduces incoming magic damage by {}%."},
    {"Physical Absorption", "Absorbs {}% of physical damage."},
    {"Magic Absorption", "Absorbs {}% of magic damage."},
    {"Consecutive Attack Damage", "Adds {} damage to consecutive hits."},
    {"Experience", "Gives {}% more experience."},
    {"Gold", "Gives {}% more gold."},
    {"Air Absorption", "Reduces Air-element damage by {}%."},
    {"Earth Absorption", "Reduces Earth-element damage by {}%."},
    {"Fire Absorption", "Reduces Fire-element damage by {}%."},
    {"Water Absorption", "Reduces Ice-element damage by {}%."},
    {"Holy Absorption", "Reduces Holy-element damage by {}%."},
    {"Unholy Absorption", "Reduces Unholy-element damage by {}%."},
    {"Mana save", "{}% chance to ignore mana cost on cast."},
}};

namespace {
// Shared by the stat reset, rename, faction, charge, Corruption and Reputation sets; kPurge has
// its own wording.
constexpr const char* kSingleUse = "Single use.";
}  // namespace

// The first line serves as the green headline; the others are drawn in the label colour.
const EffectLines kMount{{"Double-click to ride or dismount.", "Commands: /mount and /unmount.",
                          "You can't attack while riding.", nullptr, nullptr}};
// Drawn below the line that names the element, so these texts don't repeat it.
const EffectLines kAbsorption{{"+3% per use, max 30%.", "Different element replaces the old one.",
                               nullptr, nullptr, nullptr}};
const EffectLines kStatReset{{"Resets all stats to base.", "Reverts active Ascension branch.",
                              "Refunds 1 Soul Crystal if ascended.", kSingleUse, nullptr}};
const EffectLines kRenameChar{{"Renames your character.", "3-10 letters or numbers.",
                               "You will be disconnected after the rename.", kSingleUse,
                               nullptr}};
const EffectLines kRenameGuild{{"Renames your guild.", "Only the guild leader can use it.",
                                "3-20 letters, numbers or spaces.", kSingleUse, nullptr}};
// Fills all five slots without a closing null; add_lines also stops at the array's end.
const EffectLines kFactionSwap{{"Switches your faction between Vuzariv and Zazuvi.",
                                "Must leave guild before using.", "Cannot use while in combat.",
                                "You will be disconnected after.", kSingleUse}};
// The first line needs a value and therefore goes through add_valued_lines: an effect value of 3
// shows as "+3 Super Attack charges". The same holds for kCorruption and kReputation.
const EffectLines kSuperAttack{{"+{} Super Attack charges",
                                "Grants guaranteed critical hits on next attacks.", kSingleUse,
                                nullptr, nullptr}};
const EffectLines kCorruption{{"+{} Corruption",
                               "Raises the Corruption counter shown on the Character panel.",
                               kSingleUse, nullptr, nullptr}};
const EffectLines kReputation{{"+{} Reputation",
                               "Raises the Reputation score shown on the Character panel.",
                               kSingleUse, nullptr, nullptr}};
// Has no placeholder, since the effect clears both counters and takes no amount. It is drawn with
// plain add_lines.
const EffectLines kPurge{{"Purges all Corruption and Reputation.", "Resets both stats to 0.",
                          "Single use - Admin-issued.", nullptr, nullptr}};

// Maps the first effect value of an effect type 37 item to a word. The codes aren't contiguous: 9
// stands apart from 13 to 18, and other values give "Unknown" instead of null, so the result can
// go straight into fill.
const char* absorption_element(int e1) {
  switch (e1) {
    case 9: return "Magic";
    case 13: return "Air";
    case 14: return "Earth";
    case 15: return "Fire";
    case 16: return "Water";
    case 17: return "Holy";
    case 18: return "Unholy";
    default: return "Unknown";
  }
}

std::string fill(std::string_view pattern, std::initializer_list<std::string> values) {
  // The fields are built in a local vector that lives until format_fields returns, and the
  // caller's strings last until the end of its full expression. The order of values is the order
  // of the placeholders: kOf with "40" and "100" gives "40 / 100".
  std::vector<FormatValue> fields(values.begin(), values.end());
  return format_fields(pattern, fields.data(), fields.size());
}

}  // namespace tooltip_text
