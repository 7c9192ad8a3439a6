// The crusade's start banner for the development world: a crimson plate with
// a gold frame, and the fanfare the banner plays with it (a plain tone).
#pragma once

#include <filesystem>

#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

inline constexpr int kEventBannerWidth = 512;
inline constexpr int kEventBannerHeight = 256;
// The plate's flat middle, where the banner's centre lands on screen.
inline constexpr Rgb8 kEventBannerPlate{170, 30, 45};
inline constexpr Rgb8 kEventBannerFrame{230, 190, 70};
inline constexpr double kEventBannerSoundSeconds = 4.0;

// Writes the picture and the tone at the paths the crusade's start shows.
// Throws std::runtime_error when a file cannot be written.
void write_event_banner_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
