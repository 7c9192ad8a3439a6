// The ground cover test: which relief blocks lie under the splat ground, the
// epsilon that keeps a mesh at ground height from covering, holes, the
// carriers that rule the test out, the sample limit, and the count the
// read line reports.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map3d/build/ground_cover.h"
#include "client/map3d/build/ground_mesh.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::scene_t;

constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Flat relief over tiles (0..1, 0..1) of block (0, 0) and tile (9, 0) of
// block (1, 0), with a = 2; a splat quad (two triangles) from `lo` to `hi`
// pixels at `lift` pixels, its centroids in cell (0, 0).
scene_t covered_scene(float scale, float lift, float lo = -40.0f, float hi = 60.0f) {
  scene_t scene;
  scene.scale = scale;
  scene.grid_width = 16;
  scene.grid_height = 16;
  map3d::ground_t& g = scene.ground;
  g.relief_subdiv = 2;
  for (std::uint16_t t : {0, 0, 1, 0, 0, 1, 1, 1, 9, 0}) g.relief_tiles.push_back(t);
  g.relief_weights.assign(5 * 9 * 3, 0);
  map3d::model_mesh_t quad;
  quad.positions = {lo, lo, lift, hi, lo, lift, lo, hi, lift, hi, hi, lift};
  quad.indices = {0, 1, 2, 1, 3, 2};
  scene.model_meshes = {quad};
  map3d::model_t model;
  model.parts = {{0, -1}};
  scene.models = {model};
  map3d::instance_t carrier;
  carrier.matrix = kIdentity;
  scene.instances = {carrier};
  scene.splat_mesh = 0;
  return scene;
}

