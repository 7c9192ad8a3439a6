// Two small drawing pieces the pet window shows and the statistics window
// shares: a framed badge of text and a hint box over a control.
#pragma once

#include <string>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

// A box of the text's small-font width + 14 by 16 at (x, y), or ending at x
// when right-aligned; returns its width.
int draw_badge(qm::shared::render::IRenderer* renderer, int x, int y, const std::string& text,
               qm::shared::render::RgbaColor colour, bool right_aligned);
// A 220 x 66 box above the anchor, kept on the screen.
void draw_hint_box(qm::shared::render::IRenderer* renderer, const qm::shared::render::IntRect& anchor,
                   const std::string& title, const std::string& body, int screen_width);
