// Corner points of a rounded rectangle, shared by the filled and outlined forms.
#pragma once

namespace qm::shared::render {

struct OutlinePoint {
  float x = 0.f;
  float y = 0.f;
};

// Walks the four corners clockwise (eight angles each), dropping points that
// coincide; writes at most 32 points and answers their count.
int build_round_rect_outline(float x, float y, float width, float height, float radius,
                             OutlinePoint (&out)[32]);

// Centre and first angle of corner `k` (0 top-left, then clockwise).
void round_rect_corner(float x, float y, float width, float height, float radius, int k,
                       float& cx, float& cy, float& start_angle);

}  // namespace qm::shared::render
