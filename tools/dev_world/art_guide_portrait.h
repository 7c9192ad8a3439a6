// The tutorial guide's portrait (sprite 10994, archive "interface/navi"): a
// small winged light, four frames side by side that the bubble cycles.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kGuidePortraitArchive = "interface/navi";
inline constexpr std::int32_t kGuidePortraitKey = 10994;
inline constexpr int kGuidePortraitFrames = 4;
inline constexpr int kGuidePortraitWidth = 17;
inline constexpr int kGuidePortraitHeight = 33;

qm::test::TestSprite guide_portrait_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
