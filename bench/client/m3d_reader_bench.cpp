// Reading a large map's 3D file (256 x 256 tiles, 20,000 placed models, a
// few textures, meshes and models) beside one fread of the same file plus a
// copy of its bytes as the baseline: the reader's own pass over the bytes is
// held to at most three times the baseline. The whole load job's read, with
// the builders it runs after that pass (placements, floor layers, baking),
// is timed too; the builders' own figures are in the builders program.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/side_by_side.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/m3d_writer.h"

namespace {

constexpr int kSide = 256;
constexpr int kInstances = 20000;
constexpr int kTextures = 5;
constexpr int kMeshes = 6;
constexpr int kModels = 8;
constexpr int kTextureSide = 64;
constexpr char kMapName[] = "bench";

using Colour = std::array<std::uint8_t, 4>;

// A box of 24 vertices (four per face) and 36 indices, `size` metres a side.
qm::test::M3dMesh box_mesh(float size) {
  qm::test::M3dMesh mesh;
  for (int face = 0; face < 6; ++face) {
    const int axis = face / 2;
    const float side = (face % 2 == 0) ? size : -size;
    for (int corner = 0; corner < 4; ++corner) {
      float p[3];
      p[axis] = side;
      p[(axis + 1) % 3] = (corner & 1) != 0 ? size : -size;
      p[(axis + 2) % 3] = (corner & 2) != 0 ? size : -size;
      mesh.positions.insert(mesh.positions.end(), {p[0], p[1], p[2]});
      std::int8_t n[3] = {0, 0, 0};
      n[axis] = static_cast<std::int8_t>(face % 2 == 0 ? 127 : -127);
      mesh.normals.insert(mesh.normals.end(), {n[0], n[1], n[2]});
      mesh.texcoords.insert(mesh.texcoords.end(), {(corner & 1) != 0 ? 1.0f : 0.0f, (corner & 2) != 0 ? 1.0f : 0.0f});
    }
    const auto first = static_cast<std::uint32_t>(face * 4);
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
  }
  return mesh;
}

qm::test::M3dFile large_map() {
  qm::test::M3dFile file;
  file.width = kSide;
  file.height = kSide;
  file.atlas_columns = 4;
  file.atlas_layers = 16;
  file.atlas_colour = qm::test::tga_image(128, 128, Colour{120, 110, 90, 255});
  file.atlas_alpha = qm::test::tga_image(128, 128, Colour{255, 255, 255, 255});
  file.cells.resize(static_cast<std::size_t>(kSide) * kSide);
  for (std::size_t i = 0; i < file.cells.size(); ++i) file.cells[i] = static_cast<std::uint16_t>((i * 7 + i / kSide) % 16);
  for (int t = 0; t < kTextures; ++t) {
    const auto shade = static_cast<std::uint8_t>(40 * t + 20);
    qm::test::M3dTexture texture;
    texture.flags = static_cast<std::uint8_t>(t % 2);
    texture.image = qm::test::tga_image(kTextureSide, kTextureSide, Colour{shade, 100, 200, 255});
    file.textures.push_back(std::move(texture));
  }
  for (int m = 0; m < kMeshes; ++m) file.meshes.push_back(box_mesh(0.5f + 0.25f * static_cast<float>(m)));
  for (int m = 0; m < kModels; ++m) {
    qm::test::M3dModel model;
    model.name = "model_" + std::to_string(m);
    model.parts.push_back({static_cast<std::uint32_t>(m % kMeshes), m % kTextures});
    if (m % 2 == 1) model.parts.push_back({static_cast<std::uint32_t>((m + 1) % kMeshes), -1});
    file.models.push_back(model);
  }
  const float metres_per_tile = 32.0f * file.scale;
  std::uint32_t seed = 12345;
  file.instances.reserve(kInstances);
  for (int i = 0; i < kInstances; ++i) {
    seed = seed * 1664525u + 1013904223u;
    qm::test::M3dInstance instance;
    instance.model = seed % kModels;
    instance.kind = static_cast<std::uint8_t>((seed >> 8) % 3);
    instance.x = static_cast<float>((seed >> 4) % kSide) * metres_per_tile;
    instance.y = static_cast<float>((seed >> 12) % kSide) * metres_per_tile;
    instance.yaw = static_cast<float>((seed >> 20) % 360);
    instance.scale_x = instance.scale_up = instance.scale_z = 0.8f + static_cast<float>((seed >> 24) % 8) * 0.05f;
    file.instances.push_back(instance);
  }
  for (std::uint16_t i = 0; i < 500; ++i) {
    file.hidden_tiles.push_back({static_cast<std::uint16_t>((i * 37) % kSide), static_cast<std::uint16_t>(i % kSide)});
  }
  file.chunks.push_back(qm::test::M3dAmbient{});
  return file;
}

// The map written once into a folder of its own, which becomes the working
// folder: the reader finds "mapdata/<name>.m3d" from there.
struct BenchMap {
  std::filesystem::path folder;
  std::filesystem::path file;
  std::size_t size = 0;
  qm::test::M3dFile content = large_map();

