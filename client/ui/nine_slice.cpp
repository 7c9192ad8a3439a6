#include "client/ui/nine_slice.h"

#include "client/render/renderer.h"

void draw_nine_slice_piece(qm::shared::render::IRenderer* renderer, const NineSlice& slice,
                           float x, float y, float width, float height, float border_scale,
                           const qm::shared::render::RgbaColor& colour) {
  if (renderer == nullptr || slice.path == nullptr) return;
  const int src_x[3] = {0, slice.left, slice.texture_width - slice.right};
  const int src_w[3] = {slice.left, slice.texture_width - slice.left - slice.right, slice.right};
  const int src_y[3] = {0, slice.top, slice.texture_height - slice.bottom};
  const int src_h[3] = {slice.top, slice.texture_height - slice.top - slice.bottom, slice.bottom};
  const float left = static_cast<float>(slice.left) * border_scale;
  const float right = static_cast<float>(slice.right) * border_scale;
  const float top = static_cast<float>(slice.top) * border_scale;
  const float bottom = static_cast<float>(slice.bottom) * border_scale;
  const float dst_x[3] = {x, x + left, x + width - right};
  const float dst_w[3] = {left, width - left - right, right};
  const float dst_y[3] = {y, y + top, y + height - bottom};
  const float dst_h[3] = {top, height - top - bottom, bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Empty borders give empty pieces; the renderer would skip them too.
      if (src_w[col] < 1 || src_h[row] < 1 || dst_w[col] <= 0.0f || dst_h[row] <= 0.0f) continue;
      renderer->draw_image(slice.path, dst_x[col], dst_y[row], dst_w[col], dst_h[row], src_x[col],
                           src_y[row], src_w[col], src_h[row], &colour, false, false, nullptr,
                           0.0f, 0.0f);
    }
  }
}
