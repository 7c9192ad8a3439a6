// The gravestone (sprite 97, archive "interface/tombstone"): four facings of
// four weathering stages each, frame = stage + 4 x facing, every frame
// standing on its pivot at the bottom middle.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

inline constexpr const char* kTombstoneArchive = "interface/tombstone";
inline constexpr int kTombstoneFrames = 16;
inline constexpr int kTombstoneWidth = 28;
inline constexpr int kTombstoneHeight = 36;
// The slab's lit face.
inline constexpr Rgb8 kTombstoneStone{196, 192, 184};

qm::test::TestSprite tombstone_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
