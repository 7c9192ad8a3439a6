// The view zoom as plain arithmetic: where a logical point lands on screen and
// how rectangles snap to whole screen pixels.
#pragma once

#include "client/render/render_types.h"

namespace qm::shared::render {

struct ZoomState {
  bool active = false;
  float centre_x = 0.f;
  float centre_y = 0.f;
  float factor = 1.0f;

  float map_x(float x) const { return active ? (x - centre_x) * factor + centre_x : x; }
  float map_y(float y) const { return active ? (y - centre_y) * factor + centre_y : y; }
  float unmap_x(float x) const { return active ? (x - centre_x) / factor + centre_x : x; }
  float unmap_y(float y) const { return active ? (y - centre_y) / factor + centre_y : y; }
};

FloatRect zoom_rect(const ZoomState& zoom, const FloatRect& rect);
// Corners mapped and rounded half away from zero; at least 1x1.
IntRect zoom_rect_snapped(const ZoomState& zoom, float x, float y, float width, float height);

// A scissor box as fractions 0..1 of the logical screen.
FloatRect normalised_scissor(int x, int y, int width, int height, int logical_width,
                             int logical_height);

// Frame placement in the window: letterboxed (uniform, centred) or stretched.
struct FramePlacement {
  float scale_x = 1.f;
  float scale_y = 1.f;
  float x = 0.f;
  float y = 0.f;
};
FramePlacement place_frame(float client_width, float client_height, float buffer_width,
                           float buffer_height, bool stretch);

}  // namespace qm::shared::render
