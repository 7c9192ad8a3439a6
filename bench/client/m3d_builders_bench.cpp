// The loading thread's builders beside their baselines: the mip chains of
// 2,000 floor layers over the pool beside one thread (goal at most 0.5 with
// 4 or more hardware threads), the box filter with its two tables beside
// one with std::pow per texel (goal at most 0.2), and baking 20,000
// instances of a 200-vertex mesh beside a plain copy of as many vertices
// (goal at most 2). The placements of 20,000 instances, which the reader
// hands to the builders, are timed beside their matrices alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/side_by_side.h"
#include "client/map3d/build/builders.h"
#include "client/map3d/build/floor_layers.h"
#include "client/map3d/build/worker_pools.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"

namespace {

// At 32 x 32 texels of four bytes, 2,000 layers make 8,192,000 bytes at level 0. The filter
// benchmarks take a tenth of that, since one of them calls std::pow for the colours of each texel.
constexpr std::size_t kPoolLayers = 2000;
constexpr std::size_t kFilterLayers = 200;
constexpr int kInstances = 20000;
constexpr int kMeshVertices = 200;

// A scene whose level 0 holds `layers` layers of varied texels and whose
// other levels have their sizes, as the builder leaves them before the mips.
map3d::scene_t layer_scene(std::size_t layers) {
  map3d::scene_t scene;
  scene.atlas_layers = static_cast<std::int32_t>(layers);
  // The seed is fixed, so the layers hold the same bytes on each run and timings stay comparable.
  std::uint32_t seed = 12345;
  std::vector<std::uint8_t>& level0 = scene.floor_layer_mips[0];
  level0.resize(layers * 32 * 32 * 4);
  for (std::uint8_t& b : level0) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of a generator that wraps at 2^32 repeat after
    // short cycles; bit 0 merely alternates.
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  for (int level = 1; level < map3d::kFloorMipLevels; ++level) {
    // The side halves from level to level: 16 at level 1, 8 at level 2 and 1 at level 5. The
    // arrays must have their full size beforehand, because the filters write through pointers and
    // do not grow them.
    const std::size_t s = static_cast<std::size_t>(32 >> level);
    scene.floor_layer_mips[static_cast<std::size_t>(level)].assign(layers * s * s * 4, 0);
  }
  return scene;
}

map3d::scene_t& pool_scene() {
  // Built on the first call, which the benchmarks make before their timing loop, so filling the
  // texels is not timed. Both mip chain benchmarks then work on the same scene.
  static map3d::scene_t scene = layer_scene(kPoolLayers);
  return scene;
}

map3d::scene_t& filter_scene() {
  static map3d::scene_t scene = layer_scene(kFilterLayers);
  return scene;
}

void BM_LayerMipsPool(benchmark::State& state) {
  map3d::scene_t& scene = pool_scene();
  for (auto _ : state) {
    // The lambda hands on the half-open range [first, end) it is given, so the pool runs the same
    // builder that the one-thread benchmark calls once with 0 to kPoolLayers. The scene is
    // captured by reference, so the ranges write into one set of arrays.
    map3d::run_layer_ranges(kPoolLayers, [&scene](std::size_t first, std::size_t end) {
      map3d::build_layer_mips(scene, first, end);
    });
    // Marks the result as used, so the compiler cannot drop the work as dead. Level 5 is the last
    // one this program looks at.
    benchmark::DoNotOptimize(scene.floor_layer_mips[5].data());
  }
}

void BM_LayerMipsOneThread(benchmark::State& state) {
  map3d::scene_t& scene = pool_scene();
  for (auto _ : state) {
    map3d::build_layer_mips(scene, 0, kPoolLayers);
    benchmark::DoNotOptimize(scene.floor_layer_mips[5].data());
  }
}

void BM_BoxFilterTables(benchmark::State& state) {
  map3d::scene_t& scene = filter_scene();
  for (auto _ : state) {
    map3d::build_layer_mips(scene, 0, kFilterLayers);
    benchmark::DoNotOptimize(scene.floor_layer_mips[5].data());
  }
}

float decode_pow(std::uint8_t code) {
  // Turns an sRGB code into linear light from 0 to 1. Code 10 gives 0.0392, within the straight
  // part, and becomes about 0.0030; code 11 gives 0.0431 and goes through the power.
  const float c = static_cast<float>(code) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t encode_pow(float v) {
  // The inverse of decode_pow, with the threshold now on the linear side. A value of 0.5 becomes
  // about 0.7354, which rounds to code 188, so a half-black, half-white block comes out as 188 and
  // not 128.
  const float c = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  // The bounds are written as long because std::lround returns long and std::clamp needs one type
  // for all three arguments.
  return static_cast<std::uint8_t>(std::clamp(std::lround(c * 255.0f), 0l, 255l));
}

// The same filter with the power functions per texel.
void box_filter_pow(map3d::scene_t& scene, std::size_t layers) {
  // Levels must go upwards: each is filtered from the one before it, which this same call has just
  // written, except for level 1, which reads the untouched level 0.
  for (int level = 1; level < map3d::kFloorMipLevels; ++level) {
    const std::size_t s = static_cast<std::size_t>(32 >> level);
    const std::size_t from_side = s * 2;
    const std::uint8_t* source = scene.floor_layer_mips[static_cast<std::size_t>(level - 1)].data();
    std::uint8_t* target = scene.floor_layer_mips[static_cast<std::size_t>(level)].data();
    for (std::size_t n = 0; n < layers; ++n) {
      // Layers lie one after another in a level, so layer n starts n whole squares of four-byte
      // texels in, with the source square twice as wide as the target's.
      const std::uint8_t* from = source + n * from_side * from_side * 4;
      std::uint8_t* to = target + n * s * s * 4;
      for (std::size_t y = 0; y < s; ++y) {
        for (std::size_t x = 0; x < s; ++x) {
          // The four texels of a 2 x 2 block: a, its right neighbour b, and c and d in the row
          // below. For x = 1, y = 1 at level 1, where from_side is 32, they start at bytes 264,
          // 268, 392 and 396.
          const std::uint8_t* a = from + ((2 * y) * from_side + 2 * x) * 4;
          const std::uint8_t* b = a + 4;
          const std::uint8_t* c = a + from_side * 4;
          const std::uint8_t* d = c + 4;
          std::uint8_t* out = to + (y * s + x) * 4;
          for (int k = 0; k < 3; ++k) {
            // Colours are averaged in linear light and encoded again; averaging the codes
            // themselves would darken blocks of mixed brightness.
            out[k] = encode_pow((decode_pow(a[k]) + decode_pow(b[k]) + decode_pow(c[k]) + decode_pow(d[k])) * 0.25f);
          }
          // Alpha is averaged as it stands, without the curve. Adding 2 before the shift rounds to
          // nearest: 255, 255, 0 and 0 give 512 >> 2 = 128. The sum is done in int, so it cannot
          // overflow a byte.
          out[3] = static_cast<std::uint8_t>((a[3] + b[3] + c[3] + d[3] + 2) >> 2);
        }
      }
    }
  }
}

void BM_BoxFilterPow(benchmark::State& state) {
  map3d::scene_t& scene = filter_scene();
  for (auto _ : state) {
    box_filter_pow(scene, kFilterLayers);
    benchmark::DoNotOptimize(scene.floor_layer_mips[5].data());
  }
}

// A 200-vertex strip and its 20,000 instances spread over a 4,096-pixel map.
struct BakeInput {
  map3d::scene_t scene;
  // The header keeps its defaults, and colours and instance_colours stay empty: the bake is given
  // the mesh without either kind of colour.
  map3d::mesh_group_header header;
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> texcoords;
  std::vector<float> colours;
  std::vector<std::uint32_t> indices;
  std::vector<float> matrices;
  std::vector<float> instance_colours;

  BakeInput() {
    scene.scale = map3d::kDefaultScale;
    for (int v = 0; v < kMeshVertices; ++v) {
      const float t = static_cast<float>(v);
      // Vertex v sits at an angle of v radians on a circle of radius 0.4, alternately at height 0
      // and 1, so three in a row span a real triangle.
      positions.insert(positions.end(), {std::cos(t) * 0.4f, static_cast<float>(v % 2), std::sin(t) * 0.4f});
      normals.insert(normals.end(), {std::cos(t), 0.0f, std::sin(t)});
      texcoords.insert(texcoords.end(), {t / kMeshVertices, static_cast<float>(v % 2)});
    }
    // A window of three sliding by one vertex gives 198 triangles, or 594 indices. Writing v + 2
    // on the left avoids a subtraction in the bound.
    for (std::uint32_t v = 0; v + 2 < kMeshVertices; ++v) indices.insert(indices.end(), {v, v + 1, v + 2});
    const float to_metres = map3d::kDefaultScale;
    for (int i = 0; i < kInstances; ++i) {
      // Both steps are odd, so the positions run through 4,096 different places before they
      // repeat; instance 200 stands at pixel (3304, 2408). The largest product, 19,999 * 53, fits
      // an int.
      const float x = static_cast<float>((i * 37) % 4096) * to_metres;
      const float y = static_cast<float>((i * 53) % 4096) * to_metres;
      const float angle = static_cast<float>(i) * 0.1f;
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      // Sixteen floats an instance, column by column: a turn about the second axis, which points
      // up, then the position in the last four. The map's y therefore goes into the third
      // coordinate.
      matrices.insert(matrices.end(), {c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, x, 0.0f, y, 1.0f});
    }
  }
};

BakeInput& bake_input() {
  static BakeInput input;
  return input;
}

// Carries the vertex count from BM_BakeInstances to the report in main, which uses it to tell a
// real bake from an empty one.
std::size_t g_baked_vertices = 0;

void BM_BakeInstances(benchmark::State& state) {
  BakeInput& in = bake_input();
  for (auto _ : state) {
    // Each pass starts without chunks, so the count after the loop covers a single bake and not
    // the sum of all passes.
    in.scene.baked_chunks.clear();
    map3d::bake_mesh_instances(in.scene, in.header, in.positions, in.normals, in.texcoords, in.colours, in.indices,
                               in.matrices, in.instance_colours);
    benchmark::DoNotOptimize(in.scene.baked_chunks.data());
  }
  // Counted after the loop, outside the timing. It is reset first because the library may call the
  // function several times while it looks for an iteration count.
  g_baked_vertices = 0;
  for (const map3d::baked_chunk& chunk : in.scene.baked_chunks) g_baked_vertices += chunk.positions.size() / 3;
}

// Every instance's vertices and indices appended to fresh arrays unchanged.
void BM_PlainVertexCopy(benchmark::State& state) {
  BakeInput& in = bake_input();
  for (auto _ : state) {
    // The arrays are declared inside the loop and not reserved, so every pass also pays for their
    // growth, up to 4,000,000 vertices and 11,880,000 indices.
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texcoords;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < kInstances; ++i) {
      // Must be read before the positions are appended: it is the number of vertices already
      // there. Instance 1 gets base 200, so its first triangle 0, 1, 2 becomes 200, 201, 202.
      const auto base = static_cast<std::uint32_t>(positions.size() / 3);
      positions.insert(positions.end(), in.positions.begin(), in.positions.end());
      normals.insert(normals.end(), in.normals.begin(), in.normals.end());
      texcoords.insert(texcoords.end(), in.texcoords.begin(), in.texcoords.end());
      for (std::uint32_t index : in.indices) indices.push_back(base + index);
    }
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(normals.data());
    benchmark::DoNotOptimize(texcoords.data());
    benchmark::DoNotOptimize(indices.data());
  }
}

// Eight models over six boxes of 24 vertices, as the reader's large map has
// them, and 20,000 placement records strewn over a 256-tile map.
struct PlacementInput {
  map3d::scene_t scene;
  std::vector<std::uint32_t> models;
  std::vector<std::array<float, 7>> floats;

