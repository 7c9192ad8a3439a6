// The animated map portals: for each portal kind a base sheet (a dark swirl)
// and a glow sheet (a bright rim in the kind's colour, drawn additively),
// each through the 48 frames the client steps through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr int kPortalFrames = 48;
inline constexpr int kPortalCellWidth = 96;
inline constexpr int kPortalCellHeight = 64;

// The archive the client loads its portal sheets from (its own table, so the
// two never drift apart).
const std::string& portal_archive();
// Base and glow sheets in the client's order; entries past the four kinds
// repeat the last.
std::vector<qm::test::TestSprite> portal_sprites(std::uint32_t count);

}  // namespace qm::dev_world
