// Texts of using an item; "{}" is the item's display name.
#pragma once

namespace item_use_text {

// The "10 seconds" is plain text and does not follow a change of the rule; only the "{}" is filled
// in.
inline constexpr const char* kScrollAfterDamage =
    "Item {}: Scrolls cannot be used until 10 seconds after taking damage.";
// Complete as it stands, with no "{}" for a name.
inline constexpr const char* kHandsBusy = "Your hands should be free to use this item.";
inline constexpr const char* kOtherSkill = "You are already using another skill.";
inline constexpr const char* kExhausted = "You can't use this item because it is exhausted.";
// Like kSelectItem below, holds exactly one "{}", so the name is the only argument; a reworded
// text has to keep that mark.
inline constexpr const char* kSelectPosition = "Item {}: Select a position which you want to use.";
inline constexpr const char* kSelectItem = "Item {}: Select an item which you want to use.";
inline constexpr const char* kUsingAlchemy = "Using alchemy skill...";
inline constexpr const char* kNoAlchemy = "You should learn alchemy skill to use this item.";
inline constexpr const char* kUsingManufacture = "Using a manufacturing skill...";
inline constexpr const char* kNoManufacture = "You should learn manufacturing skill to use this item..";
inline constexpr const char* kCrafting = "Initiating item Crafting...";

}  // namespace item_use_text
