// Screen-circle culling: a sphere near or behind the eye is kept while any
// of it reaches the near distance, a farther one while its widened screen
// circle touches the view.
#include "client/map3d/render/sphere_visible.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// The eye's near distance (map pixels), as the projection's.
constexpr float kNearDepth = 16.0f;
// Widens the screen circle: perspective makes a sphere's outline a little
// larger than radius * focal / depth away from the view's centre.
constexpr float kScreenRadiusMargin = 1.15f;

// Rounding slack of the containing test, so no sphere the exact test keeps
// is lost at a cell's edge.
constexpr float kSlackFactor = 1.01f;
constexpr float kSlackPixels = 1.0f;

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

// The test keeps a sphere at depth 16 or more when four linear edge tests
// pass with its radius widened; a containing sphere passes them too, with
// its radius widened by the larger of that factor and the edge's slope.
bool sphere_may_hold_visible(float x, float y, float z, float radius, float view_w, float view_h) {
  const camera_t& cam = camera();
  const float vx = x - cam.eye[0];
  const float vy = y - cam.eye[1];
  const float vz = z - cam.eye[2];
  const float r = radius * kSlackFactor + kSlackPixels;
  const float depth = dot(cam.forward, vx, vy, vz);
  if (!std::isfinite(depth) || !std::isfinite(r)) return true;
  if (depth + r < kNearDepth) return false;
  if (depth - r < kNearDepth) return true;
  if (!(cam.focal > 0.0f)) return true;
  const float widen = kScreenRadiusMargin * std::max(cam.stretch, 1.0f);
  const float across = dot(cam.right, vx, vy, vz);
  const float upward = dot(cam.up, vx, vy, vz) * cam.stretch;
  const float f = cam.focal;
  struct edge {
    float a;  // times depth
    float b;  // times the edge's own axis (across or upward)
    bool vertical;
  };
  const std::array<edge, 4> edges{{{cam.half_width / f, 1.0f, false},
                                   {(view_w - cam.half_width) / f, -1.0f, false},
                                   {cam.horizon / f, -1.0f, true},
                                   {(view_h - cam.horizon) / f, 1.0f, true}}};
  for (const edge& e : edges) {
    const float axis = e.vertical ? upward : across;
    const float slope = std::sqrt(e.a * e.a + (e.vertical ? cam.stretch * cam.stretch : 1.0f));
    if (e.a * depth + e.b * axis + std::max(widen, slope) * r < 0.0f) return false;
  }
  return true;
}

}  // namespace map3d
