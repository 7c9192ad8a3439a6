// The bitmap fonts of the development world: the interface font sheets the
// client registers as its fonts 1 to 6, drawn from a small pixel font of our
// own so text in those fonts reads instead of vanishing.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

// The `count` sprites of the font sheet archive, each at the entry the
// client's loader stores under its font's key.
std::vector<qm::test::TestSprite> font_sprites(std::uint32_t count);

// Whether the pixel font inks character c at (column, row) of its 5 x 7 cell.
bool glyph_ink(int c, int column, int row);
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

}  // namespace qm::dev_world
