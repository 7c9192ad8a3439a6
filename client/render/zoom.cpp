#include "client/render/zoom.h"

#include <algorithm>
#include <cmath>

namespace qm::shared::render {

FloatRect zoom_rect(const ZoomState& zoom, const FloatRect& rect) {
  if (!zoom.active) return rect;
  const float x0 = zoom.map_x(rect.x);
  const float y0 = zoom.map_y(rect.y);
  return {x0, y0, zoom.map_x(rect.x + rect.width) - x0, zoom.map_y(rect.y + rect.height) - y0};
}

IntRect zoom_rect_snapped(const ZoomState& zoom, float x, float y, float width, float height) {
  const int x0 = static_cast<int>(std::lround(zoom.map_x(x)));
  const int y0 = static_cast<int>(std::lround(zoom.map_y(y)));
  const int x1 = static_cast<int>(std::lround(zoom.map_x(x + width)));
  const int y1 = static_cast<int>(std::lround(zoom.map_y(y + height)));
  return {x0, y0, std::max(x1, x0 + 1) - x0, std::max(y1, y0 + 1) - y0};
}

FloatRect normalised_scissor(int x, int y, int width, int height, int logical_width,
                             int logical_height) {
  const float w = static_cast<float>(logical_width);
  const float h = static_cast<float>(logical_height);
  const float left = std::clamp(static_cast<float>(x) / w, 0.f, 1.f);
  const float top = std::clamp(static_cast<float>(y) / h, 0.f, 1.f);
  const float right = std::clamp(static_cast<float>(x + width) / w, 0.f, 1.f);
  const float bottom = std::clamp(static_cast<float>(y + height) / h, 0.f, 1.f);
  return {left, top, std::max(right - left, 0.f), std::max(bottom - top, 0.f)};
}

FramePlacement place_frame(float client_width, float client_height, float buffer_width,
                           float buffer_height, bool stretch) {
  if (stretch) return {client_width / buffer_width, client_height / buffer_height, 0.f, 0.f};
  const float m = std::min(client_width / buffer_width, client_height / buffer_height);
  return {m, m, (client_width - m * buffer_width) * 0.5f, (client_height - m * buffer_height) * 0.5f};
}

}  // namespace qm::shared::render
