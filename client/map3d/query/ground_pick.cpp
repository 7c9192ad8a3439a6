// The 3D ground under the cursor, handed to the 2D code as the view point of
// the 2D map it would have clicked: the ray marched against the relief (once
// a frame and cursor position), or met with the camera's ground plane.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"

namespace map3d {

namespace {

// A pick beyond this distance from the focus (or none, above the horizon)
// is held at it along the view.
constexpr float kReach = 4000.0f;
constexpr float kLimit = 30000.0f;
constexpr float kUpward = -0.0001f;
constexpr float kLeastLength = 1e-6f;

struct pick_cache_t {
  std::int32_t frame = 0;
  std::int16_t x = -1;
  std::int16_t y = -1;
  float result_x = 0.0f;
  float result_y = 0.0f;
  bool hit = false;
};

pick_cache_t& pick_cache() {
  static pick_cache_t cache;
  return cache;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { pick_cache() = pick_cache_t{}; });

float screen_px(const camera_t& c, float x) { return (x - c.half_width) / (c.focal != 0.0f ? c.focal : 1.0f); }

bool flat_pick(const camera_t& c, float x, float y, float& ex, float& ey) {
  std::array<float, 3> eye{};
  std::array<float, 3> ray{};
  screen_ray(x, y, eye, ray);
  if (ray[2] > kUpward) return false;
  const float t = (c.ground_z - eye[2]) / ray[2];
  ex = eye[0] + t * ray[0] - c.view_x;
  ey = eye[1] + t * ray[1] - c.view_y;
  return std::isfinite(ex) && std::isfinite(ey);
}

float to_view(float v) {
  if (!(v == v)) return 0.0f;
  return std::clamp(std::round(v), -kLimit, kLimit);
}

}  // namespace

void pick_ground(int& x, int& y) {
  if (!is_active()) return;
  const camera_t& c = camera();
  const auto sx = static_cast<std::int16_t>(std::clamp(x, -32768, 32767));
  const auto sy = static_cast<std::int16_t>(std::clamp(y, -32768, 32767));
  float ex = 0.0f;
  float ey = 0.0f;
  bool hit = false;
  float high = 0.0f;
  float low = 0.0f;
  if (camera_height_range(high, low)) {
    pick_cache_t& cache = pick_cache();
    if (cache.frame == query_frame() && cache.x == sx && cache.y == sy) {
      hit = cache.hit;
      ex = cache.result_x;
      ey = cache.result_y;
    } else {
      hit = pick_ray(static_cast<float>(sx), static_cast<float>(sy), ex, ey);
      cache = pick_cache_t{query_frame(), sx, sy, ex, ey, hit};
    }
  } else {
    hit = flat_pick(c, static_cast<float>(sx), static_cast<float>(sy), ex, ey);
  }
  if (!hit || !(std::hypot(ex - c.focus_x, ey - c.focus_y) <= kReach)) {
    const float px = screen_px(c, static_cast<float>(sx));
    float dx = c.forward[0] + px * c.right[0];
    float dy = c.forward[1] + px * c.right[1];
    const float length = std::hypot(dx, dy);
    if (length > kLeastLength) {
      dx /= length;
      dy /= length;
    } else {
      dx = 0.0f;
      dy = 0.0f;
    }
    ex = c.focus_x + kReach * dx;
    ey = c.focus_y + kReach * dy;
  }
  x = static_cast<int>(to_view(ex));
  y = static_cast<int>(to_view(ey));
}

}  // namespace map3d
