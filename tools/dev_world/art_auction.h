// The auction house's two pictures: the soft glow behind a marked item and
// the rating star. Both are light grey, so the window's tint gives their
// colour.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr const char* kAuctionGlowPicture = "sprites/effects/ah_glow.png";
inline constexpr const char* kAuctionStarPicture = "sprites/effects/ah_star.png";
inline constexpr int kAuctionGlowSide = 64;
inline constexpr int kAuctionStarSide = 32;

void write_auction_pictures(const std::filesystem::path& folder);

}  // namespace qm::dev_world
