// The talent atlas (sprite 100, archive "interface/talents"): node and large
// icons per talent, class emblems and tabs, buttons, level pills and the
// altar's rings, one frame each as the talent altar draws them.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kTalentArchive = "interface/talents";
inline constexpr int kTalentFrames = 161;

// Width and height of frame `frame` (0..160).
void talent_frame_size(int frame, int& width, int& height);
qm::test::TestSprite talent_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
