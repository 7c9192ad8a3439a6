// The caster's casting sheets: the body of owner type 97 rearing with its
// maw alight, twelve frames a direction, under the sprite keys the client
// swaps in while the caster breathes fire.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

inline constexpr int kCasterCastingFrames = 12;
// One frame: wider than a figure cell, room for the flame before the head.
inline constexpr int kCasterCastingCellWidth = 64;
inline constexpr int kCasterCastingFootX = 32;
// The flame's core colour.
inline constexpr Rgb8 kCasterFlame{250, 170, 40};

// The archives the loading stages take the caster's body and its casting
// sheets from; empty when no stage names them.
std::string caster_body_archive();
std::string caster_casting_archive();

// The casting archive's sprites: sprite i faces direction i % 8 + 1.
std::vector<qm::test::TestSprite> caster_casting_sprites(const PlaceholderArchive& archive, std::uint32_t seed);

}  // namespace qm::dev_world
