// The damage-text sheet (sprite 102, archive "interface/damage_styles"): the
// outline and face frames of every look's glyph columns, sized by the
// client's glyph table, then the burst, spark, flash, streak and preview
// frames the styled damage numbers draw.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kDamageStylesArchive = "interface/damage_styles";
inline constexpr int kDamageGlyphSets = 7;
// Frame of the first character of glyph column `set` in look `style`,
// layer 0 the outline and layer 1 the face.
int damage_glyph_frame(int style, int set, int layer);
inline constexpr int kDamageStyleFrames = 715;

qm::test::TestSprite damage_styles_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
