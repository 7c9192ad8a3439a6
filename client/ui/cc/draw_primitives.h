// The front end's framed section panel and flat button, as the creation
// screen draws them.
#pragma once

#include "client/render/render_types.h"

namespace qm::client::frontend {

using Rgba = qm::shared::render::RgbaColor;

void fill(int x, int y, int w, int h, const Rgba& colour);
void outline(int x, int y, int w, int h, const Rgba& colour, int thickness = 1);
// TrueType text at (x, y); `font` by the shared font index convention.
void text_at(int font, int x, int y, const char* text, const Rgba& colour, int size,
             int effect = 0);
// flags: 1 centred, 2 right-aligned; 4 vertically centred.
void text_in(int font, int x, int y, int w, int h, const char* text, const Rgba& colour,
             int size, int flags, int effect = 0);

// The selection screen's section panel and front-end button, in the call
// shape the creation screen and the overlays use.
void draw_section_panel(const char* title, int x, int y, int w, int h);
void draw_flat_button(int x, int y, int w, int h, const char* label, bool highlighted,
                      bool enabled, int font, int size);
bool mouse_over(int x, int y, int w, int h);

}  // namespace qm::client::frontend
