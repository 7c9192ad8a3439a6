// Every player-facing text of the item tooltip builder, with the tables of
// item-specific lines. "{}" marks where a value goes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tooltip_text {

inline constexpr const char* kRequiredLevel = "Required Level: ";
inline constexpr const char* kTotal = "Total: ";
inline constexpr const char* kDamage = "Damage: ";
inline constexpr const char* kMagicDamage = "Magic Damage: ";
inline constexpr const char* kSmallLarge = "Small/Medium - Large";
inline constexpr const char* kAttackSpeed = "Attack speed: ";
inline constexpr const char* kRange = "Range: ";
inline constexpr const char* kTile = "{} tile";
inline constexpr const char* kTiles = "{} tiles";
inline constexpr const char* kTileCritical = "{} tile ({} critical)";
inline constexpr const char* kTilesCritical = "{} tiles ({} critical)";
inline constexpr const char* kDefenseRatio = "Defense Ratio: ";
inline constexpr const char* kPhysicalAbsorption = "Physical Absorption";
inline constexpr const char* kUpgradeLevel = "Upgrade level";
inline constexpr const char* kUpgradeDamage = "Each level adds +1 damage.";
inline constexpr const char* kUpgradeDefense = "Each level adds +1 defense.";
// The trailing blank in labels like this one separates the label from the value drawn next to it.
inline constexpr const char* kTimeLeft = "Time left: ";
inline constexpr const char* kDurability = "Durability: ";
inline constexpr const char* kUsages = "Usages: ";
inline constexpr const char* kWeight = "Weight: ";
inline constexpr const char* kSellPrice = "Sell price: ";
// Passed through translate_or_keep before it is drawn, so this wording is also the text handed to
// tr.
inline constexpr const char* kCannotBeSold = "Cannot be sold";
// The number is the count of inventory slots with the item, not the units in them.
inline constexpr const char* kEntries = "Total : {}";
inline constexpr const char* kWeaponSocket = "Insert into a weapon socket";
inline constexpr const char* kArmorSocket = "Insert into an armor socket";
// The gem patterns with "%d" go to snprintf, not fill. This one and kGemPlain share one argument
// list of int, string, int, so both must keep that order and those types. "%%" prints a single
// percent sign.
inline constexpr const char* kGemPercent = "+%d%% %s per level (max +%d%%)";
inline constexpr const char* kGemPlain = "+%d %s per level (max +%d)";
inline constexpr const char* kCarriedLevel = "Carried Level: %d";
inline constexpr const char* kGemUse = "Use on a level 30+ weapon or armor.";
// Shares its arguments, an int and then a string, with kSocketPlain; the two have to change
// together.
inline constexpr const char* kSocketPercent = "Add + %d%% %s";
inline constexpr const char* kSocketPlain = "Add + %d %s";
inline constexpr const char* kUnknownGem = "Unknown Gem";
// Uses "{}" and goes through fill, unlike the socket patterns above.
inline constexpr const char* kGemLevel = "Level {}";
// Position sets the colour: add_gem_lines draws the first line green, the second in the label
// colour and the third muted. kGemExtractor follows the same layout.
inline constexpr std::array<const char*, 3> kGemUpgrader{
    "Increases the level of an inserted gem.", "Use on a socketed item, then pick a gem.",
    "Each use raises the gem's level by 1."};
inline constexpr std::array<const char*, 3> kGemExtractor{
    "Removes a gem from its socket.", "The extracted gem keeps its level.",
    "Use on a socketed item, then pick a gem."};

// Both lines are drawn without a null check, so each row needs two texts.
struct ElementSplit {
  std::int16_t id;
  const char* first;
  const char* second;
};
// The size must match the definition. Too small a size fails to compile; one larger than the rows
// leaves zeroed rows at the end, with id 0 and null texts.
extern const std::array<ElementSplit, 12> kElementSplits;

struct Description {
  std::int16_t id;
  std::array<const char*, 6> lines;  // null ends; "" adds nothing
};
extern const std::array<Description, 4> kDescriptions;

// One row per attribute code; the lookup stops at the first match, so a second row with the same
// code would never show.
struct JewelleryRow {
  std::int16_t attribute;
  const char* label;
  const char* explanation;
  // Adds a percent sign to the amount and to the comparison. Without has_value it has no effect.
  bool percent;
  // If false, the label stands without an amount or comparison, and the explanation is drawn as it
  // is.
  bool has_value;
};
extern const std::array<JewelleryRow, 14> kJewellery;

struct Explanation {
  // Written without the trailing colon or blank, which the lookup strips from the segment label.
  std::string_view label;
  const char* text;
};
extern const std::array<Explanation, 32> kExplanations;

// The lines of one effect rule; the first may hold "{}" values.
struct EffectLines {
  std::array<const char*, 5> lines;  // null ends
};

// The two values are the lowest and highest result of the item's dice.
inline constexpr const char* kRestoresHp = "Restores HP: {}-{}";
inline constexpr const char* kRestoresMp = "Restores MP: {}-{}";
inline constexpr const char* kRestoresSp = "Restores SP: {}-{}";
inline constexpr const char* kRestoresHunger = "Restores Hunger: {}-{}";
inline constexpr const char* kCatchChance = "Catch chance +{}%";
inline constexpr const char* kCharged = "Charged ";
// Shared by the durability, usage and fishing charge lines: current value first, maximum second.
inline constexpr const char* kOf = "{} / {}";
inline constexpr const char* kFoodLine = "{}: {}";
// Takes whole minutes; the caller divides the seconds by 60.
inline constexpr const char* kFoodLasts = "Lasts {} min. Double-click to eat.";
inline constexpr const char* kAbsorptionElement = "Applies {} Absorption to equipment.";

extern const EffectLines kMount;         // effect type 56
extern const EffectLines kAbsorption;    // effect type 37, after the element line
extern const EffectLines kStatReset;     // effect type 41
extern const EffectLines kRenameChar;    // item 5952
extern const EffectLines kRenameGuild;   // item 5953
extern const EffectLines kFactionSwap;   // item 5954
extern const EffectLines kSuperAttack;   // effect type 33
extern const EffectLines kCorruption;    // effect type 42
extern const EffectLines kReputation;    // effect type 43
extern const EffectLines kPurge;         // effect type 44

// Returns a string literal, never null, so there is nothing to free.
const char* absorption_element(int e1);

// Replaces each "{}" in order with the next value.
std::string fill(std::string_view pattern, std::initializer_list<std::string> values);

}  // namespace tooltip_text
