// The level-up animation's frame grid and its description: a magenta column
// of light rising around the character, a colour nothing else in the world
// uses, so a glance (or a screenshot) tells the animation from the fallback.
#pragma once

#include <filesystem>

#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

inline constexpr int kLevelUpFrameWidth = 96;
inline constexpr int kLevelUpFrameHeight = 128;
inline constexpr int kLevelUpColumns = 6;
inline constexpr int kLevelUpFrames = 24;
// Long enough to be seen, short enough to end inside the light pillar's 2 s.
inline constexpr int kLevelUpFrameMs = 75;
// The frame's feet point: the ring sits on the character's ground point.
inline constexpr int kLevelUpPivotX = kLevelUpFrameWidth / 2;
inline constexpr int kLevelUpPivotY = 112;
inline constexpr Rgb8 kLevelUpColour{240, 0, 240};

void write_levelup_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
