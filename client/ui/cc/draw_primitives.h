// Flat drawing steps shared by the front-end screens and the notices drawn
// over the world: plain rectangles and TrueType text through the renderer.
#pragma once

#include "client/render/render_types.h"

namespace cc {

using Rgba = qm::shared::render::RgbaColor;

void fill(int x, int y, int w, int h, const Rgba& colour);
void outline(int x, int y, int w, int h, const Rgba& colour, int thickness = 1);
// TrueType text at (x, y); `font` by the shared font index convention.
void text_at(int font, int x, int y, const char* text, const Rgba& colour, int size,
             int effect = 0);
// flags: 1 centred, 2 right-aligned; 4 vertically centred.
void text_in(int font, int x, int y, int w, int h, const char* text, const Rgba& colour,
             int size, int flags, int effect = 0);
// `font` when that font is loaded, else the default font 0, so a missing face
// still shows its text.
int loaded_font_or_default(int font);

}  // namespace cc
