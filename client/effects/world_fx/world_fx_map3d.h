// What the world effects ask of the 3D map renderer, in one seam: the
// program's answers come from map3d; tests put a fake in their place to
// script the ground and record the submitted batches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/effects/world_fx/world_fx_state.h"

namespace qm::shared::effects {

// The camera of this frame, as the effects need it.
struct WorldFxCamera {
  // world_to_screen projects through the 3D camera.
  bool active = false;
  float x = 0.0f;  // eye, map pixels and height
  float y = 0.0f;
  float z = 0.0f;
  float right_x = 1.0f;  // horizontal right vector
  float right_y = 0.0f;
  float focus_x = 0.0f;  // map pixels
  float focus_y = 0.0f;
};

// One placed model whose instance flag is 0, with its window points.
struct WindowPointSet {
  std::string model_name;
  std::array<float, 3> size{};  // x * y is the footprint
  std::array<float, 16> transform{};  // column-major, model space to map pixels and height
  struct Point {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // model space
    bool interior = false;
  };
  std::vector<Point> points;
};

struct WorldFx3d {
  std::function<bool()> has_map;
  std::function<bool()> disabled;
  std::function<std::string()> map_name;
  std::function<float(float, float)> ground_height;
  std::function<float(float, float)> ground_value;
  std::function<bool()> has_abyss;
  std::function<bool()> ground_is_mesh;
  std::function<WorldFxCamera()> camera;
  std::function<void(const WorldBatch&)> submit_batch;
  std::function<std::vector<WindowPointSet>()> window_point_sets;
};

// The map3d-backed services.
WorldFx3d map3d_world_fx();
// Main thread only; starts as map3d_world_fx().
WorldFx3d& world_fx_3d();

}  // namespace qm::shared::effects
