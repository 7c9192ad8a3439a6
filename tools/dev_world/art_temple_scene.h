// The temple boss scene file of the demo install: four serpent heads around
// the scene's centre (solid magenta squares, drawn as they are) and a gold
// glow over the centre (drawn additively) from the start to the boss's
// arrival, on one page picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kTempleSceneFile = "sprites/effects/m2_serpent_scene.json";
inline constexpr const char* kTempleScenePage = "m2_serpent_scene.png";  // next to the file
inline constexpr std::uint8_t kTempleHeadRed = 230;
inline constexpr std::uint8_t kTempleHeadGreen = 40;
inline constexpr std::uint8_t kTempleHeadBlue = 220;
inline constexpr std::uint8_t kTempleGlowRed = 255;
inline constexpr std::uint8_t kTempleGlowGreen = 200;
inline constexpr std::uint8_t kTempleGlowBlue = 40;
// The page: the head (32 × 32) at the left, the glow (96 × 96) right of it.
inline constexpr int kTempleHeadSize = 32;
inline constexpr int kTempleGlowSize = 96;
// The heads stand this far from the centre on each axis, in pixels.
inline constexpr int kTempleHeadReach = 80;
// The boss arrives (the heads burst and fade) this long after the start.
inline constexpr int kTempleBossMs = 9869;

std::string temple_scene_json();
qm::test::Bytes temple_scene_page();
void write_temple_scene_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
