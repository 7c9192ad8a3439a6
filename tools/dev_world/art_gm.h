// The game master's crest ("sprites/effects/gm_logo.png") that the notices a
// player gets from a game master show beside the name: a crowned shield
// between two laurel branches on transparency.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr const char* kGmLogoPicture = "sprites/effects/gm_logo.png";
inline constexpr int kGmLogoWidth = 360;
inline constexpr int kGmLogoHeight = 220;

// Throws std::runtime_error when the file cannot be written.
void write_gm_logo(const std::filesystem::path& folder);

}  // namespace qm::dev_world
