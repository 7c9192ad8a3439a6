// The element buttons' picture sheet of the spell book, read once from the
// data folder and kept for the process; none when it is missing or broken.
#pragma once

#include <cstdint>

namespace qm::shared::render {
class IRenderer;
}

namespace spell_book {

// True when the sheet was read and decoded (the first call reads it).
bool element_icons_available();
// Draws the sheet's (sx, sy, sw, sh) at (x, y) scaled, tinted by an
// 0xAABBGGRR colour; nothing without the sheet or a back buffer.
void draw_element_icon(qm::shared::render::IRenderer& renderer, int sx, int sy, int sw, int sh, float x,
                       float y, float scale, std::uint32_t tint);
// Forgets the sheet so the next call reads it again (tests).
void reset_element_icons();

}  // namespace spell_book
