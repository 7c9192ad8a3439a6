// Screen-circle culling: a sphere near or behind the eye is kept while any
// of it reaches the near distance, a farther one while its widened screen
// circle touches the view.
#include "client/map3d/render/sphere_visible.h"

#include <algorithm>
#include <array>

#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// The eye's near distance (map pixels), as the projection's.
constexpr float kNearDepth = 16.0f;
// Widens the screen circle: perspective makes a sphere's outline a little
// larger than radius * focal / depth away from the view's centre.
constexpr float kScreenRadiusMargin = 1.15f;

float dot(const std::array<float, 3>& a, float x, float y, float z) { return a[0] * x + a[1] * y + a[2] * z; }

}  // namespace

bool sphere_visible(float x, float y, float z, float radius, float view_w, float view_h, float* depth_out) {
  const camera_t& cam = camera();
  const float vx = x - cam.eye[0];
  const float vy = y - cam.eye[1];
  const float vz = z - cam.eye[2];
  const float depth = dot(cam.forward, vx, vy, vz);
  if (depth_out != nullptr) *depth_out = depth;
  if (depth < kNearDepth) return depth + radius >= kNearDepth;
  const float k = cam.focal / depth;
  const float column = cam.half_width + dot(cam.right, vx, vy, vz) * k;
  // The vertical stretch pivots on the horizon row, which is also the
  // projection's vertical centre.
  const float row = cam.horizon - dot(cam.up, vx, vy, vz) * k * cam.stretch;
  const float r = radius * kScreenRadiusMargin * k * std::max(cam.stretch, 1.0f);
  return !(column + r < 0.0f || column - r > view_w || row + r < 0.0f || row - r > view_h);
}

}  // namespace map3d
