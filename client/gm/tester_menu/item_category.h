// The four kinds of item the tester menu sorts every item into; the catalogue
// and the stat editor both key on them.
#pragma once

#include <cstdint>

namespace tester_menu {

enum item_category : std::uint8_t { kWeapons = 0, kArmor = 1, kWands = 2, kOthers = 3 };
inline constexpr int kCategoryCount = 4;
inline constexpr const char* category_names[kCategoryCount] = {"Weapons", "Armor", "Wands",
                                                               "Others"};
inline constexpr const char* category_singular_names[kCategoryCount] = {"Weapon", "Armor", "Wand",
                                                                        "Other"};

}  // namespace tester_menu
