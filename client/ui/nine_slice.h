// Stretchable ornaments: a texture cut into three columns and three rows whose
// corners keep their size and whose edges and centre stretch.
#pragma once

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

struct NineSlice {
  const char* path;
  int texture_width;
  int texture_height;
  int left;
  int top;
  int right;
  int bottom;
};

// Draws the nine pieces, centre included, into (x, y, width, height); the
// borders on screen are the texture's borders times `border_scale`.
void draw_nine_slice_piece(qm::shared::render::IRenderer* renderer, const NineSlice& slice,
                           float x, float y, float width, float height, float border_scale,
                           const qm::shared::render::RgbaColor& colour);
