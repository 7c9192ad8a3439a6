// The fuzzer's kept seeds of relief maps read whole and reach the ground
// builders, so their mutations start from maps that exercise the ground
// mesh, the cover test, the floor polygon index and the grass batches.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::scene_t;

class GroundSeed : public ::testing::Test {
 protected:
  // The seed's bytes after its first (which only picks image decoding) as
  // the map's file, read the way the loading job reads it.
  bool read_seed(const char* name, scene_t& scene, std::string& error) {
    const std::filesystem::path seed =
        std::filesystem::path(QM_SOURCE_DIR) / "fuzz" / "corpus" / "m3d_reader" / name;
    std::ifstream in(seed, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2) {
      error = "no seed " + seed.string();
      return false;
    }
    std::filesystem::create_directories(dir_.path() / "mapdata");
    std::ofstream out(dir_.path() / "mapdata" / "seed.m3d", std::ios::binary);
    out.write(bytes.data() + 1, static_cast<std::streamsize>(bytes.size() - 1));
    out.close();
    return map3d::read_map_file(scene, "Seed", error, false);
  }

  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(GroundSeed, KeptSeedsReachTheGroundBuilders) {
  struct Case {
    const char* seed;
    std::size_t chunks;
    bool mountain;
    std::size_t polygons;
    bool splat;
    bool grass;
  };
  const Case cases[] = {
      // Tiles (0, 0), (1, 0) and (8, 1): two blocks.
      {"v4_relief_mountain_polygons", 2, true, 2, false, false},
      {"v4_splat_ground", 1, false, 0, true, false},
      {"v4_grass", 1, false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    scene_t scene;
    std::string error;
    ASSERT_TRUE(read_seed(c.seed, scene, error)) << error;
    const map3d::ground_t& g = scene.ground;
    EXPECT_EQ(g.relief_subdiv, 4);
    ASSERT_EQ(g.ground_chunks.size(), c.chunks);
    EXPECT_FALSE(g.ground_mesh.vertices.empty());
    for (const map3d::ground_chunk& chunk : g.ground_chunks) {
      EXPECT_GT(chunk.index_count, 0);
      EXPECT_LE(chunk.first_index_byte / 4 + static_cast<std::uint64_t>(chunk.index_count),
                g.ground_mesh.indices.size());
    }
    for (std::uint32_t index : g.ground_mesh.indices) ASSERT_LT(index, g.ground_mesh.vertices.size());
    EXPECT_EQ(!g.mountain_heights.empty(), c.mountain);
    EXPECT_EQ(scene.floor_polygons.size(), c.polygons);
    const map3d::polygon_grid_t& grid = scene.polygon_grid;
    ASSERT_FALSE(grid.starts.empty());
    EXPECT_EQ(grid.starts.size(), static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height) + 1);
    if (c.polygons > 0) {
      EXPECT_FALSE(grid.ids.empty());
    }
    // The splat mesh runs a few pixels above the relief over the whole block.
    EXPECT_EQ(g.ground_cover_valid, c.splat);
    if (c.splat) {
      EXPECT_EQ(g.ground_covered_count, 1);
    }
    EXPECT_EQ(scene.grass.texture_files.size(), c.grass ? 2u : 0u);
    // Once the grass is expanded its items are gone and each texture has a
    // batch whose indices name its own vertices.
    if (c.grass && scene.grass.item_bytes.empty()) {
      ASSERT_EQ(scene.grass.batches.size(), 2u);
      for (const map3d::grass_batch_t& batch : scene.grass.batches) {
        for (std::uint32_t index : batch.indices) ASSERT_LT(index, batch.vertices.size());
      }
    }
  }
}

}  // namespace
