// Grass items expanded into per-texture batches: the block an item lands in,
// the walk order of blocks and items, each vertex from rotation, size and
// ground height, the draw records, what is freed after, and the expansion
// budget on a read map.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/heightfield.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/allocation_peak.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::grass_batch_t;
using map3d::grass_chunk_t;
using map3d::grass_mesh_t;
using map3d::grass_vertex_t;
using map3d::scene_t;

using ItemBytes = std::array<std::uint8_t, 6>;  // variant, rotation, size, R, G, B

// Corners (0,0,0), (1,0,0) and a top (0,1,1): offsets (0,0), (f,0), (0,f)
// on the ground at rotation 0, z 0, 0 and f.
grass_mesh_t triangle(float blade_height = 1.0f) {
  // Mesh y is the height and mesh z lies along the ground. A vertex's height divided by
  // blade_height gives its hk, so the top has hk 1 at the default and 1.25 at 0.8.
  grass_mesh_t m;
  m.positions = {0, 0, 0, 1, 0, 0, 0, 1, 1};
  m.texcoords = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  m.indices = {0, 1, 2};
  m.blade_height = blade_height;
  return m;
}

// Four vertices, one raised: the mean z of its vertices (f / 4) differs
// from the mean over its six indices (f / 3).
grass_mesh_t quad() {
  // Vertex 3 is the raised one. Vertices 0 and 2 are used by both triangles, so four vertices go
  // with six indices, which tells vertex counts from index counts in the batches.
  grass_mesh_t m;
  m.positions = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1};
  m.texcoords = {0, 0, 1, 0, 1, 1, 0, 1};
  m.indices = {0, 1, 2, 0, 2, 3};
  m.blade_height = 1.0f;
  return m;
}

// A map of width x height tiles whose grass has `textures` textures and
// variant 0 = the triangle with texture 0 at sizes 1..1 metres.
scene_t grass_scene(int width = 16, int height = 16, float scale = 0.5f, std::size_t textures = 1) {
  // A variant lists mesh, texture, smallest and largest size. The size in metres over the scale
  // gives the factor from mesh to map units, so 1 metre at scale 0.5 makes f = 2.
  scene_t scene;
  scene.scale = scale;
  scene.grid_width = width;
  scene.grid_height = height;
  map3d::grass_t& g = scene.grass;
  g.present = true;
  g.texture_files.assign(textures, std::vector<std::uint8_t>{1, 2, 3});
  g.meshes = {triangle()};
  g.variants = {{0, 0, 1.0f, 1.0f}};
  return scene;
}

// Positions and bytes are parallel arrays, two floats and six bytes for one item, so both must
// grow together.
void add_item(scene_t& scene, float x, float y, const ItemBytes& bytes) {
  scene.grass.item_positions.insert(scene.grass.item_positions.end(), {x, y});
  scene.grass.item_bytes.insert(scene.grass.item_bytes.end(), bytes.begin(), bytes.end());
}

TEST(GrassBatches, ItemsLandInTheirBlockOrTheNearestBorderBlock) {
  struct Case {
    const char* name;
    float x, y;
    std::uint8_t variant;
    bool drawn;
    int bx, by;
  };
  // NaN compares false with everything, so it has no natural block; the case below fixes block (0,
  // 0) for it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 16 x 16 tiles: 2 x 2 blocks; block 1 starts at x = 240.
  const Case cases[] = {
      {"inside the first block", 100.0f, 100.0f, 0, true, 0, 0},
      {"on the first block's left edge", -16.0f, -16.0f, 0, true, 0, 0},
      {"left of -16 and above the map", -400.0f, -17.0f, 0, true, 0, 0},
      {"just before the second block", 239.9f, 10.0f, 0, true, 0, 0},
      {"on the second block's edge", 240.0f, 240.0f, 0, true, 1, 1},
      {"beyond the last block", 9000.0f, 1e30f, 0, true, 1, 1},
      {"a position that is not a number", nan, 10.0f, 0, true, 0, 0},
      {"variant byte past the variants", 100.0f, 100.0f, 1, false, 0, 0},
      {"variant byte 255", 100.0f, 100.0f, 255, false, 0, 0},
  };
  // Blocks are 256 units wide and start at -16. For x = 240, (240 + 16) / 256 = 1 gives block 1,
  // while 239.9 stays in block 0. At 9000 the sum gives 35, which is held to the last block, 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = grass_scene();
    add_item(scene, c.x, c.y, {c.variant, 0, 0, 1, 2, 3});
    EXPECT_TRUE(map3d::build_grass_batches(scene));
    const map3d::grass_t& g = scene.grass;
    // The batch exists even when its item was skipped, as there is one for each texture; it is
    // present that turns false.
    ASSERT_EQ(g.batches.size(), 1u);
    EXPECT_EQ(g.present, c.drawn);
    if (!c.drawn) {
      EXPECT_TRUE(g.batches[0].vertices.empty());
      EXPECT_TRUE(g.batches[0].indices.empty());
      EXPECT_TRUE(g.batches[0].chunks.empty());
      continue;
    }
    ASSERT_EQ(g.batches[0].chunks.size(), 1u);
    const grass_chunk_t& chunk = g.batches[0].chunks[0];
    // A block's centre is its start plus half its width: -16 + 128 = 112 for the first and 368 for
    // the second. It does not depend on where the item stands.
    EXPECT_EQ(chunk.centre_x, 256.0f * static_cast<float>(c.bx) + 112.0f);
    EXPECT_EQ(chunk.centre_y, 256.0f * static_cast<float>(c.by) + 112.0f);
    EXPECT_EQ(chunk.index_count, 3);
    EXPECT_EQ(g.batches[0].vertices.size(), 3u);
  }
}

