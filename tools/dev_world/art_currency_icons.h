// The points currencies' icons that prices draw before their word
// ("sprites/effects/cur_majestic.png", "cur_ek.png", "cur_contribution.png",
// 32 x 32); gold and coins show their items' pack pictures instead.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr int kCurrencyIconSide = 32;
inline constexpr const char* kCurrencyIconPaths[] = {"sprites/effects/cur_majestic.png", "sprites/effects/cur_ek.png",
                                                     "sprites/effects/cur_contribution.png"};

void write_currency_icons(const std::filesystem::path& folder);

}  // namespace qm::dev_world
