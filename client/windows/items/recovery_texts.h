// What the recovery items window and its entry tooltip show. "{}" marks
// where a value goes (item_text::fill); the "%" patterns are printf ones
// filled with numbers and the gem table's own names.
#pragma once

namespace recovery_text {

inline constexpr const char* kTitle = "Recovery Items";
inline constexpr const char* kFromBlacksmith = "Items you sold to the Blacksmith";
inline constexpr const char* kFromShopKeeper = "Items you sold to the Shop Keeper";
inline constexpr const char* kItemColumn = "Item";
inline constexpr const char* kPriceColumn = "Price";
inline constexpr const char* kEmpty = "Nothing to recover here yet.";
inline constexpr const char* kRecover = "Recover";
inline constexpr const char* kClear = "Clear";
inline constexpr const char* kConfirmClear = "Confirm Clear?";
inline constexpr const char* kEllipsis = "...";
// A status holding either word reports a recovery.
inline constexpr const char* kRecoveredLower = "recovered";
inline constexpr const char* kRecoveredUpper = "Recovered";

// The entry tooltip.
inline constexpr const char* kClothing = "Clothing - {}";
inline constexpr const char* kArmour = "Armor - {}";
inline constexpr const char* kChest = "Chest";
inline constexpr const char* kAccessory = "Accessory - {}";
inline constexpr const char* kWeapon = "Weapon - {}";
inline constexpr const char* kMagicDamage = "Magic Damage: ";
inline constexpr const char* kDamage = "Damage: ";
inline constexpr const char* kDefenseRatio = "Defense Ratio: +{}%";
inline constexpr const char* kAbsorption = "Physical Absorption: +{}%";
inline constexpr const char* kRequiredLevel = "Req. Level: {}";
inline constexpr const char* kWeight = "Weight: %.1f stones";
inline constexpr const char* kDurability = "Durability: {}/{}";
inline constexpr const char* kBuyback = "Buyback: {} Gold";
inline constexpr const char* kUnknownGem = "Unknown gem";

}  // namespace recovery_text
