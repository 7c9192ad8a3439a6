// The part of the map the 3D view may show, for leaving out 2D things beyond
// it: the ground quad at the far zooms, else the 25 x 19-tile window around
// the player turned with the camera; and lines shortened to it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/map3d/map3d.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"

namespace map3d {

namespace {

constexpr float kTile = 32.0f;
// At this zoom percent and nearer the window decides, beyond it the quad.
constexpr int kWindowZoomPercent = 130;
constexpr float kWindowHalfWidth = 12.01f;   // tiles
constexpr float kWindowHalfHeight = 9.01f;
constexpr int kBisections = 23;
constexpr float kBackStep = 0.02f;
constexpr int kClipReach = 20;  // tiles either way of the start

bool area_applies() { return is_active() && view_area().view_area_valid; }

bool inside_quad(float x, float y) {
  const auto& q = view_area().view_quad;
  bool any_positive = false;
  bool any_negative = false;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& p = q[k];
    const auto& n = q[(k + 1) % 4];
    const float cross = (n[0] - p[0]) * (y - p[1]) - (n[1] - p[1]) * (x - p[0]);
    if (cross > 0.0f) any_positive = true;
    if (cross < 0.0f) any_negative = true;
    // A NaN point is on no side of any edge: outside.
    if (!(cross == cross)) return false;
  }
  return !(any_positive && any_negative);
}

bool inside_window(float x, float y) {
  const map_point focus = view_focus();
  const camera_t& c = camera();
  const float dx = (x - focus.x) / kTile;
  const float dy = (y - focus.y) / kTile;
  const float a = dx * c.cos_yaw - dy * c.sin_yaw;
  const float b = -dx * c.sin_yaw - dy * c.cos_yaw;
  return std::fabs(a) <= kWindowHalfWidth && std::fabs(b) <= kWindowHalfHeight;
}

bool zoomed_out() { return view_state().zoom_percent > kWindowZoomPercent; }

bool tile_inside(float tx, float ty) { return in_view_area(kTile * tx, kTile * ty); }

// Tiles as wide integers, so no start or target near the int limits wraps.
std::int64_t round_tile(float v) { return static_cast<std::int64_t>(std::llround(v)); }
int clamp_tile(std::int64_t v, int centre) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::int64_t{centre} - kClipReach, std::int64_t{centre} + kClipReach));
}

}  // namespace

bool in_view_area(float x, float y) {
  if (!area_applies()) return true;
  return zoomed_out() ? inside_quad(x, y) : inside_window(x, y);
}

bool hides_point(float x, float y) { return area_applies() && !zoomed_out() && !in_view_area(x, y); }

bool hides_tile(int tx, int ty) {
  return hides_point(kTile * static_cast<float>(tx), kTile * static_cast<float>(ty));
}

bool clip_line(int start_x, int start_y, int& target_x, int& target_y) {
  if (!area_applies()) return false;
  const float a = static_cast<float>(start_x);
  const float b = static_cast<float>(start_y);
  if (!tile_inside(static_cast<float>(target_x), static_cast<float>(target_y))) {
    const float dx = static_cast<float>(target_x) - a;
    const float dy = static_cast<float>(target_y) - b;
    float lo = 0.0f;
    float hi = 1.0f;
    float g = 0.5f;
    bool inside = tile_inside(a + g * dx, b + g * dy);
    for (int k = 0; k < kBisections; ++k) {
      (inside ? lo : hi) = g;
      g = 0.5f * (lo + hi);
      inside = tile_inside(a + g * dx, b + g * dy);
    }
    (inside ? lo : hi) = g;
    float l = lo;
    std::int64_t tx = start_x + round_tile(l * dx);
    std::int64_t ty = start_y + round_tile(l * dy);
    bool ok = tile_inside(static_cast<float>(tx), static_cast<float>(ty));
    bool first = true;
    while (!ok && l > 0.0f) {
      // The first retry looks at the tile of the unchanged fraction again.
      if (!first) l -= kBackStep;
      first = false;
      tx = start_x + round_tile(l * dx);
      ty = start_y + round_tile(l * dy);
      ok = tile_inside(static_cast<float>(tx), static_cast<float>(ty));
    }
    target_x = clamp_tile(tx, start_x);
    target_y = clamp_tile(ty, start_y);
  }
  target_x = clamp_tile(target_x, start_x);
  target_y = clamp_tile(target_y, start_y);
  return true;
}

}  // namespace map3d