TEST(GrassBatches, NothingIsBuiltWithoutGrassScaleOrGrid) {
  struct Case {
    const char* name;
    bool present;
    float scale;
    int width, height;
  };
  // The scale is a divisor when sizes become map units, so 0 and NaN have to stop the build, and a
  // grid without tiles has no blocks.
  const Case cases[] = {
      {"grass not present", false, 0.5f, 16, 16},
      {"scale 0", true, 0.0f, 16, 16},
      {"scale not a number", true, std::numeric_limits<float>::quiet_NaN(), 16, 16},
      {"no columns", true, 0.5f, 0, 16},
      {"no rows", true, 0.5f, 16, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = grass_scene(c.width, c.height, c.scale);
    scene.grass.present = c.present;
    add_item(scene, 10.0f, 10.0f, {0, 0, 0, 1, 2, 3});
    // True here means the budget was not exceeded, not that something was built. The present flag,
    // items and meshes stay as they were.
    EXPECT_TRUE(map3d::build_grass_batches(scene));
    EXPECT_EQ(scene.grass.present, c.present);
    EXPECT_TRUE(scene.grass.batches.empty());
    EXPECT_EQ(scene.grass.item_bytes.size(), 6u);
    EXPECT_EQ(scene.grass.meshes.size(), 1u);
  }
}

TEST(GrassBatches, EveryTextureGetsABatchAndSkippedItemsLeaveNoGrass) {
  scene_t scene = grass_scene(16, 16, 0.5f, 3);
  // The one variant draws with texture 1 of three, so batches 0 and 2 must exist but stay empty.
  // Variant byte 7 has no entry, and its item is skipped.
  scene.grass.variants = {{0, 1, 1.0f, 1.0f}};
  add_item(scene, 10.0f, 10.0f, {0, 0, 0, 1, 2, 3});
  add_item(scene, 10.0f, 10.0f, {7, 0, 0, 1, 2, 3});
  ASSERT_TRUE(map3d::build_grass_batches(scene));
  const map3d::grass_t& g = scene.grass;
  EXPECT_TRUE(g.present);
  ASSERT_EQ(g.batches.size(), 3u);
  for (std::size_t t : {0u, 2u}) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(g.batches[t].vertices.empty());
    EXPECT_TRUE(g.batches[t].indices.empty());
    EXPECT_TRUE(g.batches[t].chunks.empty());
  }
  EXPECT_EQ(g.batches[1].vertices.size(), 3u);
  EXPECT_EQ(g.batches[1].chunks.size(), 1u);

  // Every item skipped, or none at all: batches but no grass to draw.
  for (const bool any_items : {true, false}) {
    SCOPED_TRACE(any_items ? "all items skipped" : "no items");
    scene_t skipped = grass_scene(16, 16, 0.5f, 2);
    if (any_items) {
      add_item(skipped, 10.0f, 10.0f, {1, 0, 0, 1, 2, 3});
      add_item(skipped, 300.0f, 10.0f, {200, 0, 0, 1, 2, 3});
    }
    ASSERT_TRUE(map3d::build_grass_batches(skipped));
    EXPECT_FALSE(skipped.grass.present);
    ASSERT_EQ(skipped.grass.batches.size(), 2u);
    for (const grass_batch_t& b : skipped.grass.batches) {
      EXPECT_TRUE(b.vertices.empty());
      EXPECT_TRUE(b.chunks.empty());
    }
    // Capacity, not size, shows that the memory was given back, even when no item was drawn.
    EXPECT_EQ(skipped.grass.item_bytes.capacity(), 0u);
  }
}

