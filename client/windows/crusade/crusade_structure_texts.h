// The texts of structure placement and of the guide map's structure markers,
// in one place. The middle dot is U+00B7.
#pragma once

namespace crusade_build_text {

// Placement's refusals.
inline constexpr const char* kTooFar = "Too far away";
inline constexpr const char* kBlocked = "Something is in the way";
inline constexpr const char* kTowerTooClose = "Too close to another tower";

// Placement's instruction lines.
inline constexpr const char* kHeading = "Choose where to build";
inline constexpr const char* kHint = "Left click: build \xC2\xB7 Right click: cancel";
inline constexpr const char* kJoin = " \xC2\xB7 ";

// Guide-map tooltip.
inline constexpr const char* kShieldGenerator = "Energy Shield Generator";
inline constexpr const char* kMagicGenerator = "Grand Magic Generator";
inline constexpr const char* kManaStone = "Mana Stone";
inline constexpr const char* kVuzariv = "Vuzariv";
inline constexpr const char* kZazuvi = "Zazuvi";
inline constexpr const char* kShieldReach = "Shields within 10 tiles";
inline constexpr const char* kCharge = "Charge";
inline constexpr const char* kStoneReach = "Build Mana Collectors within 5 tiles";

}  // namespace crusade_build_text
