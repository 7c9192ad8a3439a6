// Every text the pet window shows.
#pragma once

namespace pet_text {

inline constexpr const char* kEmptySlot = "Empty slot";
inline constexpr const char* kUnknownSpecies = "?";
inline constexpr const char* kEquippedTag = "equipped";
inline constexpr const char* kHatchHint = "Use a pet egg to hatch a new pet here.";
inline constexpr const char* kRange = "Range: {}";
// The field takes whole seconds, the unit pet_respawn_seconds() returns, not milliseconds.
inline constexpr const char* kRespawning = "RESP {}s";
inline constexpr const char* kEquipped = "Equipped";
inline constexpr const char* kResting = "Resting";
inline constexpr const char* kReady = "Ready";
// Reads the same as kBonusValue but is a separate constant, so changing the look of levels leaves
// bonus values as they are.
inline constexpr const char* kLevelPlus = "+{}";
inline constexpr const char* kMaxLevel = "Max level";
inline constexpr const char* kHealth = "Health";
inline constexpr const char* kMana = "Mana";
inline constexpr const char* kHunger = "Hunger";
inline constexpr const char* kBarValue = "{} / {}";
inline constexpr const char* kCombatMode = "Combat Mode";
// The limit is plain text and appears again in kRenameHint; a new limit has to be changed in both.
inline constexpr const char* kNewName = "New name (max 20)";
inline constexpr const char* kConfirm = "CONFIRM";
inline constexpr const char* kCancel = "CANCEL";

inline constexpr const char* kFeed = "FEED";
inline constexpr const char* kRename = "RENAME";
inline constexpr const char* kUpgrade = "UPGRADE";
inline constexpr const char* kMax = "MAX";
inline constexpr const char* kEquip = "EQUIP";
inline constexpr const char* kUnequip = "UNEQUIP";
// Cost and effects are written out as words here, not filled in from a table, so this text does
// not follow a change in the actual numbers.
inline constexpr const char* kFeedHint = "Feed your pet. Cost: 100 Gold. Restores 30 Hunger and 20% HP.";
inline constexpr const char* kRenameHint = "Rename your pet. Cost: 100 EK + 1000 Gold. Max 20 characters.";
// Uses %d fields where the other templates here use {}. The three numbers stand in the order
// level, EK, contribution, so a rewording must keep both the field style and the order.
inline constexpr const char* kUpgradeHint =
    "Upgrade pet to Lvl %d. Cost: %d EK + %d Contribution. Increases stat bonuses.";
// The 5 repeats kPetMaxLevel from pet_tables.h and does not follow it.
inline constexpr const char* kMaxLevelHint = "Pet has reached the maximum upgrade level (5).";
inline constexpr const char* kUnequipHint = "Unequip this pet. Removes its bonuses and despawns it.";
inline constexpr const char* kEquipHint =
    "Equip this pet so it follows you and grants its bonuses. Disabled while a pet is respawning or during "
    "Team / Last Blood events.";

inline constexpr const char* kBonusesTab = "BONUSES";
inline constexpr const char* kClassTab = "CLASS";
inline constexpr const char* kSpellsTab = "SPELLS";

inline constexpr const char* kChooseClassFirst = "Choose a class to get bonuses.";
inline constexpr const char* kClassTabFree = "CLASS tab - free and permanent.";
inline constexpr const char* kGivingNow = "Giving you now:";
inline constexpr const char* kWhenEquipped = "When equipped:";
inline constexpr const char* kNextUpgrade = "Next upgrade (+{})";
inline constexpr const char* kBonusValue = "+{}";
inline constexpr const char* kArrow = "->";

inline constexpr const char* kClassPermanent = "The class is permanent.";
inline constexpr const char* kChooseOne = "Choose one: it is free and permanent.";
inline constexpr const char* kQuestMode = "Quest Mode";

inline constexpr const char* kOnlyMages = "Only Mage pets cast spells.";
inline constexpr const char* kMagesUseYourSpells = "They use the spells you know, from their own mana.";
inline constexpr const char* kCastRule = "Casts when it hits - every 3 s - rotates the slots";
// Positions count from 0 and labels from 1: position 0 is "Spell 1", in step with the picker's
// title, which shows picker_slot + 1.
inline constexpr const char* kSpellSlotLabels[] = {"Spell 1", "Spell 2", "Spell 3"};
inline constexpr const char* kEmptySpell = "Empty";
inline constexpr const char* kChange = "CHANGE";
// Also the label of the spell picker's close button, so a longer word here must fit that 22-pixel
// button too.
inline constexpr const char* kClear = "x";
inline constexpr const char* kUnlock = "UNLOCK";
// Runs parallel to kSpellSlotLabels, so position 1 belongs to "Spell 2". The prices are fixed text
// as well.
inline constexpr const char* kLockPrices[] = {"", "Locked - 200,000 Gold", "Locked - 300,000 Gold"};
inline constexpr const char* kLocked = "Locked";

inline constexpr const char* kSelectSpell = "Select Spell {}";
// The picker shows this when known_spells() is empty, which also happens when the learned spells
// have no entry in the game's magic table.
inline constexpr const char* kNoSpellKnown = "You do not know any spell yet.";

}  // namespace pet_text