// A relief tile under the item so its base height is not zero.
scene_t relief_grass_scene() {
  scene_t scene = grass_scene(4, 4, 0.5f);
  map3d::ground_t& ground = scene.ground;
  ground.relief_subdiv = 1;
  // One tile at column 1, row 1. With a subdivision of 1 it has 2 x 2 points of three weights,
  // hence twelve bytes.
  ground.relief_tiles = {1, 1};
  ground.relief_weights = {0, 0, 0, 255, 40, 0, 128, 0, 90, 60, 255, 255};
  // The ground has to be ready before the grass is built, since a blade's base height is read from
  // it.
  map3d::build_ground_mesh(scene);
  return scene;
}

TEST(GrassBatches, VerticesFollowRotationSizeAndGroundHeight) {
  struct Case {
    const char* name;
    std::uint8_t rotation;
    std::uint8_t size;
    float factor;  // size in metres / scale
    // Where mesh x and mesh z point on the map.
    std::array<float, 2> mesh_x, mesh_z;
  };
  // Sizes 2..4 metres at scale 0.5.
  const Case cases[] = {
      {"rotation 0 at the minimum size", 0, 0, 4.0f, {1, 0}, {0, 1}},
      {"a quarter turn maps mesh x to -y, at the maximum size", 64, 255, 8.0f, {0, -1}, {1, 0}},
      {"a half turn", 128, 51, 4.8f, {-1, 0}, {0, -1}},
      {"three quarters", 192, 255, 8.0f, {0, 1}, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = relief_grass_scene();
    scene.grass.meshes = {triangle(0.8f)};
    scene.grass.variants = {{0, 0, 2.0f, 4.0f}};
    const float x = 40.0f;
    const float y = 30.0f;
    add_item(scene, x, y, {0, c.rotation, c.size, 10, 20, 30});
    // The height read takes metres, so map coordinates are multiplied by the scale first.
    const float ground = map3d::heightfield_height(scene, 0.5f * x, 0.5f * y);
    ASSERT_GT(ground, 0.1f);
    // The base is sunk 0.02 metres below the ground, then the result is divided by the scale to
    // get map units.
    const float z0 = (ground - 0.02f) / 0.5f;
    ASSERT_TRUE(map3d::build_grass_batches(scene));
    const std::vector<grass_vertex_t>& v = scene.grass.batches.at(0).vertices;
    ASSERT_EQ(v.size(), 3u);
    const float f = c.factor;
    // Rounding in the rotated offsets grows with the blade's size, so the tolerance grows with it.
    const float tolerance = 1e-4f * f;
    // Vertex 1 is mesh x = 1, vertex 2 mesh y = 1 and z = 1.
    const std::array<float, 3> want_x = {x, x + c.mesh_x[0] * f, x + c.mesh_z[0] * f};
    const std::array<float, 3> want_y = {y, y + c.mesh_x[1] * f, y + c.mesh_z[1] * f};
    const std::array<float, 3> want_z = {z0, z0, z0 + f};
    // The height fraction comes from the mesh alone, so it is 1 / 0.8 = 1.25 for the top at any
    // item size.
    const std::array<float, 3> want_hk = {0.0f, 0.0f, 1.0f / 0.8f};
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(v[k].x, want_x[k], tolerance);
      EXPECT_NEAR(v[k].y, want_y[k], tolerance);
      EXPECT_NEAR(v[k].z, want_z[k], tolerance);
      // The vertices of an item all repeat its own position, neither rotated nor scaled, so these
      // compare exactly.
      EXPECT_EQ(v[k].base_x, x);
      EXPECT_EQ(v[k].base_y, y);
      EXPECT_FLOAT_EQ(v[k].base_z, z0);
      EXPECT_EQ(v[k].u, triangle().texcoords[k * 2]);
      EXPECT_EQ(v[k].v, triangle().texcoords[k * 2 + 1]);
      EXPECT_FLOAT_EQ(v[k].hk, want_hk[k]);
      // This is the blade height in map units: 0.8 * 4 = 3.2 at the smallest size here and 6.4 at
      // the largest.
      EXPECT_FLOAT_EQ(v[k].wh, 0.8f * f);
      EXPECT_EQ(v[k].colour, (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
    }
  }
}

// Hundreds of items over a relief, across blocks, textures and the map's
// edge, some skipped: each blade's base is the one-point read's height under
// it, bit for bit, whatever chunk of the batch read it came in.
TEST(GrassBatches, EveryBaseIsTheReliefUnderItsItemAcrossManyItems) {
  scene_t scene = grass_scene(12, 12, 0.5f, 2);
  map3d::ground_t& ground = scene.ground;
  ground.relief_subdiv = 2;
  for (std::uint16_t ty = 0; ty < 12; ++ty) {
    for (std::uint16_t tx = 0; tx < 12; ++tx) {
      // Tiles left out of the list have no relief, so some items stand over holes and others at
      // their edges.
      if ((tx + ty) % 7 == 3) continue;  // holes
      ground.relief_tiles.insert(ground.relief_tiles.end(), {tx, ty});
      // A subdivision of 2 gives 3 x 3 points to a tile, three weights each. The casts to byte
      // wrap, which makes neighbouring heights uneven.
      for (int k = 0; k < 9; ++k) {
        const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
        ground.relief_weights.insert(ground.relief_weights.end(),
                                     {byte(tx * 19 + k * 7), byte(ty * 23 + k), byte(tx * ty + k * 29)});
      }
    }
  }
  ground.relief_gain = {1.3f, 0.71f, 0.29f};
  map3d::build_ground_mesh(scene);
  scene.grass.variants = {{0, 0, 1.0f, 1.0f}, {0, 1, 1.0f, 1.0f}};
  // The seed is fixed and unsigned arithmetic wraps by definition, so each run places the same
  // items.
  std::uint32_t seed = 7;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and give 0 up to but not including 1, so positions run
    // from -40 to 400. The map is 12 * 32 = 384 units wide, so some items fall beyond its edges.
    const float x = static_cast<float>(seed >> 8) / 16777216.0f * 440.0f - 40.0f;
    seed = seed * 1664525u + 1013904223u;
    const float y = static_cast<float>(seed >> 8) / 16777216.0f * 440.0f - 40.0f;
    // One item in five names variant 9, past the two variants, and is skipped; the others take
    // variants 0 and 1, which differ in texture. Of 1000 items 800 remain, with three vertices
    // each.
    add_item(scene, x, y, {static_cast<std::uint8_t>(i % 5 == 4 ? 9 : i % 2), 0, 0, 1, 2, 3});
  }
  ASSERT_TRUE(map3d::build_grass_batches(scene));
  std::size_t bases = 0;
  int differ = 0;
  for (const grass_batch_t& batch : scene.grass.batches) {
    for (const grass_vertex_t& v : batch.vertices) {
      // The steps must match the builder's in the same order, because the comparison is exact and
      // another order could round differently.
      const float want = (map3d::heightfield_height(scene, 0.5f * v.base_x, 0.5f * v.base_y) - 0.02f) / 0.5f;
      // The counter moves on a mismatch alone, so the first five are printed while the total goes
      // on counting.
      if (v.base_z != want && differ++ < 5) {
        ADD_FAILURE() << "at (" << v.base_x << ", " << v.base_y << "): " << v.base_z << " vs " << want;
      }
      ++bases;
    }
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(bases, 800u * 3u);
}

TEST(GrassBatches, BladeHeightThatIsNotPositiveGivesNoHeightFraction) {
  // The fraction is 0 when there is no positive height to divide by, and 1 / 2 = 0.5 for a blade
  // of 2. The smallest and largest size are both 1 metre, so the size byte 255 changes nothing and
  // f stays 2.
  for (const float blade : {0.0f, -1.0f, 2.0f}) {
    SCOPED_TRACE(blade);
    scene_t scene = grass_scene();
    scene.grass.meshes = {triangle(blade)};
    add_item(scene, 10.0f, 10.0f, {0, 0, 255, 1, 2, 3});
    ASSERT_TRUE(map3d::build_grass_batches(scene));
    const std::vector<grass_vertex_t>& v = scene.grass.batches.at(0).vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].hk, blade > 0.0f ? 0.5f : 0.0f);
    // Unlike the fraction, wh is not held at 0: a blade height of -1 gives -2.
    for (const grass_vertex_t& vertex : v) EXPECT_EQ(vertex.wh, blade * 2.0f);
  }
}