  PlacementInput() {
    scene.scale = map3d::kDefaultScale;
    for (int m = 0; m < 6; ++m) {
      map3d::model_mesh_t mesh;
      const float size = 0.5f + 0.25f * static_cast<float>(m);
      for (int corner = 0; corner < 24; ++corner) {
        // The low three bits of corner choose the sign on each axis, so the 24 vertices pass
        // through the eight corners of the box three times.
        mesh.positions.insert(mesh.positions.end(), {(corner & 1) != 0 ? size : -size, (corner & 2) != 0 ? size : -size,
                                                     (corner & 4) != 0 ? size : -size});
      }
      scene.model_meshes.push_back(mesh);
    }
    for (int m = 0; m < 8; ++m) {
      map3d::model_t model;
      model.size_x = model.size_z = 1.0f;
      model.height = 1.0f;
      // Models 6 and 7 wrap round to meshes 0 and 1. Odd models get the next mesh as a second
      // part, so model 5 uses meshes 5 and 0.
      model.parts.push_back({static_cast<std::uint32_t>(m % 6), -1});
      if (m % 2 == 1) model.parts.push_back({static_cast<std::uint32_t>((m + 1) % 6), -1});
      scene.models.push_back(model);
    }
    // Runs once the meshes and models are all in the scene, since the scene is its only input, and
    // before make_placement is called with it.
    map3d::outline_models(scene);
    const float metres_per_tile = 32.0f * scene.scale;
    std::uint32_t seed = 12345;
    for (int i = 0; i < kInstances; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The low three bits of this generator pass through all eight values in a cycle of eight, so
      // each model is placed exactly 2,500 times.
      models.push_back(seed % 8);
      const float scale = 0.8f + static_cast<float>((seed >> 24) % 8) * 0.05f;
      // The order is position (across, up, along), yaw in whole degrees, then three scales.
      // BM_PlacementMatricesAlone reads the same slots by number, so a change here must be made
      // there too.
      floats.push_back({static_cast<float>((seed >> 4) % 256) * metres_per_tile, 0.0f,
                        static_cast<float>((seed >> 12) % 256) * metres_per_tile, static_cast<float>((seed >> 20) % 360),
                        scale, scale, scale});
    }
  }
};

PlacementInput& placement_input() {
  static PlacementInput input;
  return input;
}

void BM_Placements(benchmark::State& state) {
  PlacementInput& in = placement_input();
  for (auto _ : state) {
    std::vector<map3d::instance_t> instances;
    instances.reserve(in.floats.size());
    for (std::size_t i = 0; i < in.floats.size(); ++i) {
      instances.push_back(map3d::make_placement(in.scene, in.models[i], 0, in.floats[i]));
    }
    benchmark::DoNotOptimize(instances.data());
  }
}

// Only the matrix of each: the yaw's sine and cosine and the scaled terms.
void BM_PlacementMatricesAlone(benchmark::State& state) {
  PlacementInput& in = placement_input();
  // The scene's scale is metres per pixel, so multiplying by k takes metres to pixels: a record
  // three tiles across lands at 96.
  const float k = 1.0f / in.scene.scale;
  for (auto _ : state) {
    std::vector<std::array<float, 16>> matrices;
    matrices.reserve(in.floats.size());
    for (const std::array<float, 7>& f : in.floats) {
      const float yaw = f[3] * 3.1415927f / 180.0f;
      const float c = std::cos(yaw);
      const float s = std::sin(yaw);
      // Besides turning and scaling, this swaps axes: the record's second coordinate is up, while
      // the matrix puts up third. Hence f[5] fills the third row and the position is written as
      // f[0], f[2], f[1].
      matrices.push_back({c * f[4] * k, -s * f[4] * k, 0.0f, 0.0f, 0.0f, 0.0f, f[5] * k, 0.0f, s * f[6] * k,
                          c * f[6] * k, 0.0f, 0.0f, f[0] * k, f[2] * k, f[1] * k, 1.0f});
    }
    benchmark::DoNotOptimize(matrices.data());
  }
}

// The function names double as the keys that main passes to time_of, and the units chosen here are
// the ones its printed lines state.
BENCHMARK(BM_LayerMipsPool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerMipsOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxFilterTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxFilterPow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BakeInstances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainVertexCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Placements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacementMatricesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const unsigned hardware = std::thread::hardware_concurrency();
    const double pool = times.time_of("BM_LayerMipsPool");
    const double one = times.time_of("BM_LayerMipsOneThread");
    // A pair is reported when both times are above zero, which also keeps the ratio from dividing
    // by zero. The other pairs are handled alike.
    if (pool > 0.0 && one > 0.0) {
      // hardware_concurrency may return 0 when the count is unknown; that case falls into the
      // branch without a goal.
      if (hardware >= 4) {
        std::printf("mip chains of %zu layers: pool of %u threads %.2f ms, one thread %.2f ms, ratio %.2f (goal <= 0.5)\n",
                    kPoolLayers, map3d::pool_worker_limit(), pool, one, pool / one);
      } else {
        std::printf("mip chains of %zu layers: pool of %u threads %.2f ms, one thread %.2f ms, ratio %.2f (no goal "
                    "below 4 hardware threads)\n",
                    kPoolLayers, map3d::pool_worker_limit(), pool, one, pool / one);
      }
    }
    const double tables = times.time_of("BM_BoxFilterTables");
    const double power = times.time_of("BM_BoxFilterPow");
    if (tables > 0.0 && power > 0.0) {
      std::printf("box filter of %zu layers: tables %.0f us, std::pow %.0f us, ratio %.3f (goal <= 0.2)\n",
                  kFilterLayers, tables, power, tables / power);
    }
    const double bake = times.time_of("BM_BakeInstances");
    const double copy = times.time_of("BM_PlainVertexCopy");
    if (bake > 0.0 && copy > 0.0) {
      std::printf("baking %d instances of a %d-vertex mesh: %.2f ms (%zu vertices), plain copy %.2f ms, ratio %.2f "
                  "(goal <= 2)%s\n",
                  kInstances, kMeshVertices, bake, g_baked_vertices, copy, bake / copy,
                  g_baked_vertices == 0 ? "; the bake made no vertices, so the ratio means nothing yet" : "");
    }
    const double placements = times.time_of("BM_Placements");
    const double matrices = times.time_of("BM_PlacementMatricesAlone");
    if (placements > 0.0 && matrices > 0.0) {
      // Microseconds times 1,000, shared among the instances, give nanoseconds each: 2,000 us over
      // 20,000 instances would be 100 ns.
      std::printf("placements of %d instances: %.0f us (%.1f ns an instance), their matrices alone %.0f us, ratio %.2f\n",
                  kInstances, placements, placements * 1000.0 / kInstances, matrices, placements / matrices);
    }
  });
}
