// The damage-text sheet (sprite 102, archive "interface/damage_styles"): the
// two-layer glyph frames of every glyph set, then the burst, spark, flash,
// streak and preview frames the styled damage numbers draw.
#pragma once

#include <cstdint>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kDamageStylesArchive = "interface/damage_styles";
inline constexpr int kDamageGlyphSets = 7;
// Frame of glyph `index` of the alphabet in `set`, layer 0 the outline and
// layer 1 the fill.
constexpr int damage_glyph_frame(int set, int index, int layer) { return (set * 23 + index) * 2 + layer; }
inline constexpr int kDamageStyleFrames = 715;

qm::test::TestSprite damage_styles_sheet(std::uint32_t seed);

}  // namespace qm::dev_world
