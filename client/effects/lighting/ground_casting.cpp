/*
 * Turns screen points into rays from the eye and intersects them with the ground plane. screen_ray
 * undoes the screen projection and cast finds the hit, relative to the view origin; both public
 * casts go through this pair. project_view3d also gives a usable point for a corner whose ray
 * misses or lands too far away.
 */
#include "client/effects/lighting/ground_casting.h"

#include <cmath>

#include "client/map3d/world_turn_view.h"

namespace {

struct Ray {
  float a = 0.0f;  // the right-vector weight of the ray
  float d[3] = {0.0f, 0.0f, 0.0f};
};

Ray screen_ray(const WorldTurnView& view, float screen_x, float screen_y) {
  Ray ray;
  // A zero focal value or stretch would divide by zero, so 1 stands in.
  const float f = view.f != 0.0f ? view.f : 1.0f;
  const float stretch = view.stretch != 0.0f ? view.stretch : 1.0f;
  ray.a = (screen_x - view.cx) / f;
  // Undoes the vertical stretch about the pivot row, then negates because screen y grows downward.
  // With pivot_row and cy 300, stretch 2 and f 400, screen_y 500 becomes row 400 and b = -0.25.
  const float b = -((screen_y - view.pivot_row) / stretch + view.pivot_row - view.cy) / f;
  for (int i = 0; i < 3; ++i) ray.d[i] = view.forward[i] + ray.a * view.right[i] + b * view.up[i];
  return ray;
}

bool cast(const WorldTurnView& view, const Ray& ray, GroundPoint& out) {
  // Rejects level and rising rays before the division; the negated test rejects NaN too.
  if (!(ray.d[2] <= -0.0001f)) return false;
  // An eye 500 above the ground and a ray z of -0.5 give t = 1000.
  const float t = (view.ground_height - view.eye_height) / ray.d[2];
  out.x = view.eye_x + t * ray.d[0] - view.origin_x;
  out.y = view.eye_y + t * ray.d[1] - view.origin_y;
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

bool unproject_to_ground(const WorldTurnView& view, float screen_x, float screen_y,
                         GroundPoint& out) {
  return cast(view, screen_ray(view, screen_x, screen_y), out);
}

std::array<GroundPoint, 4> project_view3d(const WorldTurnView& view, float x0, float y0, float x1,
                                          float y1, float max_distance) {
  const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  std::array<GroundPoint, 4> out{};
  for (int i = 0; i < 4; ++i) {
    const Ray ray = screen_ray(view, corners[i][0], corners[i][1]);
    GroundPoint hit;
    if (cast(view, ray, hit)) {
      const float dx = hit.x - view.focus_x;
      const float dy = hit.y - view.focus_y;
      if (dx * dx + dy * dy <= max_distance * max_distance) {
        out[i] = hit;
        continue;
      }
    }
    // Held at the far limit along the ray's direction over the ground.
    float hx = view.forward[0] + ray.a * view.right[0];
    float hy = view.forward[1] + ray.a * view.right[1];
    const float length = std::sqrt(hx * hx + hy * hy);
    // Stays at the focus when the ray has no usable direction over the ground, as when looking
    // straight down through the centre.
    out[i] = GroundPoint{view.focus_x, view.focus_y};
    if (length >= 0.000001f && std::isfinite(length)) {
      hx /= length;
      hy /= length;
      out[i].x += hx * max_distance;
      out[i].y += hy * max_distance;
    }
  }
  return out;
}

GroundPoint default_beam_direction() {
  static const GroundPoint direction{std::cos(3.14159265f / 3.0f), std::sin(3.14159265f / 3.0f)};
  return direction;
}
