// The talent atlas (sprite 100, archive "interface/talents"): node and large
// icons per talent, class emblems and tabs, buttons, level pills and the
// altar's rings, one frame each as the talent altar draws them; the HUD
// box's icons and the talent banner's emblem parts.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kTalentArchive = "interface/talents";
// One frame past the banner's, drawn by nobody, carries the archive's colour.
inline constexpr int kTalentFrames = 221;

// Width and height of frame `frame` (0..220).
void talent_frame_size(int frame, int& width, int& height);
qm::test::TestSprite talent_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
