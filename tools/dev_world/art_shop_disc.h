// The plain white disc on transparency that the store's round buttons and
// the profile card's rings tint and scale to any size.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr const char* kShopDiscPicture = "sprites/effects/shop_disc.png";
inline constexpr int kShopDiscSide = 256;

void write_shop_disc(const std::filesystem::path& folder);

}  // namespace qm::dev_world
