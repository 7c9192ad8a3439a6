// What the 2D code asks of the 3D map's ground: its height, floors, abyss
// shift and vertical range, answered from the current scene while the view
// is drawn for it, flat otherwise.
#include "client/map3d/query/ground_queries.h"

#include <algorithm>
#include <cmath>

#include "client/map3d/build/heightfield.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/view_projection.h"

namespace map3d {

namespace {
// Heights around an abyss reach far below and a little above the floor.
constexpr float kAbyssHigh = 12.0f;
constexpr float kAbyssLow = -30.0f;
// Margin around the height grid's extremes.
constexpr float kGridMargin = 2.0f;
// Mountains without a grid: the range their gain can reach.
constexpr float kMountainHigh = 8.0f;
constexpr float kMountainLow = -4.0f;
constexpr float kTile = 32.0f;
// Abyss platform heights are stored in hundredths of a metre.
constexpr float kParaUnit = 0.01f;
constexpr float kLeastPlatformFactor = 0.001f;

// A scene whose heights mean anything: named and with a usable scale.
bool has_ground(const scene_t& scene) { return !scene.name.empty() && scene.scale > 0.0f; }

// The current scene and the view state whose flag says the 3D view is drawn
// (the switch's own test): both live as long as the process, so they are
// found once, and the queries the 2D code asks thousands of times a frame
// read them without a call each.
[[gnu::always_inline]] inline scene_t& current_scene() {
  static scene_t& scene = state();
  return scene;
}
[[gnu::always_inline]] inline const qm::shared::render::ViewProjectionState& view_state() {
  static const qm::shared::render::ViewProjectionState& view = qm::shared::render::view_projection_state();
  return view;
}

}  // namespace

bool ground_answers() { return view_state().view_active; }

float scale() { return state().scale > 0.0f ? state().scale : kDefaultScale; }

float ground_height(float x, float y) {
  scene_t& scene = current_scene();
  if (!ground_answers() || !has_ground(scene)) return 0.0f;
  return scene.sample_ground(x, y).height;
}

bool on_floor(float x, float y) {
  scene_t& scene = current_scene();
  if (!ground_answers() || !has_ground(scene)) return false;
  if (scene.floor_polygons.empty() && scene.height_grid.samples.empty()) return false;
  return scene.sample_ground(x, y).on_floor;
}

float para_height(float x, float y) {
  const scene_t& scene = state();
  const ground_t& g = scene.ground;
  if (!ground_answers() || !g.para || !(scene.scale > 0.0f) || scene.grid_width <= 0 || scene.grid_height <= 0) {
    return 0.0f;
  }
  const auto w = static_cast<std::size_t>(scene.grid_width);
  const auto h = static_cast<std::size_t>(scene.grid_height);
  if (g.abyss_grid.size() != w * h) return 0.0f;
  const float tx = x / kTile;
  const float ty = y / kTile;
  // NaN and far-away points have no tile; the clamp below would take any
  // finite one, but floor of a NaN converts to nothing defined.
  if (!std::isfinite(tx) || !std::isfinite(ty)) return 0.0f;
  const float fi = std::floor(tx);
  const float fj = std::floor(ty);
  const float fx = tx - fi;
  const float fy = ty - fj;
  // Each corner is clamped on its own, so the edge cells repeat outward.
  const auto column = [&](float c) {
    return static_cast<std::size_t>(std::clamp(c, 0.0f, static_cast<float>(w - 1)));
  };
  const auto row = [&](float r) { return static_cast<std::size_t>(std::clamp(r, 0.0f, static_cast<float>(h - 1))); };
  const std::size_t c0 = column(fi);
  const std::size_t c1 = column(fi + 1.0f);
  const std::size_t r0 = row(fj);
  const std::size_t r1 = row(fj + 1.0f);
  const auto at = [&](std::size_t c, std::size_t r) { return static_cast<float>(g.abyss_grid[r * w + c]); };
  const float top = at(c0, r0) * (1.0f - fx) + at(c1, r0) * fx;
  const float bottom = at(c0, r1) * (1.0f - fx) + at(c1, r1) * fx;
  return (top * (1.0f - fy) + bottom * fy) * kParaUnit / scene.scale;
}

float height_ratio(float x, float y) {
  const scene_t& scene = state();
  if (!ground_answers() || !scene.ground.para || !(scene.scale > 0.0f)) return 0.0f;
  const float h = heightfield_height(scene, scene.scale * x, scene.scale * y);
  if (!std::isfinite(h)) return 0.0f;
  return std::max(h, 0.0f) / std::max(scene.ground.abyss_scale, kLeastPlatformFactor) / scene.scale;
}

bool has_abyss() { return state().ground.abyss_on; }

bool splat_ground_only() {
  const scene_t& scene = state();
  const bool valid = scene.splat_mesh >= 0 && static_cast<std::size_t>(scene.splat_mesh) < scene.model_meshes.size();
  return valid && !(!scene.height_grid.samples.empty() && scene.scale > 0.0f);
}

bool camera_height_range(float& high, float& low) {
  const scene_t& scene = state();
  if (scene.ground.abyss_on) {
    high = kAbyssHigh;
    low = kAbyssLow;
    return true;
  }
  if (!scene.height_grid.samples.empty()) {
    high = scene.height_grid.max_height + kGridMargin;
    low = scene.height_grid.min_height - kGridMargin;
    return true;
  }
  if (!scene.ground.mountain_heights.empty() && scene.ground.mountain_gain > 0.0f) {
    high = kMountainHigh;
    low = kMountainLow;
    return true;
  }
  return false;
}

}  // namespace map3d
