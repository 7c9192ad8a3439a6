// 100,000 world points a frame through the 3D view projection, beside the
// bare perspective divide that is the least any projection must do.
#include <benchmark/benchmark.h>

#include <vector>

#include "client/map3d/map3d_view.h"
#include "client/map3d/view/camera.h"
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

// The camera the 3D view builds for a frame of its world pass: turned half
// round so it looks up the map from behind its near edge, at the default
// pitch and zoom.
void set_camera() {
  view_projection_state() = ViewProjectionState{};
  map3d::setup_camera(1200.0f, 0.0f, 400.0f, 304.0f, 180.0f, 800.0f, 600.0f, map3d::scale(), 48.0f,
                      1.0f, 0.0f);
  ViewProjectionState& s = view_projection_state();
  s.view_active = true;
  s.drawing_in_view = true;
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

// The same camera, done inline: the view offset, one subtraction, three dot
// products and a divide per point.
void BM_BarePerspectiveDivide(benchmark::State& state) {
  set_camera();
  const ViewProjectionState& s = view_projection_state();
  const Points& p = points();
  for (auto _ : state) {
    float sum = 0.0f;
    for (int i = 0; i < kPoints; ++i) {
      const float vx = p.x[i] + s.world_origin_x - s.eye_x;
      const float vy = p.y[i] + s.world_origin_y - s.eye_y;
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
