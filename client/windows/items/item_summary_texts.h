// What the short item tooltips of the chat, warehouse, trade and drop-log
// windows show on their shared lines. "{}" marks where a value goes.
#pragma once

namespace item_summary_text {

inline constexpr char kClothing[] = "Clothing - ";
inline constexpr char kArmor[] = "Armor - ";
inline constexpr char kWeapon[] = "Weapon - ";
inline constexpr char kAccessory[] = "Accessory - ";
inline constexpr char kChest[] = "Chest";
inline constexpr char kSkirt[] = "Skirt";
inline constexpr char kPants[] = "Pants";
inline constexpr char kBodice[] = "Bodice";
inline constexpr char kShirt[] = "Shirt";
inline constexpr char kDefenseRatio[] = "Defense Ratio: +{}%";
inline constexpr char kPhysicalAbsorption[] = "Physical Absorption: +{}%";
inline constexpr char kMagicDamage[] = "Magic Damage: ";
inline constexpr char kDamage[] = "Damage: ";
inline constexpr char kJoined[] = "{}{}";
inline constexpr char kWeight[] = "Weight: {:.2f} stone";
inline constexpr char kDurability[] = "Durability: {}/{}";

}  // namespace item_summary_text
