// The relief ground of a 512 x 512-tile map with four cells a tile side:
// building its mesh beside a plain build that merges the shared samples
// through a std::map (goal at most 0.25), and 100,000 height reads beside a
// bilinear read of a flat float grid of the same samples (goal at most 2),
// as the callers with many points read them, a batch at a time; the reads
// one at a time are printed beside.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "bench/client/chunk_view.h"
#include "bench/client/ground_query.h"
#include "bench/client/occlusion.h"
#include "bench/side_by_side.h"
#include "client/map3d/build/builders.h"
#include "client/map3d/build/ground_mesh.h"
#include "client/map3d/build/heightfield.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"

namespace {

constexpr int kSide = 512;
constexpr int kSubdiv = 4;
// Neighbouring tiles share their edge samples, so a side has 512 * 4 + 1 = 2,049 samples and not
// 512 * 5.
constexpr int kLatticeSide = kSide * kSubdiv + 1;
constexpr int kPoints = 100000;

// Every tile of the grid, row after row, with weights from smooth waves over
// the lattice so neighbouring tiles agree on their shared samples.
map3d::scene_t relief_scene() {
  map3d::scene_t scene;
  scene.scale = map3d::kDefaultScale;
  scene.grid_width = kSide;
  scene.grid_height = kSide;
  map3d::ground_t& g = scene.ground;
  g.relief_subdiv = kSubdiv;
  g.relief_gain = {3.0f, 1.5f, 0.5f};
  const std::size_t side = kSubdiv + 1;
  // Two coordinates a tile, and 25 samples of three weights a tile: 19,660,800 weight bytes.
  // Reserving them avoids repeated copying while the loops append.
  g.relief_tiles.reserve(static_cast<std::size_t>(kSide) * kSide * 2);
  g.relief_weights.reserve(static_cast<std::size_t>(kSide) * kSide * side * side * 3);
  for (int ty = 0; ty < kSide; ++ty) {
    for (int tx = 0; tx < kSide; ++tx) {
      g.relief_tiles.push_back(static_cast<std::uint16_t>(tx));
      g.relief_tiles.push_back(static_cast<std::uint16_t>(ty));
      // Within a tile the samples go row by row, three weights each. plain_build finds them again
      // by this order, at 3 * (tile * 25 + m * 5 + i).
      for (int m = 0; m <= kSubdiv; ++m) {
        for (int i = 0; i <= kSubdiv; ++i) {
          // The waves take lattice coordinates, not tile ones: sample 4 of tile 0 and sample 0 of
          // tile 1 both have gx = 4 and so get equal weights.
          const float gx = static_cast<float>(tx * kSubdiv + i);
          const float gy = static_cast<float>(ty * kSubdiv + m);
          // Maps -1 to 1 onto 0 to 255; a wave of 0 gives 127.5, which std::lround takes to 128.
          const auto wave = [](float v) { return static_cast<std::uint8_t>(std::lround(127.5f + 127.5f * v)); };
          g.relief_weights.push_back(wave(std::sin(gx * 0.011f) * std::cos(gy * 0.017f)));
          g.relief_weights.push_back(wave(std::sin((gx + gy) * 0.007f)));
          g.relief_weights.push_back(wave(std::cos(gx * 0.023f - gy * 0.005f)));
        }
      }
    }
  }
  return scene;
}

map3d::scene_t& ground_scene() {
  static map3d::scene_t scene = relief_scene();
  return scene;
}

// The plain build: one std::map from lattice key to vertex, one std::map
// from block key to its indices, the same vertices, normals and order.
struct plain_ground {
  // Indices refer to vertices, and each chunk names a stretch of indices. All three are compared
  // with the real builder's result, so their order counts as well as their content.
  std::vector<map3d::ground_vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<map3d::ground_chunk> chunks;
};

// Works in four passes: merge the samples and collect triangles by block, sum the triangle
// normals, convert the vertices to map pixels, then measure each block's bounds. The middle values
// stay in metres until the conversion.
plain_ground plain_build(const map3d::scene_t& scene) {
  const map3d::ground_t& g = scene.ground;
  const int a = g.relief_subdiv;
  const std::uint64_t lattice_w = static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(scene.grid_width) + 1;
  const std::size_t tiles = g.relief_tiles.size() / 2;
  const std::size_t per_tile = static_cast<std::size_t>((a + 1) * (a + 1));
  std::map<std::uint64_t, std::uint32_t> lookup;
  std::vector<float> build;  // x, height, y in metres
  std::vector<float> pair;
  std::map<std::uint64_t, std::vector<std::uint32_t>> blocks;
  std::vector<std::uint32_t> e(per_tile);
  for (std::size_t j = 0; j < tiles; ++j) {
    // Widened to 64 bits here, so that the lattice key and the shift by 32 below are computed
    // without overflow.
    const std::uint64_t tx = g.relief_tiles[2 * j];
    const std::uint64_t ty = g.relief_tiles[2 * j + 1];
    for (int m = 0; m <= a; ++m) {
      for (int i = 0; i <= a; ++i) {
        const std::uint64_t gx = tx * static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(i);
        const std::uint64_t gy = ty * static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(m);
        // Unique for each sample because gx stays below lattice_w. With 2,049 samples a row, tile
        // (1, 0) starts at key 4, the same key as the right end of tile (0, 0)'s first row.
        const std::uint64_t key = gy * lattice_w + gx;
        auto it = lookup.find(key);
        // The first tile to reach a sample creates its vertex and later tiles reuse it, so
        // vertices are numbered in the order in which they are first met.
        if (it == lookup.end()) {
          const std::size_t s = j * per_tile + static_cast<std::size_t>(m * (a + 1) + i);
          // The order of the three terms matters: float addition is not associative, and the
          // finished vertices are compared byte for byte.
          const float h = static_cast<float>(g.relief_weights[3 * s + 1]) / 255.0f * g.relief_gain[1] +
                          static_cast<float>(g.relief_weights[3 * s]) / 255.0f * g.relief_gain[0] +
                          static_cast<float>(g.relief_weights[3 * s + 2]) / 255.0f * g.relief_gain[2];
          it = lookup.emplace(key, static_cast<std::uint32_t>(build.size() / 3)).first;
          // Samples are 8 pixels apart and shifted by half a tile, so tile 0 runs from -16 to 16
          // and has its middle at 0.
          build.push_back((static_cast<float>(gx) * 32.0f / static_cast<float>(a) - 16.0f) * scene.scale);
          build.push_back(map3d::abyss_adjusted(g, h));
          build.push_back((static_cast<float>(gy) * 32.0f / static_cast<float>(a) - 16.0f) * scene.scale);
          // Two values a vertex, which become wall and mount: the second weight as a fraction, and
          // a constant 0.
          pair.push_back(static_cast<float>(g.relief_weights[3 * s + 1]) / 255.0f);
          pair.push_back(0.0f);
        }
        // Maps the tile's own sample to the merged vertex. The whole table is rewritten for each
        // tile, so nothing carries over from the last one.
        e[static_cast<std::size_t>(m * (a + 1) + i)] = it->second;
      }
    }
    // Groups tiles into blocks of 8 x 8; tile (9, 17) goes to block (1, 2). With x in the high
    // half of the key, the map walks the blocks by x first and then by y.
    std::vector<std::uint32_t>& list = blocks[((tx >> 3) << 32) | (ty >> 3)];
    const auto at = [&](int r, int i) { return e[static_cast<std::size_t>(r * (a + 1) + i)]; };
    for (int r = 0; r < a; ++r) {
      for (int i = 0; i < a; ++i) {
        // Two triangles a cell, split along the diagonal from (r + 1, i) to (r, i + 1). A full
        // block gets 64 * 16 * 6 = 6,144 indices.
        list.insert(list.end(), {at(r, i), at(r + 1, i), at(r, i + 1), at(r, i + 1), at(r + 1, i), at(r + 1, i + 1)});
      }
    }
  }
  // Normals are summed over all blocks before any is normalised, because vertices on a block's
  // edge also belong to triangles of its neighbours.
  std::vector<float> normal(build.size(), 0.0f);
  plain_ground out;
  for (const auto& [key, list] : blocks) {
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
      const float* A = &build[3 * list[t]];
      const float* B = &build[3 * list[t + 1]];
      const float* C = &build[3 * list[t + 2]];
      const float u[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]};
      const float v[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
      // The cross product of C - B and A - B points up for flat ground. It is left unnormalised,
      // so its length is twice the triangle's area and larger triangles weigh more.
      const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c) normal[3 * list[t + static_cast<std::size_t>(k)] + static_cast<std::size_t>(c)] += n[c];
      }
    }
    out.indices.insert(out.indices.end(), list.begin(), list.end());
  }
  out.vertices.resize(build.size() / 3);
  for (std::size_t v = 0; v < out.vertices.size(); ++v) {
    map3d::ground_vertex& o = out.vertices[v];
    // Back from metres to pixels, and from (x, height, y) to z up. The normal below gets the same
    // swap, or it would no longer fit the surface.
    o.x = build[3 * v] / scene.scale;
    o.y = build[3 * v + 2] / scene.scale;
    o.z = build[3 * v + 1] / scene.scale;
    float n[3] = {normal[3 * v], normal[3 * v + 1], normal[3 * v + 2]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A sum that is nearly zero has no usable direction and would divide by almost nothing, so it
    // is kept as it is.
    if (length > 1e-12f) {
      for (float& c : n) c /= length;
    }
    o.nx = n[0];
    o.ny = n[2];
    o.nz = n[1];
    o.wall = pair[2 * v];
    o.mount = pair[2 * v + 1];
  }
  // Counts the indices of the blocks already passed. This holds because the loop walks the same
  // map in the same order in which the lists were appended to out.indices.
  std::size_t first = 0;
  for (const auto& [key, list] : blocks) {
    // The bounds start inside out, so the first vertex sets both ends. A block exists only once a
    // tile has added cells to it, so its list is not empty.
    float lo[3] = {1e30f, 1e30f, 1e30f};
    float hi[3] = {-1e30f, -1e30f, -1e30f};
    for (std::uint32_t v : list) {
      const map3d::ground_vertex& p = out.vertices[v];
      const float c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], c[k]);
        hi[k] = std::max(hi[k], c[k]);
      }
    }
    map3d::ground_chunk chunk;
    // An offset in bytes, at four bytes an index: after one full block the next starts at 24,576.
    chunk.first_index_byte = first * 4;
    chunk.index_count = static_cast<std::int32_t>(list.size());
    chunk.centre_x = (lo[0] + hi[0]) * 0.5f;
    chunk.centre_y = (lo[1] + hi[1]) * 0.5f;
    chunk.centre_z = (lo[2] + hi[2]) * 0.5f;
    const float d[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    // Half the box's diagonal, so the sphere round the centre encloses the whole box. A flat block
    // of 256 x 256 pixels gets a radius of about 181.
    chunk.radius = 0.5f * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    chunk.top = hi[2];
    out.chunks.push_back(chunk);
    first += list.size();
  }
  return out;
}