TEST(GrassBatches, TwoTexturesWalkBlocksByRowThenColumnThenItemOrder) {
  // 32 x 32 tiles: 4 x 4 blocks. Scale 0.5 and sizes of 1 metre: f = 2.
  scene_t scene = grass_scene(32, 32, 0.5f, 2);
  map3d::grass_t& g = scene.grass;
  g.meshes = {triangle(), quad()};
  // Variants 0 and 2 share the triangle but differ in texture, so a batch is chosen by texture and
  // not by mesh.
  g.variants = {{0, 0, 1.0f, 1.0f}, {1, 1, 1.0f, 1.0f}, {0, 1, 1.0f, 1.0f}};
  // The red byte names the item.
  add_item(scene, 300.0f, 300.0f, {1, 0, 0, 0, 0, 0});  // texture 1, block (1, 1)
  add_item(scene, 600.0f, 10.0f, {0, 0, 0, 1, 0, 0});   // texture 0, block (2, 0)
  add_item(scene, 600.0f, 100.0f, {2, 0, 0, 2, 0, 0});  // texture 1, block (2, 0): a row before (1, 1)
  add_item(scene, -30.0f, -30.0f, {0, 0, 0, 3, 0, 0});  // texture 0, block (0, 0)
  add_item(scene, 310.0f, 290.0f, {1, 0, 0, 4, 0, 0});  // texture 1, block (1, 1)
  add_item(scene, 610.0f, 20.0f, {0, 0, 0, 5, 0, 0});   // texture 0, block (2, 0)
  ASSERT_TRUE(map3d::build_grass_batches(scene));
  ASSERT_EQ(g.batches.size(), 2u);
  EXPECT_TRUE(g.present);

  const auto item_order = [](const grass_batch_t& b) {
    std::vector<int> order;
    for (const grass_vertex_t& v : b.vertices) order.push_back(v.colour[0]);
    return order;
  };
  // An item's red byte appears once per vertex, three times for a triangle and four for a quad.
  // Item 3 was added fourth but comes first, as its block does; items 1 and 5 share a block and
  // keep the order they were added in.
  EXPECT_EQ(item_order(g.batches[0]), (std::vector<int>{3, 3, 3, 1, 1, 1, 5, 5, 5}));
  EXPECT_EQ(item_order(g.batches[1]), (std::vector<int>{2, 2, 2, 0, 0, 0, 0, 4, 4, 4, 4}));
  EXPECT_EQ(g.batches[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Indices count from the start of the batch, so an item's are shifted by the vertices before it.
  // The first quad follows three triangle vertices, and its 0, 1, 2, 0, 2, 3 becomes 3, 4, 5, 3,
  // 5, 6.
  EXPECT_EQ(g.batches[1].indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6, 7, 8, 9, 7, 9, 10}));

  struct Want {
    std::uint64_t first_index_byte;
    std::int32_t index_count;
    float centre_x, centre_y, centre_z;
    float min_x, min_y, max_x, max_y;
  };
  // Without relief the ground height is 0, so the bases lie just under it, at -0.04 map units.
  const float z0 = -0.02f / 0.5f;
  // The triangle's z: 0, 0, 2; the quad's: 0, 0, 0, 2.
  const std::vector<std::vector<Want>> want = {
      {{0, 3, 112, 112, 2.0f / 3.0f + z0, -30, -30, -28, -28},
       {12, 6, 624, 112, 2.0f / 3.0f + z0, 600, 10, 612, 22}},
      {{0, 3, 624, 112, 2.0f / 3.0f + z0, 600, 100, 602, 102},
       {12, 12, 368, 368, 0.5f + z0, 300, 290, 312, 302}},
  };
  for (std::size_t t = 0; t < 2; ++t) {
    ASSERT_EQ(g.batches[t].chunks.size(), want[t].size());
    for (std::size_t k = 0; k < want[t].size(); ++k) {
      SCOPED_TRACE("texture " + std::to_string(t) + " record " + std::to_string(k));
      const grass_chunk_t& c = g.batches[t].chunks[k];
      const Want& w = want[t][k];
      EXPECT_EQ(c.first_index_byte, w.first_index_byte);
      EXPECT_EQ(c.index_count, w.index_count);
      EXPECT_EQ(c.centre_x, w.centre_x);
      EXPECT_EQ(c.centre_y, w.centre_y);
      EXPECT_NEAR(c.centre_z, w.centre_z, 1e-5f);
      EXPECT_FLOAT_EQ(c.radius, 196.0f);
      EXPECT_FLOAT_EQ(c.min_x, w.min_x);
      EXPECT_FLOAT_EQ(c.min_y, w.min_y);
      EXPECT_FLOAT_EQ(c.max_x, w.max_x);
      EXPECT_FLOAT_EQ(c.max_y, w.max_y);
    }
  }

  // Only the batches are kept.
  EXPECT_EQ(g.item_positions.capacity(), 0u);
  EXPECT_EQ(g.item_bytes.capacity(), 0u);
  EXPECT_EQ(g.meshes.capacity(), 0u);
  // The variants and texture files outlive a successful build; the items and meshes do not.
  EXPECT_EQ(g.variants.size(), 3u);
  EXPECT_EQ(g.texture_files.size(), 2u);
}

