// The talent tree atlas (sprite 101, archive "interface/talent_tree"): three
// icons per talent, their dim forms, the node rings, disc and glow, and the
// frames of the level-up burst.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kTalentTreeArchive = "interface/talent_tree";
inline constexpr int kTalentTreeFrames = 158;

// Width and height of frame `frame` (0..157).
void talent_tree_frame_size(int frame, int& width, int& height);
qm::test::TestSprite talent_tree_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
