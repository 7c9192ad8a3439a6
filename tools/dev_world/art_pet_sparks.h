// The sparks where a pet's blow lands (archive "pets/pet_impact.vrn", one
// sprite per spark kind and reach): a star of rays in one bright colour that
// grows over its nine frames, centred on the struck figure's body. An effect
// sheet like the others, each frame centred on its draw point, the star lying
// off the frame's middle.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

inline constexpr const char* kPetSparkArchive = "pets/pet_impact.vrn";
inline constexpr int kPetSparkFrameCount = 9;
// The rays' colour: nothing else on the demo map is as cyan and as light.
inline constexpr Rgb8 kPetSparkRay{96, 232, 255};
// Where the star's middle lies from the point the spark is drawn at: over
// the body of a figure on the tile below that point.
inline constexpr int kPetSparkCentreX = 16;
inline constexpr int kPetSparkCentreY = 24;

qm::test::TestSprite pet_spark_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