// 65,536 vertices of 44 bytes (and 3 indices) repeated 400 times is about
// 1.15 GB, past the 1 GiB budget, from a file of about 1.3 MB.
constexpr std::uint32_t kBigMeshVertices = 65536;
constexpr std::size_t kBigMeshItems = 400;
// Fails the compile if a smaller vertex or a larger budget would let this mesh fit, since the
// tests below would then no longer go past the limit.
static_assert(kBigMeshItems * (kBigMeshVertices * sizeof(grass_vertex_t) + 3 * 4) > map3d::kMaxExpandedBytes);

TEST(GrassBatches, ExpansionPastTheBudgetDropsTheGrassBeforeAnyAllocation) {
  scene_t scene = grass_scene();
  grass_mesh_t& mesh = scene.grass.meshes[0];
  // The three indices from the default triangle stay, so the expanded size comes almost wholly
  // from unused vertices. A budget that counted indices alone would miss it.
  mesh.positions.assign(std::size_t{kBigMeshVertices} * 3, 0.0f);
  mesh.texcoords.assign(std::size_t{kBigMeshVertices} * 2, 0.0f);
  // Items run out to x = 3990, far past the map, but border blocks take them in, so all 400 count
  // towards the total.
  for (std::size_t i = 0; i < kBigMeshItems; ++i) add_item(scene, 10.0f * static_cast<float>(i), 10.0f, {0, 0, 0, 1, 2, 3});
  {
    // The scope opens after the large mesh is made, so just the build's own requests are measured.
    // The size has to be worked out before any batch is reserved.
    qm::test::PeakAllocation peak;
    EXPECT_FALSE(map3d::build_grass_batches(scene));
    EXPECT_LT(peak.bytes(), qm::test::kSmallAllocation);
  }
  const map3d::grass_t& g = scene.grass;
  EXPECT_FALSE(g.present);
  EXPECT_TRUE(g.batches.empty());
  EXPECT_TRUE(g.meshes.empty());
  EXPECT_TRUE(g.item_bytes.empty());
  // On this path the texture files go too, unlike after a successful build.
  EXPECT_TRUE(g.texture_files.empty());
}

