// The guild upgrade cards' pictures: one small emblem per upgrade on a tinted
// ground, and a brighter copy the card shows under the mouse.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

// One pixel inside a 56-high card on each side.
inline constexpr int kGuildUpgradePictureSide = 54;

void write_guild_upgrade_pictures(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