// Results passed from the benchmarks to the report in main: whether the two meshes agree, and the
// sums of the heights read singly and in a batch.
bool g_same_mesh = false;
double g_height_sum = 0.0;
double g_batch_sum = 0.0;

void BM_GroundMesh(benchmark::State& state) {
  map3d::scene_t& scene = ground_scene();
  for (auto _ : state) {
    map3d::build_ground_mesh(scene);
    benchmark::DoNotOptimize(scene.ground.ground_mesh.indices.data());
  }
}

void BM_GroundMeshStdMap(benchmark::State& state) {
  map3d::scene_t& scene = ground_scene();
  // Kept outside the loop so that the last build is still there for the comparison, which is not
  // timed.
  plain_ground plain;
  for (auto _ : state) {
    plain = plain_build(scene);
    benchmark::DoNotOptimize(plain.indices.data());
  }
  // The comparison means something only when both made the same mesh.
  if (scene.ground.ground_mesh.vertices.empty()) map3d::build_ground_mesh(scene);
  const map3d::ground_mesh_t& ours = scene.ground.ground_mesh;
  const auto same_chunk = [](const map3d::ground_chunk& x, const map3d::ground_chunk& y) {
    // Floats are compared exactly on purpose: both builds are meant to do the same arithmetic, so
    // a tolerance would hide a difference.
    return x.first_index_byte == y.first_index_byte && x.index_count == y.index_count && x.centre_x == y.centre_x &&
           x.centre_y == y.centre_y && x.centre_z == y.centre_z && x.radius == y.radius && x.top == y.top;
  };
  const std::vector<map3d::ground_chunk>& chunks = scene.ground.ground_chunks;
  // The vertex counts must be compared before std::memcmp, which reads as many bytes from both
  // arrays. A byte comparison also tells 0.0 from -0.0.
  g_same_mesh = ours.indices == plain.indices && ours.vertices.size() == plain.vertices.size() &&
                std::memcmp(ours.vertices.data(), plain.vertices.data(),
                            plain.vertices.size() * sizeof(map3d::ground_vertex)) == 0 &&
                std::equal(chunks.begin(), chunks.end(), plain.chunks.begin(), plain.chunks.end(), same_chunk);
}

