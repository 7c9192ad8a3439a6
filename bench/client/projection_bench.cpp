// 100,000 world points a frame through the 3D view projection, beside the
// bare perspective divide that is the least any projection must do.
#include <benchmark/benchmark.h>

#include <vector>

#include "client/render/view_projection.h"

namespace {

using namespace qm::shared::render;

constexpr int kPoints = 100000;

struct Points {
  std::vector<float> x, y;
  Points() {
    for (int i = 0; i < kPoints; ++i) {
      x.push_back(static_cast<float>((i * 37) % 3200));
      y.push_back(static_cast<float>((i * 53) % 3200));
    }
  }
};

const Points& points() {
  static const Points p;
  return p;
}

// A camera behind and above the map looking down at it, as the 3D map sets
// it for a frame of its world pass.
void set_camera() {
  ViewProjectionState& s = view_projection_state();
  s = ViewProjectionState{};
  s.view_active = true;
  s.drawing_in_view = true;
  s.eye_x = 1600.0f;
  s.eye_y = -1500.0f;
  s.eye_z = 1800.0f;
  s.forward = {0.0f, 0.6f, -0.8f};
  s.up = {0.0f, 0.8f, 0.6f};
  s.right = {1.0f, 0.0f, 0.0f};
}

void BM_ProjectWorldPoint(benchmark::State& state) {
  set_camera();
  const Points& p = points();
  for (auto _ : state) {
    float sum = 0.0f;
    for (int i = 0; i < kPoints; ++i) {
      ViewProjection map;
      project_world_point(p.x[i], p.y[i], map);
      sum += map.c + map.f + map.a;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ProjectWorldPoint)->Unit(benchmark::kMicrosecond);

// The same camera, done inline: one subtraction, three dot products and a
// divide per point.
void BM_BarePerspectiveDivide(benchmark::State& state) {
  set_camera();
  const ViewProjectionState& s = view_projection_state();
  const Points& p = points();
  for (auto _ : state) {
    float sum = 0.0f;
    for (int i = 0; i < kPoints; ++i) {
      const float vx = p.x[i] - s.eye_x;
      const float vy = p.y[i] - s.eye_y;
      const float vz = -s.eye_z;
      const float depth = s.forward.x * vx + s.forward.y * vy + s.forward.z * vz;
      const float k = s.focal_length / depth;
      const float sx = (s.right.x * vx + s.right.y * vy + s.right.z * vz) * k + s.screen_centre_x;
      const float sy = s.screen_centre_y - (s.up.x * vx + s.up.y * vy + s.up.z * vz) * k;
      sum += sx + sy + k;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_BarePerspectiveDivide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