// Maps are written to and read from a temporary directory. The member order matters: cwd_ is made
// from dir_ and so must come after it, and it is destroyed first, before the directory it refers
// to.
class GrassMapFile : public ::testing::Test {
 protected:
  std::filesystem::path path() const { return dir_.path() / "mapdata" / "meadow.m3d"; }
  void put(const qm::test::M3dFile& file) { qm::test::write_m3d(path(), file); }
  // The name is given as "Meadow" while the file on disk is meadow.m3d, so the reader has to lower
  // the case to find it where file names are case-sensitive.
  bool read(scene_t& scene, std::string& error) { return map3d::read_map_file(scene, "Meadow", error, false); }

  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

// Writes a 16 x 16 map with one relief tile at (1, 1) and a row of items from x = 40, one unit
// apart. Size byte 255 picks the largest size, 1 metre.
qm::test::M3dFile meadow(const qm::test::M3dGrassMesh& mesh, std::size_t items) {
  qm::test::M3dFile f;
  f.width = 16;
  f.height = 16;
  f.relief_subdiv = 1;
  f.relief_tiles = {{1, 1}};
  // Four points of three weights for the single tile. They are equal and not zero, so the ground
  // under the first item is raised.
  f.relief_weights.assign(4 * 3, 200);
  qm::test::M3dGrass grass;
  grass.textures = {qm::test::tga_image(1, 1, std::array<std::uint8_t, 4>{0, 200, 0, 255})};
  grass.meshes = {mesh};
  grass.variants = {{0, 0, 0.5f, 1.0f}};
  for (std::size_t i = 0; i < items; ++i) {
    grass.item_positions.insert(grass.item_positions.end(), {40.0f + static_cast<float>(i), 40.0f});
    grass.item_bytes.insert(grass.item_bytes.end(), {0, 0, 255, 9, 8, 7});
  }
  f.chunks = {grass};
  return f;
}

// The log is matched against this text, with the map's name in lower case, so a change of wording
// in the reader has to be made here too.
constexpr const char* kBudgetLine = "[map3d] meadow: grass needs more than 1024 MB; grass left out";

TEST_F(GrassMapFile, ReadMapCarriesItsGrassBatchesOnTheGround) {
  put(meadow({{0, 0, 0, 1, 0, 0, 0, 1, 1}, {0, 0, 1, 0, 0, 1}, {0, 1, 2}, 0.5f}, 2));
  qm::test::LogCapture log;
  scene_t scene;
  std::string error;
  ASSERT_TRUE(read(scene, error)) << error;
  const map3d::grass_t& g = scene.grass;
  EXPECT_TRUE(g.present);
  ASSERT_EQ(g.batches.size(), 1u);
  ASSERT_EQ(g.batches[0].vertices.size(), 6u);
  ASSERT_EQ(g.batches[0].chunks.size(), 1u);
  // The items at x = 40 and 41 share texture and block, so their six indices are drawn as one
  // record.
  EXPECT_EQ(g.batches[0].chunks[0].index_count, 6);
  EXPECT_TRUE(g.meshes.empty());
  EXPECT_TRUE(g.item_positions.empty());
  // The relief is built before the grass, so the blades stand on it.
  const float ground = map3d::heightfield_height(scene, scene.scale * 40.0f, scene.scale * 40.0f);
  ASSERT_GT(ground, 0.1f);
  // The scale comes from the map that was read, so this ties the base height to the file's own
  // scale and not to the 0.5 used by the scenes made above.
  EXPECT_FLOAT_EQ(g.batches[0].vertices[0].base_z, (ground - 0.02f) / scene.scale);
  EXPECT_EQ(log.count(kBudgetLine), 0u);
}

TEST_F(GrassMapFile, GrassPastTheBudgetIsLeftOutAndLoggedWhileTheMapLoads) {
  qm::test::M3dGrassMesh mesh;
  mesh.positions.assign(std::size_t{kBigMeshVertices} * 3, 0.0f);
  mesh.texcoords.assign(std::size_t{kBigMeshVertices} * 2, 0.0f);
  mesh.indices = {0, 1, 2};
  put(meadow(mesh, kBigMeshItems));
  const std::uintmax_t file_bytes = std::filesystem::file_size(path());
  // Shows that the file is small, so the size that breaks the budget comes from repeating the mesh
  // 400 times and not from the data stored.
  ASSERT_LT(file_bytes, 4u << 20);
  qm::test::LogCapture log;
  scene_t scene;
  std::string error;
  std::size_t peak_bytes = 0;
  {
    qm::test::PeakAllocation peak;
    ASSERT_TRUE(read(scene, error)) << error;
    // The peak is copied before the scope closes, so the comparison below does not rest on what
    // runs afterwards.
    peak_bytes = peak.bytes();
  }
  // Nothing larger than the file itself was asked for.
  EXPECT_LE(peak_bytes, file_bytes);
  // Leaving out the grass is not a load error: the read returns true with an empty message, the
  // ground is built, and the log line is the one sign of it.
  EXPECT_EQ(error, "");
  EXPECT_FALSE(scene.grass.present);
  EXPECT_TRUE(scene.grass.batches.empty());
  EXPECT_TRUE(scene.grass.meshes.empty());
  EXPECT_FALSE(scene.ground.ground_mesh.vertices.empty());
  EXPECT_EQ(log.count(kBudgetLine), 1u);
}

}  // namespace