// Fixed pseudo-random points over the relief, in metres.
std::vector<float>& query_points() {
  static std::vector<float> points = [] {
    std::vector<float> p;
    p.reserve(2 * kPoints);
    std::uint32_t seed = 2024;
    const float span = static_cast<float>(kSide) * 32.0f;
    for (int i = 0; i < 2 * kPoints; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits fit a float exactly, and dividing by 2^24 gives a value from 0 up to but
      // not including 1.
      const float unit = static_cast<float>(seed >> 8) / 16777216.0f;
      // Shifted like the mesh, so points lie from -16 to just under 16,368 pixels, the last
      // sample's position. Values alternate x, y.
      p.push_back((unit * span - 16.0f) * map3d::kDefaultScale);
    }
    return p;
  }();
  return points;
}

// The lattice heights in metres as one float grid.
std::vector<float>& lattice_heights() {
  static std::vector<float> grid = [] {
    map3d::scene_t& scene = ground_scene();
    // Benchmarks can be filtered on the command line, so the mesh may not have been built yet.
    if (scene.ground.ground_mesh.vertices.empty()) map3d::build_ground_mesh(scene);
    std::vector<float> heights(static_cast<std::size_t>(kLatticeSide) * kLatticeSide, 0.0f);
    for (const map3d::ground_vertex& v : scene.ground.ground_mesh.vertices) {
      // Undoes the vertex position to find its sample: x = 16 gives 4. Rounding absorbs the small
      // error left by going through metres.
      const auto gx = static_cast<std::size_t>(std::lround((v.x + 16.0f) * kSubdiv / 32.0f));
      const auto gy = static_cast<std::size_t>(std::lround((v.y + 16.0f) * kSubdiv / 32.0f));
      heights[gy * kLatticeSide + gx] = v.z * scene.scale;
    }
    return heights;
  }();
  return grid;
}

