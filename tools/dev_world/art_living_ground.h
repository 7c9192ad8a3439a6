// The ground that moves: the water, lava, canal, ice and snow tile sheets in
// the colours the client's ground masks pick out, and the soft white puff
// strip the ice map's mist is drawn from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

struct PlaceholderArchive;

// The tile sprite keys of the sheets painted here. Water's sheet is the
// reference the client reads every water tile's mask from.
inline constexpr std::int32_t kWaterSheet = 19;
inline constexpr std::int32_t kLavaSheet = 313;
inline constexpr std::int32_t kCanalSheet = 366;
inline constexpr std::int32_t kIceSheet = 446;
inline constexpr std::int32_t kSnowSheet = 447;
// Dark frozen earth where the Slimes roam: neither ice nor moving, so their
// pale mist shows over it.
inline constexpr std::int32_t kFrozenEarthSheet = 448;

// The colours the sheets are painted around (each frame shades them a little).
struct LivingGroundColours {
  std::uint8_t r, g, b;
};
inline constexpr LivingGroundColours kWaterColour{40, 90, 170};
inline constexpr LivingGroundColours kLavaColour{220, 50, 10};
inline constexpr LivingGroundColours kLavaCrevice{60, 8, 4};
inline constexpr LivingGroundColours kCanalWater{60, 120, 200};
inline constexpr LivingGroundColours kCanalStone{128, 128, 128};
inline constexpr LivingGroundColours kIceColour{70, 120, 175};
inline constexpr LivingGroundColours kSnowColour{232, 236, 240};
inline constexpr LivingGroundColours kFrozenEarth{62, 66, 72};

// Whether entry `entry` of `archive` is one of the sheets above (painted in
// their own colours, not the archive's).
bool is_living_ground_entry(std::string_view archive, std::uint32_t entry);
// Replaces the entries of `archive` that are one of the sheets above.
void paint_living_ground(const PlaceholderArchive& archive, std::vector<qm::test::TestSprite>& sprites);

// The mist's puff strip: kSmokePuffFrames square frames side by side, each a
// soft white disc whose alpha falls off from the middle, growing and fading
// from the first frame to the last.
inline constexpr const char* kSmokePuffFile = "sprites/effects/smoke_puff.png";
inline constexpr int kSmokePuffFrames = 8;
inline constexpr int kSmokePuffSize = 64;
void write_smoke_puff(const std::filesystem::path& folder);

}  // namespace qm::dev_world
