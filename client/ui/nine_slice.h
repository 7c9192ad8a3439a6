// Stretchable ornaments: a texture cut into three columns and three rows whose
// corners keep their size and whose edges and centre stretch.
#pragma once

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

// One skin image and its fixed borders in image pixels (0 = no border).
struct SkinPiece {
  const char* path;
  int texture_width;
  int texture_height;
  int border_left;
  int border_top;
  int border_right;
  int border_bottom;
};
using NineSlice = SkinPiece;

// Draws the pieces into (x, y, w, h); the borders on screen are the image's
// times `scale`, shrunk in proportion when the rectangle is smaller than both
// borders. Mirrored swaps the outer columns and mirrors every piece.
void draw_nine_slice(qm::shared::render::IRenderer* renderer, const SkinPiece& piece, float x,
                     float y, float w, float h, const qm::shared::render::RgbaColor& colour,
                     bool mirrored, bool window_area, float scale, bool draw_centre);

// Not mirrored, outside the window area, centre drawn.
void draw_nine_slice_piece(qm::shared::render::IRenderer* renderer, const SkinPiece& piece,
                           float x, float y, float w, float h, float scale,
                           const qm::shared::render::RgbaColor& colour);
void draw_nine_slice_piece(qm::shared::render::IRenderer* renderer, const char* path,
                           int texture_width, int texture_height, int border_left, int border_top,
                           int border_right, int border_bottom, float x, float y, float w, float h,
                           float scale, const qm::shared::render::RgbaColor& colour);