void BM_HeightfieldHeight(benchmark::State& state) {
  map3d::scene_t& scene = ground_scene();
  // Lets this benchmark run without the mesh benchmarks before it, and keeps the build out of the
  // timing.
  if (scene.ground.ground_tile_index.empty()) map3d::build_ground_mesh(scene);
  const std::vector<float>& p = query_points();
  for (auto _ : state) {
    double sum = 0.0;
    // Summed in double, in point order. Storing the sum lets the report check it against the
    // batch's.
    for (std::size_t i = 0; i < p.size(); i += 2) sum += map3d::heightfield_height(scene, p[i], p[i + 1]);
    benchmark::DoNotOptimize(sum);
    g_height_sum = sum;
  }
}

// The same points through the batch read, summed in the same order.
void BM_HeightfieldHeights(benchmark::State& state) {
  map3d::scene_t& scene = ground_scene();
  if (scene.ground.ground_tile_index.empty()) map3d::build_ground_mesh(scene);
  const std::vector<float>& p = query_points();
  std::vector<float> heights(p.size() / 2);
  for (auto _ : state) {
    // The count is in points, not floats: 100,000 heights are read from 200,000 coordinates. The
    // output array is allocated once, before the timing.
    map3d::heightfield_heights(scene, p.data(), heights.size(), heights.data());
    double sum = 0.0;
    for (float h : heights) sum += h;
    benchmark::DoNotOptimize(sum);
    g_batch_sum = sum;
  }
}

