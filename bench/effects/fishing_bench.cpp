// The fishing scene's geometry: one angler against 20 in a frame (the
// staleness rule, the rod's swing, the line's points and its ribbon into the
// scene's one vertex list), so the cost per angler shows whether the kept
// list scales; and the line's 576 vertices reserved once against an array
// grown point by point.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cstdio>
#include <vector>

#include "bench/effects/walk_path_bench.h"
#include "bench/side_by_side.h"
#include "client/effects/character/fishing_cast.h"
#include "client/effects/character/fishing_scene.h"

namespace {

constexpr int kOne = 1;
constexpr int kMany = 20;

std::vector<fishing::cast_state> anglers(int count) {
  std::vector<fishing::cast_state> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    fishing::cast_state& e = out[static_cast<std::size_t>(i)];
    e.state = fishing::kBite;
    e.fisher_x = static_cast<std::uint16_t>(10 + i);
    e.fisher_y = 20;
    e.bobber_x = static_cast<std::uint16_t>(14 + i);
    e.bobber_y = 17;
    e.duration_ms = 6000;
  }
  return out;
}

void BM_FishingScenes(benchmark::State& state) {
  const std::vector<fishing::cast_state> list = anglers(static_cast<int>(state.range(0)));
  std::vector<sf::Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(fishing::kLineVertices) * kMany);
  std::uint32_t tick = 0;
  for (auto _ : state) {
    // Within the bite's life, so every angler is drawn each round.
    const std::uint32_t now = 1000 + tick % 4000;
    vertices.clear();
    for (const fishing::cast_state& e : list) {
      if (fishing::is_stale(e, e.fisher_x, e.fisher_y, now)) continue;
      const fishing::curve_pose pose = fishing::cast_curve(static_cast<float>(now % 1200));
      const fishing::point tip = fishing::rod_point(300, 200, false, pose.angle_deg * 0.0174533f, 48, 3);
      const float bx = static_cast<float>((e.bobber_x - e.fisher_x) * 32 + 300);
      const float by = static_cast<float>((e.bobber_y - e.fisher_y) * 32 + 200);
      fishing::append_line_ribbon(
          vertices, fishing::line_points(tip, {bx, by}, 12.0f, fishing::scene_transforms{}, 0.0f, 1.0f), 1.0f);
    }
    benchmark::DoNotOptimize(vertices.data());
    ++tick;
  }
}

const auto kPoints = fishing::line_points({10, 10}, {200, 90}, 14.0f, fishing::scene_transforms{}, 0.0f, 1.0f);

// The scene's kept list, its room made once.
void BM_FishingLineReserved(benchmark::State& state) {
  std::vector<sf::Vertex>& ribbon = fishing::line_vertices();
  for (auto _ : state) {
    ribbon.clear();
    fishing::append_line_ribbon(ribbon, kPoints, 1.0f);
    benchmark::DoNotOptimize(ribbon.data());
  }
}

// The same ribbon into a drawable array made for each line and grown as
// each vertex arrives.
void BM_FishingLineGrown(benchmark::State& state) {
  std::vector<sf::Vertex> built;
  for (auto _ : state) {
    built.clear();
    fishing::append_line_ribbon(built, kPoints, 1.0f);
    sf::VertexArray ribbon(sf::Triangles);
    for (const sf::Vertex& v : built) ribbon.append(v);
    benchmark::DoNotOptimize(ribbon.getVertexCount());
  }
}

}  // namespace

BENCHMARK(BM_FishingScenes)->Arg(kOne)->Arg(kMany)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FishingLineReserved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FishingLineGrown)->Unit(benchmark::kMicrosecond);

namespace qm::bench {

void fishing_summary(const SideBySideReporter& times) {
  const double one = times.time_of("BM_FishingScenes/1");
  const double many = times.time_of("BM_FishingScenes/20");
  const double reserved = times.time_of("BM_FishingLineReserved");
  const double grown = times.time_of("BM_FishingLineGrown");
  if (one <= 0.0 || many <= 0.0 || reserved <= 0.0 || grown <= 0.0) return;
  std::printf("fishing scenes for %d against %d anglers: %.2f us and %.2f us an angler, %.2fx (goal <= 1.3x); "
              "the line reserved once %.2f us against grown %.2f us, %.2fx (goal >= 2x)\n",
              kOne, kMany, one / kOne, many / kMany, (many / kMany) / (one / kOne), reserved, grown,
              grown / reserved);
}

}  // namespace qm::bench
