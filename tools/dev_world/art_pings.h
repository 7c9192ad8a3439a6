// The map ping animations the guide map lays over a pinged tile: one sheet
// per ping kind, each a ring that widens over its frames in the kind's colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

// The guide map steps through this many frames of a ping.
inline constexpr int kPingFrames = 5;
inline constexpr int kPingCell = 24;

// The archive the client loads its ping sheets from, and the effect key of its
// first sheet (the client's own table, so the two never drift apart).
const std::string& ping_archive();
std::int16_t first_ping_sheet();

// Sheet `index` of the archive (0 "attack", 1 the plain ping, 2 "on my way").
Rgb8 ping_colour(int index);
// Every sprite of the ping archive; entries past the three kinds repeat the last.
std::vector<qm::test::TestSprite> ping_sprites(std::uint32_t count);

}  // namespace qm::dev_world
