// Every text the enchanting window and its material bag show or post, in one
// place so tests compare them and readers find them. "{}" marks where a value
// goes (filled by item_text::fill).
#pragma once

namespace enchant_text {

// Families and kinds.
inline constexpr const char* kShardWord = "Shard";
inline constexpr const char* kFragmentWord = "Fragment";
inline constexpr const char* kSlayingWord = "Slaying";
// The fallback of both kind_name and family_word, so callers get printable text instead of a null
// pointer.
inline constexpr const char* kUnknownName = "???";
inline constexpr const char* kUnknownShort = "??";
// yield_text fills these three formats with the same two values, the 1-based level and the kind's
// short name, so their placeholders must stay alike in number and order.
inline constexpr const char* kShardYield = "Shard Lv.{} ({})";
inline constexpr const char* kFragmentYield = "Fragment Lv.{} ({})";
inline constexpr const char* kSlayingYield = "Slaying Lv.{} ({})";

// Refusals of the target and the disenchant list.
inline constexpr const char* kOnlyEquipmentEnchant = "Only equipment can be enchanted.";
inline constexpr const char* kFragileEnchant = "Fragile items cannot be enchanted.";
// By the enchanting rules an item has nothing to raise when enchant_needs is empty. A mapped
// primary or secondary type with value 0 still counts as a stat there.
inline constexpr const char* kNoStats = "This item has no stats to enchant.";
inline constexpr const char* kInUse = "That item is in use.";
inline constexpr const char* kListFull = "Disenchant list is full.";
inline constexpr const char* kCannotDisenchant = "This item cannot be disenchanted.";
inline constexpr const char* kOnlyEquipmentDisenchant = "Only equipment can be disenchanted.";
inline constexpr const char* kFragileDisenchant = "Fragile items cannot be disenchanted.";
inline constexpr const char* kEventDisenchant = "Event items cannot be disenchanted.";
// The yield rules are stricter than the enchanting ones: yield_list skips a mapped stat whose
// value is 0, so an item can be open to enchanting and still yield nothing.
inline constexpr const char* kYieldsNothing = "That attribute yields no material.";

// Main panel.
inline constexpr const char* kTitle = "Enchanting";
// The array sizes in this file are written out. One string too many does not compile, but one too
// few leaves a null pointer at the end, so change the size together with the texts.
inline constexpr const char* kTabs[3] = {"Enchant", "Disenchant", "Recover"};
inline constexpr const char* kEnchantHelp[5] = {
    "Drop an item here to enchant it.", "The first stat is raised by shards.",
    "The second stat is raised by fragments.", "Disenchant items to get both.",
    "Higher levels need more Enchanting skill."};
// The two stat lines agree with yield_list, where the primary attribute gives a shard and the
// secondary a fragment.
inline constexpr const char* kDisenchantHelp[4] = {
    "Drop items here to disenchant them.", "The first stat yields a shard.",
    "The second stat yields a fragment.", "Click a row to take the item back."};
inline constexpr const char* kDisenchantWarning = "Disenchanting destroys the item.";
// One sentence runs over the last two entries and the third begins a new one, so the lines have to
// stay in this order.
inline constexpr const char* kRecoverHelp[3] = {"Recover a disenchanted item.",
                                                "It costs the same shards and fragments",
                                                "it produced. It does not cost skill."};
inline constexpr const char* kRecoverWarning[2] = {"The list keeps the 1000 newest items.",
                                                   "Older ones are dropped. Not a storage."};
// The placeholders stand for a family word, a 1-based level and a kind in brackets; reordering
// them would also mean reordering the values passed in.
inline constexpr const char* kNeeded = "{} needed: Lv.{} ({})";
inline constexpr const char* kUse = "Use {} Lv.{} ({}) x{}";
// The percentage comes before the level. These are the two quantities mastery_hint relates: shard
// level 10 goes with 60.
inline constexpr const char* kNeedsMastery = "Needs {}% Enchanting (Lv.{})";
inline constexpr const char* kDisenchantOne = "Disenchant";
// The two numbers around the slash follow three spaces, which set them apart from the label.
inline constexpr const char* kDisenchantAll = "Disenchant All   {}/{}";
inline constexpr const char* kRecoverItem = "Recover Item";
inline constexpr const char* kHideBag = "Hide Enchanting Bag";
inline constexpr const char* kShowBag = "Enchanting Bag";
inline constexpr const char* kRecent = "Recent";
inline constexpr const char* kFilterAll = "Filter: All";
inline constexpr const char* kFilter = "Filter: {}";
inline constexpr const char* kNothingToRecover = "Nothing to recover.";

// Confirmations of the main panel.
inline constexpr const char* kConfirmEnchant = "Confirm Enchant";
inline constexpr const char* kUseMaterial = "Use this material on the item?";
inline constexpr const char* kEnchanted = "Enchanted {} Lv.{} ({})";
inline constexpr const char* kChanges = "Changes:";
// Four values: a name and its amount before the change, then a name and its amount after it.
inline constexpr const char* kChange = "{} +{}  ->  {} +{}";
inline constexpr const char* kRecoverTitle = "Recover Item?";
inline constexpr const char* kRecoverQuestion = "Recover this item to your inventory?";
inline constexpr const char* kWillCost = "This will cost:";
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";

// Item tooltip of a listed item.
inline constexpr const char* kClothing = "Clothing - {}";
inline constexpr const char* kArmor = "Armor - {}";
inline constexpr const char* kChest = "Chest";
inline constexpr const char* kAccessory = "Accessory - {}";
inline constexpr const char* kWeapon = "Weapon - {}";
// This label and the next end in a space and have no placeholder, so a value has to be appended
// instead of filled in.
inline constexpr const char* kMagicDamage = "Magic Damage: ";
inline constexpr const char* kDamage = "Damage: ";
inline constexpr const char* kDefenseRatio = "Defense Ratio: +{}%";
inline constexpr const char* kAbsorption = "Physical Absorption: +{}%";
inline constexpr const char* kRequiredLevel = "Req. Level: {}";
inline constexpr const char* kWeight = "Weight: {} stones";
inline constexpr const char* kDurability = "Durability: {}/{}";
// The trailing space separates the arrow from the text that follows it.
inline constexpr const char* kYieldArrow = "-> ";

// The material bag.
inline constexpr const char* kBagTitle = "Enchanting Bag";
// The order matches the family numbers 0, 1 and 2, but these are plural forms where family_word
// gives "Shard" and "Fragment".
inline constexpr const char* kFamilyTabs[3] = {"Shards", "Fragments", "Slaying"};
inline constexpr const char* kLevelHeader = "Lv.";
inline constexpr const char* kPlus = "+";
inline constexpr const char* kDepositHint = "Materials in your inventory can be deposited here.";
inline constexpr const char* kDepositWarning = "Depositing destroys the item and adds it to the grid.";
inline constexpr const char* kDepositAll = "Deposit All";
inline constexpr const char* kMenuTitle = "{} Lv.{}";
inline constexpr const char* kMenuEntries[5] = {"Withdraw 1", "Withdraw All", "Upgrade All",
                                                "Upgrade One", "Cancel"};
inline constexpr const char* kUpgradeTitle = "Material Upgrade";
// This question covers a whole run of levels, as the next line explains, while the two after it
// speak of a single level.
inline constexpr const char* kUpgradeEvery = "Upgrade every {} {}?";
inline constexpr const char* kEachLevelFeeds = "Each level feeds the next one.";
inline constexpr const char* kUpgradeAllHere = "Upgrade all you can at this level?";
inline constexpr const char* kUpgradeOneHere = "Upgrade one level of this material?";
// Takes a count, a level and a kind, in that order.
inline constexpr const char* kUpgradeCosts = "Costs {} x Lv.{} ({})";
inline constexpr const char* kCellCount = "{} Lv.{}  x{}";
inline constexpr const char* kRaises = "Raises {} from {} to {}";
inline constexpr const char* kCaps = "Caps {} at {}";
// Following upgrade_cost, a Lv.1 material would read "4 of these make one Lv.2", and a Lv.4 one
// would need 3.
inline constexpr const char* kMakesOne = "{} of these make one Lv.{}";
// Fits the top level of a family, where upgrade_cost is 0 and there is no next level to name.
inline constexpr const char* kMaximumLevel = "Maximum level.";

}  // namespace enchant_text
