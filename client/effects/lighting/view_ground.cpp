#include "client/effects/lighting/view_ground.h"

#include <cmath>
#include <utility>

#include "client/base/static_reset.h"
#include "client/render/view_projection.h"

namespace {
ProjectView3dFn& source() {
  static ProjectView3dFn fn;
  return fn;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { source() = nullptr; });

using qm::shared::render::ViewProjectionState;

// Where the view ray through screen point (sx, sy) meets the ground plane
// at the camera's ground height, in map pixels. A ray that does not point
// down, or lands farther than `distance` from the camera's focus point, is
// held at `distance` from the focus along its direction over the ground.
bool cast_to_ground(const ViewProjectionState& s, float sx, float sy, float distance, float& gx,
                    float& gy) {
  const float squash = s.squash_factor != 0.0f ? s.squash_factor : 1.0f;
  const float flat_y = (sy - s.squash_pivot_y) / squash + s.squash_pivot_y;
  const float a = sx - s.screen_centre_x;
  const float b = s.screen_centre_y - flat_y;
  // The inverse of the projection: d . right = a, d . up = b, d . forward = focal.
  const float rx = s.forward.x * s.focal_length + s.right.x * a + s.up.x * b;
  const float ry = s.forward.y * s.focal_length + s.right.y * a + s.up.y * b;
  const float rz = s.forward.z * s.focal_length + s.right.z * a + s.up.z * b;
  for (const float v : {rx, ry, rz, s.eye_x, s.eye_y, s.eye_z, s.ground_z, s.focus_point_x,
                        s.focus_point_y}) {
    if (!std::isfinite(v)) return false;
  }
  if (rz < 0.0f) {
    const float t = (s.ground_z - s.eye_z) / rz;
    const float hx = s.eye_x + rx * t;
    const float hy = s.eye_y + ry * t;
    const float fx = hx - s.focus_point_x;
    const float fy = hy - s.focus_point_y;
    if (t >= 0.0f && fx * fx + fy * fy <= distance * distance) {
      gx = hx;
      gy = hy;
      return std::isfinite(gx) && std::isfinite(gy);
    }
  }
  // A ray straight up or down has no ground direction: the focus itself.
  const float reach = std::sqrt(rx * rx + ry * ry);
  const float k = reach > 0.0f ? distance / reach : 0.0f;
  gx = s.focus_point_x + rx * k;
  gy = s.focus_point_y + ry * k;
  return std::isfinite(gx) && std::isfinite(gy);
}
}  // namespace

void set_project_view3d_source(ProjectView3dFn fn) { source() = std::move(fn); }

bool project_view3d(float x0, float y0, float x1, float y1, float out_x[4], float out_y[4],
                    float distance) {
  if (source()) return source()(x0, y0, x1, y1, out_x, out_y, distance);
  const ViewProjectionState& s = qm::shared::render::view_projection_state();
  const float corner_x[4] = {x0, x1, x1, x0};
  const float corner_y[4] = {y0, y0, y1, y1};
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    float gx = 0.0f;
    float gy = 0.0f;
    if (!cast_to_ground(s, corner_x[i], corner_y[i], distance, gx, gy)) {
      // A broken camera leaves its corner at the camera.
      ok = false;
      out_x[i] = 0.0f;
      out_y[i] = 0.0f;
      continue;
    }
    // Back from the view's space to the camera's.
    out_x[i] = gx - s.world_origin_x;
    out_y[i] = gy - s.world_origin_y;
  }
  return ok;
}
