/*
 * Builds the outline by asking for each corner's arc centre and first angle, then stepping that
 * arc through a quarter turn. Screen y grows downwards, so the sine is subtracted and falling
 * angles run clockwise.
 */
#include "client/render/round_rect_outline.h"

#include <cmath>
#include <numbers>

namespace qm::shared::render {

void round_rect_corner(float x, float y, float width, float height, float radius, int k,
                       float& cx, float& cy, float& start_angle) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (k) {
    case 0: cx = x + radius; cy = y + radius; start_angle = pi; break;
    case 1: cx = x + width - radius; cy = y + radius; start_angle = pi / 2; break;
    case 2: cx = x + width - radius; cy = y + height - radius; start_angle = 0.f; break;
    default: cx = x + radius; cy = y + height - radius; start_angle = -pi / 2; break;
  }
}

int build_round_rect_outline(float x, float y, float width, float height, float radius,
                             OutlinePoint (&out)[32]) {
  constexpr float quarter = std::numbers::pi_v<float> / 2;
  int count = 0;
  for (int corner = 0; corner < 4; ++corner) {
    float cx = 0.f, cy = 0.f, start = 0.f;
    round_rect_corner(x, y, width, height, radius, corner, cx, cy, start);
    for (int k = 0; k < 8; ++k) {
      // Dividing by 7 puts the eight points on both ends of the quarter turn: for x = y = 0 and
      // radius 7, corner 0 runs from (0, 7) to (7, 0).
      const float angle = start - static_cast<float>(k) * quarter / 7.f;
      const OutlinePoint p{cx + std::cos(angle) * radius, cy - std::sin(angle) * radius};
      // With radius 0 each corner's eight points fall together, so a plain rectangle comes out as
      // 4 points.
      if (count > 0 && std::fabs(p.x - out[count - 1].x) <= 0.01f &&
          std::fabs(p.y - out[count - 1].y) <= 0.01f) {
        continue;
      }
      out[count++] = p;
    }
  }
  // The loop compares neighbours only; the closing point can still meet the first, as when height
  // is twice the radius.
  if (count > 1 && std::fabs(out[count - 1].x - out[0].x) <= 0.01f &&
      std::fabs(out[count - 1].y - out[0].y) <= 0.01f) {
    --count;
  }
  return count;
}

}  // namespace qm::shared::render
