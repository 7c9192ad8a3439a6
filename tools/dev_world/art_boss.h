// The bosses' art: the Black Demon's sheets (its third sheet, which the
// client also shows as the demon's second-phase pose, in a risen stance),
// the health bar's faces, a portrait of each boss for its cut-scene, the
// cut-scene's vignette and the demon's roars.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

inline constexpr const char* kBlackDemonArchive = "npcs/blackdemon";
inline constexpr const char* kBossBarFacesPicture = "sprites/interface/bossbar_faces.png";
inline constexpr const char* kBossVignettePicture = "sprites/interface/boss_cine_vignette.png";
inline constexpr const char* kBlackDemonCineRoar = "music/roar_black_demon_cine.wav";
inline constexpr const char* kBlackDemonRoar = "music/roar_black_demon.wav";
inline constexpr int kBossFaceSide = 64;
inline constexpr int kBossPortraitSide = 384;
inline constexpr int kBossVignetteWidth = 200;
inline constexpr int kBossVignetteHeight = 150;
// The demon's sheet the second phase stands in, and the frames it holds at
// least (the client shows the fourth).
inline constexpr int kDemonRisenSheet = 2;
inline constexpr int kDemonRisenFrames = 4;

struct BossArt {
  std::uint16_t owner_type;
  // The portrait's file is "sprites/interface/boss_cine_" + key + ".png".
  const char* key;
  Rgb8 accent;
};
// In the health bar's order: a boss's place here is its face's frame.
inline constexpr std::array<BossArt, 10> kBossArt = {{
    {81, "viderid", {200, 64, 28}},
    {66, "wyvern", {127, 178, 201}},
    {73, "firewyvern", {224, 68, 42}},
    {101, "mysticwyvern", {138, 79, 208}},
    {109, "malakor", {160, 42, 60}},
    {100, "blackdemon", {184, 26, 44}},
    {97, "eternaldragon", {217, 121, 31}},
    {105, "slimeking", {63, 191, 74}},
    {121, "serpentqueen", {46, 150, 118}},
    {128, "frostking", {96, 176, 222}},
}};

std::filesystem::path boss_portrait_path(const BossArt& boss);

// The sprites of the demon's archive: sprite i shows sheet i / 8 facing
// direction i % 8 + 1.
std::vector<qm::test::TestSprite> black_demon_sprites(const PlaceholderArchive& archive, std::uint32_t seed);

// The faces, portraits, vignette and roars below `folder`.
void write_boss_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