  BenchMap() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-m3d-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    file = folder / "mapdata" / (std::string(kMapName) + ".m3d");
    qm::test::write_m3d(file, content);
    size = static_cast<std::size_t>(std::filesystem::file_size(file));
    std::filesystem::current_path(folder);
  }
  ~BenchMap() {
    std::error_code ec;
    std::filesystem::current_path(folder.parent_path(), ec);
    std::filesystem::remove_all(folder, ec);
  }
};

const BenchMap& bench_map() {
  static const BenchMap made;
  return made;
}

void BM_ReadMapFile(benchmark::State& state) {
  const BenchMap& map = bench_map();
  std::size_t instances = 0;
  for (auto _ : state) {
    // A fresh scene each time, as every load job has its own.
    map3d::scene_t scene;
    std::string error;
    if (!map3d::read_map_file(scene, kMapName, error, false)) {
      state.SkipWithError(("the map did not read: " + error).c_str());
      break;
    }
    instances = scene.instances.size();
    benchmark::DoNotOptimize(scene.instances.data());
  }
  if (!state.error_occurred() && instances != kInstances) state.SkipWithError("instances missing");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(map.size));
}

void BM_FreadAndCopyBaseline(benchmark::State& state) {
  const BenchMap& map = bench_map();
  for (auto _ : state) {
    std::FILE* in = std::fopen(map.file.c_str(), "rb");
    if (in == nullptr) {
      state.SkipWithError("cannot open the map file");
      break;
    }
    std::vector<std::uint8_t> bytes(map.size);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size()) {
      state.SkipWithError("short read");
      break;
    }
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(map.size));
}

// The reader's pass alone: the same file, the same path, up to where the
// builders would take over.
void BM_ReadMapContent(benchmark::State& state) {
  const BenchMap& map = bench_map();
  for (auto _ : state) {
    map3d::scene_t scene;
    map3d::map_file_read read;
    std::string error;
    if (!map3d::read_map_content(scene, kMapName, error, read) || !read.ok) {
      state.SkipWithError(("the map did not read: " + error).c_str());
      break;
    }
    benchmark::DoNotOptimize(scene.cells.data());
    benchmark::DoNotOptimize(read.instances.data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(map.size));
}

// A finished read becomes the current scene with one move. The baseline is
// what that move must at least do: swap every container the scene holds
// (its sub-records' included), as plain vectors.
constexpr int kSceneContainers = 112;

void BM_SceneMove(benchmark::State& state) {
  map3d::scene_t finished;
  std::string error;
  if (!map3d::read_map_file(finished, kMapName, error, false)) {
    state.SkipWithError(("the map did not read: " + error).c_str());
    return;
  }
  map3d::scene_t other;
  for (auto _ : state) {
    other = std::move(finished);
    finished = std::move(other);
    benchmark::DoNotOptimize(finished.instances.data());
  }
  if (finished.instances.size() != kInstances) state.SkipWithError("instances lost in the moves");
}

void BM_VectorSwapBaseline(benchmark::State& state) {
  std::array<std::vector<std::uint8_t>, kSceneContainers> a;
  std::array<std::vector<std::uint8_t>, kSceneContainers> b;
  for (auto& v : a) v.resize(64);
  for (auto _ : state) {
    for (int i = 0; i < kSceneContainers; ++i) std::swap(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kSceneContainers; ++i) std::swap(b[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(i)]);
    benchmark::DoNotOptimize(a.data());
  }
}

BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreadAndCopyBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadMapContent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneMove)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_VectorSwapBaseline)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the process, so neither side pays the kernel's
  // page faults again on every pass: with the allocator's defaults that cost
  // depends on which benchmark ran first and on the machine's other load.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double reader = times.time_of("BM_ReadMapContent");
    const double job = times.time_of("BM_ReadMapFile");
    const double baseline = times.time_of("BM_FreadAndCopyBaseline");
    if (reader <= 0.0 || baseline <= 0.0) return;
    std::printf("3D map file of %zu bytes: reader %.0f us, fread and copy %.0f us, ratio %.2f (goal <= 3)\n",
                bench_map().size, reader, baseline, reader / baseline);
    if (job > 0.0) {
      std::printf("  with the builders after it (placements, floor layers, baking) %.0f us, %.2f times the baseline\n",
                  job, job / baseline);
    }
    const double move = times.time_of("BM_SceneMove");
    const double swap = times.time_of("BM_VectorSwapBaseline");
    if (move > 0.0 && swap > 0.0) {
      std::printf("scene of %d instances moved out and back %.0f ns, %d vectors swapped and back %.0f ns, ratio %.2f "
                  "(goal <= 2)\n",
                  kInstances, move, kSceneContainers, swap, move / swap);
    }
  });
}
