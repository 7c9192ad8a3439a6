#include "client/map3d/query/ground_queries.h"

#include "client/map3d/scene/scene.h"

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
}  // namespace

bool has_abyss() { return state().ground.abyss_on; }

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