float grid_height(const std::vector<float>& grid, float scale, float x, float y) {
  // Converts metres to lattice units and clamps to 0 to 2,048, so a point outside the relief reads
  // its border.
  const float fx = std::clamp((x / scale + 16.0f) * (kSubdiv / 32.0f), 0.0f, static_cast<float>(kLatticeSide - 1));
  const float fy = std::clamp((y / scale + 16.0f) * (kSubdiv / 32.0f), 0.0f, static_cast<float>(kLatticeSide - 1));
  // The cell index stops one short of the last sample so that its right and lower neighbours
  // exist. At fx = 2,048, u is 2,047 and s is 1, which yields exactly the last sample.
  const int u = std::min(static_cast<int>(fx), kLatticeSide - 2);
  const int v = std::min(static_cast<int>(fy), kLatticeSide - 2);
  const float s = fx - static_cast<float>(u);
  const float t = fy - static_cast<float>(v);
  const float* row = &grid[static_cast<std::size_t>(v) * kLatticeSide + static_cast<std::size_t>(u)];
  // Blends along x in two neighbouring rows, then between them by t; adding kLatticeSide moves one
  // row on.
  return (row[0] * (1.0f - s) + row[1] * s) * (1.0f - t) + (row[kLatticeSide] * (1.0f - s) + row[kLatticeSide + 1] * s) * t;
}

void BM_FloatGridHeight(benchmark::State& state) {
  const std::vector<float>& grid = lattice_heights();
  const std::vector<float>& p = query_points();
  // Must equal the scale of the scene that the grid came from, since grid_height divides by it to
  // get back to pixels.
  const float scale = map3d::kDefaultScale;
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); i += 2) sum += grid_height(grid, scale, p[i], p[i + 1]);
    benchmark::DoNotOptimize(sum);
  }
}

// One build takes most of a second: a few each, so a stray one weighs less.
BENCHMARK(BM_GroundMesh)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GroundMeshStdMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HeightfieldHeights)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeightfieldHeight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatGridHeight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    // MinTime becomes part of a benchmark's registered name, so the suffix here must follow the
    // value given at registration, or the time is not found.
    const double ours = times.time_of("BM_GroundMesh/min_time:2.000");
    const double plain = times.time_of("BM_GroundMeshStdMap/min_time:2.000");
    if (ours > 0.0 && plain > 0.0) {
      std::printf("ground mesh of %d x %d tiles, %d cells a side: %.1f ms, std::map build %.1f ms, ratio %.3f (goal "
                  "<= 0.25)%s\n",
                  kSide, kSide, kSubdiv, ours, plain, ours / plain,
                  g_same_mesh ? "" : "; the two meshes differ, so the ratio means nothing");
    }
    const double heights = times.time_of("BM_HeightfieldHeights");
    const double single = times.time_of("BM_HeightfieldHeight");
    const double grid = times.time_of("BM_FloatGridHeight");
    if (heights > 0.0 && grid > 0.0) {
      std::printf("%d relief heights: %.0f us (their sum %.6f m), float grid %.0f us, ratio %.2f (goal <= 2)\n",
                  kPoints, heights, g_batch_sum, grid, heights / grid);
    }
    if (single > 0.0 && grid > 0.0) {
      // The sums are compared exactly, which is fair because both add the points in the same
      // order. The test counts only when the batch was timed; otherwise its sum is still 0.
      std::printf("  one at a time: %.0f us (their sum %.6f m), ratio %.2f%s\n", single, g_height_sum, single / grid,
                  heights > 0.0 && g_height_sum != g_batch_sum ? "; the batch's heights differ" : "");
    }
    // These summaries stand outside the conditions above, so they are called even when the ground
    // benchmarks were filtered out.
    qm::bench::print_ground_query_summary(times);
    qm::bench::print_occlusion_summary(times);
    qm::bench::print_chunk_view_summary(times);
  });
}