TEST(GroundCover, SplatJustAboveCoversItsBlockWithinTheEpsilon) {
  struct Case {
    const char* name;
    float scale;
    float lift;
    bool covered;
  };
  const Case cases[] = {
      {"1 px above, epsilon 0.24 px", map3d::kDefaultScale, 1.0f, true},
      {"1 px above, epsilon 0.98 px", 0.0051f, 1.0f, true},
      {"1 px above, epsilon 1.25 px", 0.004f, 1.0f, false},
      {"at ground height", map3d::kDefaultScale, 0.0f, false},
      {"below the ground", map3d::kDefaultScale, -3.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = covered_scene(c.scale, c.lift);
    map3d::build_ground_mesh(scene);
    const map3d::ground_t& g = scene.ground;
    ASSERT_EQ(g.ground_chunks.size(), 2u);
    EXPECT_TRUE(g.ground_cover_valid);
    EXPECT_EQ(g.ground_cover_matrix, kIdentity);
    EXPECT_EQ(g.ground_chunks[0].covered, c.covered);
    // Block (1, 0) has no splat triangle binned in its cell.
    EXPECT_FALSE(g.ground_chunks[1].covered);
    EXPECT_EQ(g.ground_covered_count, c.covered ? 1 : 0);
  }
}

TEST(GroundCover, AHoleInTheSplatKeepsTheBlockUncovered) {
  // The quad stops at x = 30 px: the ground up to 48 px has samples with no
  // splat over them, which keep their -1e30 top.
  scene_t scene = covered_scene(map3d::kDefaultScale, 1.0f, -40.0f, 30.0f);
  map3d::build_ground_mesh(scene);
  EXPECT_TRUE(scene.ground.ground_cover_valid);
  EXPECT_FALSE(scene.ground.ground_chunks[0].covered);
  EXPECT_EQ(scene.ground.ground_covered_count, 0);
}

TEST(GroundCover, CarriersCutOutsHeightGridsAndBadMeshesRunNoTest) {
  struct Case {
    const char* name;
    void (*change)(scene_t&);
  };
  const Case cases[] = {
      {"two carriers", [](scene_t& s) { s.instances.push_back(s.instances[0]); }},
      {"a cut-out texture",
       [](scene_t& s) {
         s.textures.resize(1);
         s.textures[0].flags = 1;
         s.textures[0].cutout = true;
         s.models[0].parts[0].texture = 0;
       }},
      {"a height grid", [](scene_t& s) { s.height_grid.samples = {100}; }},
      {"a splat mesh number past the meshes", [](scene_t& s) { s.splat_mesh = 3; }},
      {"no splat mesh", [](scene_t& s) { s.splat_mesh = -1; }},
      {"an index naming no vertex", [](scene_t& s) { s.model_meshes[0].indices[4] = 9; }},
      {"only degenerate triangles", [](scene_t& s) { s.model_meshes[0].indices = {0, 1, 1, 2, 2, 3}; }},
      {"triangles outside every cell",
       [](scene_t& s) {
         for (std::size_t k = 0; k < s.model_meshes[0].positions.size(); k += 3) {
           s.model_meshes[0].positions[k] -= 4000.0f;
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = covered_scene(map3d::kDefaultScale, 1.0f);
    c.change(scene);
    map3d::build_ground_mesh(scene);
    EXPECT_FALSE(scene.ground.ground_cover_valid);
    EXPECT_EQ(scene.ground.ground_covered_count, 0);
    for (const map3d::ground_chunk& chunk : scene.ground.ground_chunks) EXPECT_FALSE(chunk.covered);
  }
}

// One splat triangle per cell test, run on a hand-made grid and job.
struct OneTriangle {
  map3d::floor_triangle_grid grid;
  std::vector<map3d::ground_vertex> vertices;
  std::vector<std::uint32_t> indices{0, 1, 2};

  explicit OneTriangle(float splat_height) {
    grid.width = 2;
    grid.height = 2;
    grid.epsilon = 0.1f;
    // A splat triangle far larger than the job, at `splat_height`.
    grid.triangles = {-1000, 3000, -1000, -1000, -1000, 3000, splat_height, splat_height, splat_height};
    grid.cell_starts = {0, 1, 1, 1, 1};
    grid.triangle_ids = {0};
    vertices.resize(3);
    const float xy[3][2] = {{0, 0}, {10, 0}, {0, 10}};
    for (int k = 0; k < 3; ++k) {
      vertices[k].x = xy[k][0];
      vertices[k].y = xy[k][1];
    }
  }
  bool covered(float side, float spacing, std::int32_t key_x = 0) {
    map3d::cover_job job;
    job.index_count = 3;
    job.key_x = key_x;
    job.max_x = side;
    job.max_y = side;
    std::vector<float> scratch;
    return map3d::chunk_is_covered(grid, job, vertices, indices, spacing, scratch);
  }
};

TEST(GroundCover, JobsPastTheSampleLimitOrOutsideTheGridAreNotCovered) {
  OneTriangle t(1.0f);
  // Spacing 0.3 px: b = 0.1 px, so a 199.9 px box holds 2000 x 2000 samples.
  EXPECT_TRUE(t.covered(10.0f, 3.0f));
  EXPECT_TRUE(t.covered(199.9f, 0.3f));
  EXPECT_FALSE(t.covered(200.1f, 0.3f));
  EXPECT_FALSE(t.covered(10.0f, 3.0f, 2));
  EXPECT_FALSE(t.covered(10.0f, 3.0f, -1));
  OneTriangle low(0.05f);
  EXPECT_FALSE(low.covered(10.0f, 3.0f));
  // A job naming indices beyond the array: not covered, nothing read.
  t.indices = {0, 1};
  EXPECT_FALSE(t.covered(10.0f, 3.0f));
}

TEST(GroundCover, TopRasterTakesTheHighestTriangleAtEachSample) {
  map3d::top_grid_frame frame;
  frame.spacing = 1.0f;
  frame.cols = 4;
  frame.rows = 1;
  std::vector<float> top(4, map3d::kNoTop);
  // Along the sample row: a ramp of height x over x = -0.5..2.2, and a
  // flat triangle at 1.5 over x = 1.8..4; sample 3 lies beyond the ramp.
  const float ramp[9] = {-0.5f, -0.5f, 2.2f, -5, 5, 0, -0.5f, -0.5f, 2.2f};
  const float flat[9] = {1.8f, 1.8f, 4, -5, 5, 0, 1.5f, 1.5f, 1.5f};
  map3d::raster_triangle_top(ramp, frame, top);
  map3d::raster_triangle_top(flat, frame, top);
  EXPECT_NEAR(top[0], 0.0f, 1e-6f);
  EXPECT_NEAR(top[1], 1.0f, 1e-6f);
  EXPECT_NEAR(top[2], 2.0f, 1e-6f);
  EXPECT_FLOAT_EQ(top[3], 1.5f);
  EXPECT_TRUE(map3d::triangle_under_top(flat, frame, std::vector<float>(4, 1.6f), 0.05f));
  EXPECT_FALSE(map3d::triangle_under_top(flat, frame, std::vector<float>(4, 1.6f), 0.2f));
  // A degenerate triangle writes nothing and is under any top.
  const float line[9] = {0, 1, 2, 0, 0, 0, 9, 9, 9};
  std::vector<float> untouched(4, map3d::kNoTop);
  map3d::raster_triangle_top(line, frame, untouched);
  EXPECT_EQ(untouched, std::vector<float>(4, map3d::kNoTop));
  EXPECT_TRUE(map3d::triangle_under_top(line, frame, untouched, 0.0f));
}

class CoveredMapFile : public ::testing::Test {
 protected:
  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(CoveredMapFile, ReadLineCountsTheBlocksUnderTheSplatGround) {
  qm::test::M3dFile f;
  f.scale = 0.03125f;  // 32 px a metre
  f.width = 16;
  f.height = 16;
  f.relief_subdiv = 2;
  f.relief_tiles = {{0, 0}, {9, 0}};
  // A quad of 2 x 2 m, 2 px above the flat relief of tile (0, 0).
  qm::test::M3dMesh quad;
  quad.positions = {-1, 0.0625f, -1, 1, 0.0625f, -1, -1, 0.0625f, 1, 1, 0.0625f, 1};
  quad.normals = {0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127, 0};
  quad.texcoords = {0, 0, 1, 0, 0, 1, 1, 1};
  quad.indices = {0, 1, 2, 1, 3, 2};
  f.meshes = {quad};
  f.models = {{"splat_ground", 2, 2, 0.1f, {{0, -1}}}};
  f.instances = {{0, 1, 0, 0, 0, 0, 1, 1, 1}};
  qm::test::M3dSplat splat;
  splat.layers = {{1.0f, 1.0f, qm::test::tga_image(2, 2, std::array<std::uint8_t, 4>{90, 120, 60, 255})}};
  f.chunks = {splat};
  qm::test::write_m3d(dir_.path() / "mapdata" / "mesa.m3d", f);
  scene_t scene;
  std::string error;
  ASSERT_TRUE(map3d::read_map_file(scene, "Mesa", error, false)) << error;
  ASSERT_EQ(scene.ground.ground_chunks.size(), 2u);
  EXPECT_TRUE(scene.ground.ground_cover_valid);
  EXPECT_TRUE(scene.ground.ground_chunks[0].covered);
  EXPECT_FALSE(scene.ground.ground_chunks[1].covered);
  const std::string tail = ", terreno tapado 1 de 2";
  ASSERT_GE(scene.read_timing.size(), tail.size());
  EXPECT_EQ(scene.read_timing.substr(scene.read_timing.size() - tail.size()), tail) << scene.read_timing;
}

}  // namespace
