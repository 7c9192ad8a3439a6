// The relief ground mesh, the heights read straight from its samples and the
// floor polygon index: shared edges, block ranges, the abyss transform, the
// two lattice tables, and the reader's timing text once the ground is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/ground_mesh.h"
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

using map3d::ground_chunk;
using map3d::ground_vertex;
using map3d::scene_t;

using Tile = std::pair<int, int>;
// Channel bytes c0, c1, c2 and the mountain byte of lattice point (gx, gy).
struct SampleBytes {
  // The zero defaults matter: `flat` returns an empty record, and zero bytes blend to height 0
  // whatever the gains are.
  std::uint8_t c0 = 0, c1 = 0, c2 = 0, mt = 0;
};
using SampleAt = SampleBytes (*)(int gx, int gy);

SampleBytes flat(int, int) { return {}; }
// Agrees on shared edges, so every tile's own copy of an edge is the same.
SampleBytes rolling(int gx, int gy) {
  // Each value depends on the lattice point alone, which is what makes two tiles agree on a shared
  // edge. The moduli (251, 97, 23 and 200) all stay under 256, so the casts to a byte drop
  // nothing. Point (4, 0) gives c0 = 148, c1 = 20, c2 = 0 and mountain byte 4.
  return {static_cast<std::uint8_t>((gx * 37 + gy * 11) % 251), static_cast<std::uint8_t>((gx * 5 + gy * 3) % 97),
          static_cast<std::uint8_t>((gx * gy) % 23), static_cast<std::uint8_t>((gx + 2 * gy) % 200)};
}

// Fills in the inputs of the ground build and builds nothing: a test changes gains, scale or abyss
// first and then calls build_ground_mesh itself. The relief gains keep the defaults of ground_t
// unless the test sets them.
scene_t relief_scene(int width, int height, int a, const std::vector<Tile>& tiles, SampleAt at = flat,
                     bool mountain = false, float scale = map3d::kDefaultScale) {
  scene_t scene;
  scene.scale = scale;
  scene.grid_width = width;
  scene.grid_height = height;
  map3d::ground_t& g = scene.ground;
  g.relief_subdiv = a;
  if (mountain) g.mountain_gain = 3.0f;
  for (const auto& [tx, ty] : tiles) {
    g.relief_tiles.push_back(static_cast<std::uint16_t>(tx));
    g.relief_tiles.push_back(static_cast<std::uint16_t>(ty));
    // Both loops include `a`, so a tile stores its near and far edges itself: (a + 1) squared
    // samples, rows outermost. With a = 2 that is 9 samples and 27 weight bytes per tile.
    // plain_height computes its sample numbers from this same layout, so the two must change
    // together.
    for (int m = 0; m <= a; ++m) {
      for (int i = 0; i <= a; ++i) {
        // Neighbours meet at the same lattice point: with a = 2, tile (0, 0) at i = 2 and tile (1,
        // 0) at i = 0 both ask for gx = 2.
        const SampleBytes b = at(tx * a + i, ty * a + m);
        g.relief_weights.insert(g.relief_weights.end(), {b.c0, b.c1, b.c2});
        // Without mountains the array stays empty, which the height read takes as no mountain part
        // to add.
        if (mountain) g.mountain_heights.push_back(b.mt);
      }
    }
  }
  return scene;
}

TEST(GroundMesh, SharedEdgesBlocksAndIndexRanges) {
  struct Case {
    const char* name;
    int a;
    std::vector<Tile> tiles;
    std::size_t vertices;
    std::vector<std::int32_t> chunk_counts;
  };
  // A tile has a * a squares of 6 indices. Two tiles at a = 2 give 2 * 4 * 6 = 48 indices, and
  // their lattice is 5 x 3 = 15 points because the middle column is shared. Blocks are 8 tiles
  // wide, so tiles 7 and 8 get separate index ranges yet still share vertices: 3 x 2 = 6, not 8.
  const Case cases[] = {
      {"one tile", 1, {{0, 0}}, 4, {6}},
      {"two tiles side by side share three samples", 2, {{0, 0}, {1, 0}}, 15, {48}},
      {"tiles 7 and 8 fall into two blocks", 1, {{7, 0}, {8, 0}}, 6, {6, 6}},
      {"block order does not follow list order", 1, {{8, 0}, {7, 0}}, 6, {6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = relief_scene(16, 16, c.a, c.tiles);
    map3d::build_ground_mesh(scene);
    const map3d::ground_t& g = scene.ground;
    EXPECT_EQ(g.ground_mesh.vertices.size(), c.vertices);
    ASSERT_EQ(g.ground_chunks.size(), c.chunk_counts.size());
    // The running offset checks that the blocks' index ranges follow one another from byte 0 with
    // no gap or overlap, at 4 bytes an index. After the loop it must equal the size of the whole
    // index array.
    std::uint64_t offset = 0;
    for (std::size_t k = 0; k < g.ground_chunks.size(); ++k) {
      EXPECT_EQ(g.ground_chunks[k].first_index_byte, offset);
      EXPECT_EQ(g.ground_chunks[k].index_count, c.chunk_counts[k]);
      EXPECT_FALSE(g.ground_chunks[k].covered);
      offset += 4u * static_cast<std::uint64_t>(c.chunk_counts[k]);
    }
    EXPECT_EQ(g.ground_mesh.indices.size() * 4, offset);
    for (std::uint32_t index : g.ground_mesh.indices) EXPECT_LT(index, g.ground_mesh.vertices.size());
    // Flat ground: every normal points up, every weight is 0.
    for (const ground_vertex& v : g.ground_mesh.vertices) {
      EXPECT_NEAR(v.nz, 1.0f, 1e-6f);
      EXPECT_EQ(v.z, 0.0f);
      EXPECT_EQ(v.wall, 0.0f);
    }
    // relief_scene adds no splat mesh, so there is nothing to test the blocks against and the
    // cover result must stay invalid.
    EXPECT_FALSE(g.ground_cover_valid);
  }
  // Block (0, 0) holds tile 7, block (1, 0) tile 8: their centres.
  scene_t scene = relief_scene(16, 16, 1, {{8, 0}, {7, 0}});
  map3d::build_ground_mesh(scene);
  ASSERT_EQ(scene.ground.ground_chunks.size(), 2u);
  // Tile t is centred on pixel 32 * t and reaches 16 px to each side, so tile 7 has its centre at
  // 224 and tile 8 at 256. Tile 8 was listed first, yet its block comes second.
  EXPECT_FLOAT_EQ(scene.ground.ground_chunks[0].centre_x, 7 * 32.0f);
  EXPECT_FLOAT_EQ(scene.ground.ground_chunks[1].centre_x, 8 * 32.0f);
  // On flat ground the radius is half the diagonal of the 32 x 32 px tile, about 22.6 px.
  EXPECT_FLOAT_EQ(scene.ground.ground_chunks[0].radius, 0.5f * std::sqrt(2.0f * 32 * 32));
}

TEST(GroundMesh, OneTilesCornersTrianglesAndSlopedNormal) {
  // Channel 0 at full gain 4 metres on the right edge: a slope along x.
  scene_t scene = relief_scene(4, 4, 1, {{1, 2}}, [](int gx, int) {
    return SampleBytes{static_cast<std::uint8_t>(gx == 2 ? 255 : 0), 0, 0, 0};
  });
  // At 0.125 m a pixel the 32 px tile is 4 m wide, which makes the 4 m rise a slope of exactly 1.
  // Scale and gains have to be set before the build, which turns the samples into vertex heights
  // with them.
  scene.scale = 0.125f;
  scene.ground.relief_gain = {4.0f, 0.0f, 0.0f};
  map3d::build_ground_mesh(scene);
  const std::vector<ground_vertex>& v = scene.ground.ground_mesh.vertices;
  ASSERT_EQ(v.size(), 4u);
  // Rows first: (gx, gy) = (1, 2), (2, 2), (1, 3), (2, 3).
  const float expect_xy[4][2] = {{16, 48}, {48, 48}, {16, 80}, {48, 80}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(v[k].x, expect_xy[k][0]);
    EXPECT_FLOAT_EQ(v[k].y, expect_xy[k][1]);
  }
  // Vertex heights are in pixels, like x and y: 4 m / 0.125 = 32 px. The block's `top` further
  // down is in pixels too.
  EXPECT_FLOAT_EQ(v[1].z, 4.0f / 0.125f);
  EXPECT_FLOAT_EQ(v[0].z, 0.0f);
  // The square is split along the diagonal from vertex 1 to vertex 2, and both triangles wind the
  // same way. Swapping two indices would turn a triangle over.
  EXPECT_EQ(scene.ground.ground_mesh.indices, (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3}));
  // Rising 4 m over 4 m of x: the normal leans back against +x.
  for (const ground_vertex& p : v) {
    EXPECT_NEAR(p.nx, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(p.ny, 0.0f, 1e-6f);
    EXPECT_NEAR(p.nz, std::sqrt(0.5f), 1e-6f);
  }
  // The index key is tx + ty * grid_width, here 1 + 2 * 4 = 9, and the value is the tile's
  // position in relief_tiles.
  EXPECT_EQ(scene.ground.ground_tile_index.at(1 + 2 * 4), 0u);
  EXPECT_FLOAT_EQ(scene.ground.ground_chunks[0].top, 32.0f);
}

TEST(GroundMesh, AbyssLowersEverythingAndStretchesOnlyWhatStaysAbove) {
  // Channel 0 with gain 14 gives 14 m at byte 255; c0 = 73 gives 4 m.
  scene_t scene = relief_scene(2, 2, 1, {{0, 0}}, [](int gx, int) {
    return SampleBytes{static_cast<std::uint8_t>(gx == 0 ? 255 : 73), 0, 0, 0};
  });
  scene.scale = 0.5f;
  // With the other two gains at 0, channel 0 alone sets the height, so the abyss sums can be
  // followed by hand.
  scene.ground.relief_gain = {14.0f, 0.0f, 0.0f};
  scene.ground.abyss_on = true;
  scene.ground.abyss_level = 10.0f;
  scene.ground.abyss_scale = 2.0f;
  map3d::build_ground_mesh(scene);
  const std::vector<ground_vertex>& v = scene.ground.ground_mesh.vertices;
  ASSERT_EQ(v.size(), 4u);
  const float four = 73.0f / 255.0f * 14.0f;
  // 14 m lowered by 10 leaves 4 m above zero, which the scale of 2 stretches to 8 m. The other
  // edge, 4.008 m, drops to about -5.99 m and is not stretched; doubling it too would give about
  // -12.
  EXPECT_FLOAT_EQ(v[0].z * scene.scale, 8.0f);
  EXPECT_FLOAT_EQ(v[1].z * scene.scale, four - 10.0f);
  EXPECT_NEAR(v[1].z * scene.scale, -6.0f, 0.01f);
  // The query takes metres, so pixel -16, the near corner of tile (0, 0), is passed as -8. It has
  // to apply the same abyss transform as the mesh to arrive at 8 m.
  EXPECT_FLOAT_EQ(map3d::heightfield_height(scene, -16 * 0.5f, -16 * 0.5f), 8.0f);
}

TEST(GroundMesh, HashMapLatticeGivesTheDenseTablesMeshByteForByte) {
  std::vector<Tile> tiles;
  // 7 has an inverse modulo 19 and 5 has one modulo 13, so the pairs repeat after 19 * 13 = 247
  // steps at the earliest: these 40 tiles are all different. They lie scattered over several
  // blocks, with gaps between them.
  for (int k = 0; k < 40; ++k) tiles.push_back({(k * 7) % 19, (k * 5) % 13});
  for (bool mountain : {false, true}) {
    SCOPED_TRACE(mountain ? "with mountain heights" : "relief only");
    scene_t dense = relief_scene(19, 13, 3, tiles, rolling, mountain);
    scene_t hashed = relief_scene(19, 13, 3, tiles, rolling, mountain);
    map3d::build_ground_mesh(dense, map3d::lattice_table::fit);
    map3d::build_ground_mesh(hashed, map3d::lattice_table::hash_map);
    const auto& a = dense.ground;
    const auto& b = hashed.ground;
    ASSERT_GT(a.ground_mesh.vertices.size(), 0u);
    ASSERT_EQ(a.ground_mesh.vertices.size(), b.ground_mesh.vertices.size());
    // Comparing bytes also fixes the order of the vertices, so their numbering must not depend on
    // how the chosen table stores or walks its entries. It tells 0.0 from -0.0 as well, which a
    // comparison of floats would let pass.
    EXPECT_EQ(std::memcmp(a.ground_mesh.vertices.data(), b.ground_mesh.vertices.data(),
                          a.ground_mesh.vertices.size() * sizeof(ground_vertex)),
              0);
    EXPECT_EQ(a.ground_mesh.indices, b.ground_mesh.indices);
    ASSERT_EQ(a.ground_chunks.size(), b.ground_chunks.size());
    // Field by field: the record has padding bytes.
    for (std::size_t k = 0; k < a.ground_chunks.size(); ++k) {
      const ground_chunk& p = a.ground_chunks[k];
      const ground_chunk& q = b.ground_chunks[k];
      EXPECT_EQ(p.first_index_byte, q.first_index_byte);
      EXPECT_EQ(p.index_count, q.index_count);
      // This compares centre_x and the four floats declared right after it in one go. It relies on
      // those five fields staying next to each other in ground_chunk, so a field moved or inserted
      // there calls for a change here.
      EXPECT_EQ(std::memcmp(&p.centre_x, &q.centre_x, 5 * sizeof(float)), 0) << k;
      EXPECT_EQ(p.covered, q.covered);
    }
    EXPECT_EQ(a.ground_tile_index, b.ground_tile_index);
  }
}

TEST(GroundMesh, TileListedTwiceAddsTrianglesButNoVertices) {
  scene_t once = relief_scene(8, 8, 2, {{0, 0}, {1, 0}}, rolling);
  scene_t twice = relief_scene(8, 8, 2, {{0, 0}, {1, 0}, {0, 0}}, rolling);
  map3d::build_ground_mesh(once);
  map3d::build_ground_mesh(twice);
  EXPECT_EQ(twice.ground.ground_mesh.vertices.size(), once.ground.ground_mesh.vertices.size());
  // One tile at a = 2 has 4 squares, hence 24 more indices. The vertices are found again by
  // lattice point, so none are added.
  EXPECT_EQ(twice.ground.ground_mesh.indices.size(), once.ground.ground_mesh.indices.size() + 24);
  // The tile index keeps the last entry for a tile, position 2 rather than 0, so height reads take
  // the samples of the later copy.
  EXPECT_EQ(twice.ground.ground_tile_index.at(0), 2u);
  EXPECT_EQ(twice.ground.ground_tile_index.at(1), 1u);
  // The repeated triangles are the first tile's again, at the end of its block.
  const std::vector<std::uint32_t>& i = twice.ground.ground_mesh.indices;
  EXPECT_TRUE(std::equal(i.begin(), i.begin() + 24, i.end() - 24));
}

TEST(GroundMesh, RebuildStartsFromEmptyAndZeroSubdivisionBuildsNothing) {
  scene_t scene = relief_scene(8, 8, 2, {{0, 0}, {1, 0}}, rolling);
  map3d::build_ground_mesh(scene);
  const std::size_t vertices = scene.ground.ground_mesh.vertices.size();
  map3d::build_ground_mesh(scene);
  EXPECT_EQ(scene.ground.ground_mesh.vertices.size(), vertices);
  EXPECT_EQ(scene.ground.ground_chunks.size(), 1u);
  // Subdivision 0 comes after a successful build on purpose: the build has to clear the old mesh,
  // blocks and tile index before it gives up, or stale ground would remain.
  scene.ground.relief_subdiv = 0;
  map3d::build_ground_mesh(scene);
  EXPECT_TRUE(scene.ground.ground_mesh.vertices.empty());
  EXPECT_TRUE(scene.ground.ground_chunks.empty());
  EXPECT_TRUE(scene.ground.ground_tile_index.empty());
}

TEST(Heightfield, SamplePointsGiveTheMeshHeightInMetres) {
  for (int a : {1, 3, 4}) {
    SCOPED_TRACE(a);
    scene_t scene = relief_scene(6, 5, a, {{0, 0}, {1, 0}, {1, 1}, {4, 3}}, rolling, true);
    map3d::build_ground_mesh(scene);
    for (const ground_vertex& v : scene.ground.ground_mesh.vertices) {
      // A tile's far edge belongs to the next tile, which may hold no relief.
      const int tx = static_cast<int>(std::floor((v.x + 16.0f) / 32.0f + 1e-4f));
      const int ty = static_cast<int>(std::floor((v.y + 16.0f) / 32.0f + 1e-4f));
      if (scene.ground.ground_tile_index.count(static_cast<std::uint32_t>(tx + ty * scene.grid_width)) == 0) continue;
      const float metres = v.z * scene.scale;
      // The tolerance grows with the height, with 1e-5 m as its floor, because mesh and query
      // reach the value through different roundings and a trip through pixels.
      EXPECT_NEAR(map3d::heightfield_height(scene, v.x * scene.scale, v.y * scene.scale), metres,
                  1e-5f * (1.0f + std::fabs(metres)));
    }
  }
}

TEST(Heightfield, EdgesOutsideAndHoles) {
  // Tile (1, 0) listed last: reading past its far edge would leave its samples.
  scene_t scene = relief_scene(4, 4, 2, {{0, 0}, {1, 0}}, rolling, false, 1.0f);
  map3d::build_ground_mesh(scene);
  const float s = scene.scale;
  const auto h = [&](float px, float py) { return map3d::heightfield_height(scene, px * s, py * s); };
  const auto sample = [&](int gx, int gy) {
    const SampleBytes b = rolling(gx, gy);
    // These factors are the default gains of channels 1, 0 and 2, since this scene sets none; a
    // changed default has to be changed here as well. Sample (4, 0) comes to 20/255 * 0.55 +
    // 148/255, about 0.624.
    return b.c1 / 255.0f * 0.55f + b.c0 / 255.0f * 1.0f + b.c2 / 255.0f * 0.14f;
  };
  // Just inside tile 1's far edge: the edge samples (lattice x 4).
  const float edge = std::nextafter(48.0f, 0.0f);
  EXPECT_NEAR(h(edge, -16.0f), sample(4, 0), 1e-4f);
  EXPECT_NEAR(h(edge, 16.0f - 0.001f), sample(4, 2), 1e-3f);
  // Halfway between two samples of one row: their mean.
  EXPECT_NEAR(h(-8.0f, -16.0f), 0.5f * (sample(0, 0) + sample(1, 0)), 1e-5f);

  struct Case {
    const char* name;
    bool abyss;
    bool outside_on;
    float px, py;
    float expected;
  };
  // Points off the grid get the outside level, or 0, without the abyss transform: 2.5 stays 2.5
  // although the abyss is on. Pixel (80, 80) lies in tile (3, 3), inside the grid but without
  // relief, so its height 0 is lowered to -3. Pixel y = 112 gives (112 + 16) / 32 = 4, the grid
  // height, and is already outside.
  const Case cases[] = {
      {"left of the grid", false, false, -17.0f, 0.0f, 0.0f},
      {"below the grid, abyss on", true, false, 0.0f, 4 * 32.0f - 16.0f, 0.0f},
      {"outside with an outside level", true, true, 200.0f, 0.0f, 2.5f},
      {"inside without relief", false, false, 80.0f, 80.0f, 0.0f},
      {"inside without relief, abyss on", true, false, 80.0f, 80.0f, -3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These settings change with no rebuild between cases, so the expected values hold only if the
    // query reads them at each call.
    scene.ground.abyss_on = c.abyss;
    scene.ground.abyss_level = 3.0f;
    scene.ground.outside_level_on = c.outside_on;
    scene.ground.outside_level = 2.5f;
    EXPECT_FLOAT_EQ(h(c.px, c.py), c.expected);
  }
  // Without a built index there is no relief to read.
  scene_t empty = relief_scene(4, 4, 2, {{0, 0}}, rolling);
  EXPECT_EQ(map3d::heightfield_height(empty, 0.0f, 0.0f), 0.0f);
  const float xy[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  // The 7s show that the batch read writes its zeros even when there is no relief, instead of
  // returning with the output untouched.
  float many[2] = {7.0f, 7.0f};
  map3d::heightfield_heights(empty, xy, 2, many);
  EXPECT_EQ(many[0], 0.0f);
  EXPECT_EQ(many[1], 0.0f);
}

// The height read the plain way, one channel at a time with floor and clamp,
// as the query first did it: the query must give these very bits.
float plain_height(const scene_t& scene, float x, float y) {
  const map3d::ground_t& g = scene.ground;
  const std::int32_t a = g.relief_subdiv;
  if (a <= 0 || g.ground_tile_index.empty()) return 0.0f;
  // Adding 16 px moves the near edge of tile 0 to 0, so a division by 32 gives the tile. The
  // factor 0.03125 is exactly 1/32, a power of two, so multiplying by it adds no rounding.
  const float px = x / scene.scale + 16.0f;
  const float py = y / scene.scale + 16.0f;
  const float ftx = std::floor(px * 0.03125f);
  const float fty = std::floor(py * 0.03125f);
  // The test is written as a negated "inside" so that NaN, which fails every comparison, counts as
  // outside. It has to come before the casts below, because converting a float outside the integer
  // range is undefined.
  if (!(ftx >= 0.0f && fty >= 0.0f && ftx < static_cast<float>(scene.grid_width) &&
        fty < static_cast<float>(scene.grid_height))) {
    return g.outside_level_on ? g.outside_level : 0.0f;
  }
  const auto tx = static_cast<std::int32_t>(ftx);
  const auto ty = static_cast<std::int32_t>(fty);
  float result = 0.0f;
  const auto found = g.ground_tile_index.find(static_cast<std::uint32_t>(tx + ty * scene.grid_width));
  if (found != g.ground_tile_index.end()) {
    // The position within the tile, in sample steps. With a = 4 and px = 40, tx is 1 and fx is (40
    // - 32) / 32 * 4 = 1, so the point sits on sample column 1.
    const float fx = (px - static_cast<float>(tx) * 32.0f) * 0.03125f * static_cast<float>(a);
    const float fy = (py - static_cast<float>(ty) * 32.0f) * 0.03125f * static_cast<float>(a);
    // Clamping to a - 1 keeps the right and lower samples of the square inside this tile. If
    // rounding takes fx up to a, s becomes 1 and the read lands on the tile's own far edge rather
    // than in the next row or tile.
    const std::int32_t u = std::clamp(static_cast<std::int32_t>(std::floor(fx)), 0, a - 1);
    const std::int32_t v = std::clamp(static_cast<std::int32_t>(std::floor(fy)), 0, a - 1);
    const float s = fx - static_cast<float>(u);
    const float t = fy - static_cast<float>(v);
    const std::size_t side = static_cast<std::size_t>(a) + 1;
    // Tiles lie one after another with side * side samples each. With a = 2, the second tile at v
    // = 1, u = 0 starts at sample 9 + 3 = 12.
    const std::size_t s00 = found->second * side * side + static_cast<std::size_t>(v) * side + static_cast<std::size_t>(u);
    const std::size_t s10 = s00 + 1;
    const std::size_t s01 = s00 + side;
    const std::size_t s11 = s01 + 1;
    const auto blend = [&](const std::vector<std::uint8_t>& bytes, std::size_t stride, std::size_t k) {
      const auto at = [&](std::size_t sample) { return static_cast<float>(bytes[sample * stride + k]); };
      // The order of the four terms is part of the result: float addition rounds after each step,
      // so a reordered sum can differ in its last bits. The same holds for the order of channels
      // 1, 0, 2 below.
      return (at(s10) * s * (1.0f - t) + at(s00) * (1.0f - s) * (1.0f - t) + at(s01) * (1.0f - s) * t +
              at(s11) * s * t) /
             255.0f;
    };
    // s11 is the largest of the four sample numbers, so checking it covers them all. When weights
    // are missing the whole point reads as height 0, mountain part included, and still goes
    // through the abyss transform.
    if ((s11 + 1) * 3 > g.relief_weights.size()) return map3d::abyss_adjusted(g, 0.0f);
    result = blend(g.relief_weights, 3, 1) * g.relief_gain[1] + blend(g.relief_weights, 3, 0) * g.relief_gain[0] +
             blend(g.relief_weights, 3, 2) * g.relief_gain[2];
    // Missing mountain bytes cost just the mountain part; the relief already in `result` stays.
    if (!g.mountain_heights.empty() && s11 + 1 <= g.mountain_heights.size()) {
      result += blend(g.mountain_heights, 1, 0) * g.mountain_gain;
    }
  }
  return map3d::abyss_adjusted(g, result);
}

std::uint32_t bits_of(float v) {
  // Comparing bit patterns separates 0.0 from -0.0 and lets a NaN equal the same NaN, neither of
  // which == on floats does.
  std::uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The batch read over the points (map pixels), in metres as the one-point
// read is asked.
std::vector<float> batch_heights(const scene_t& scene, const std::vector<std::pair<float, float>>& points) {
  std::vector<float> xy;
  for (const auto& [px, py] : points) {
    xy.push_back(px * scene.scale);
    xy.push_back(py * scene.scale);
  }
  // The filler value makes a slot that the batch read skipped show up as a difference instead of
  // passing as a height of 0.
  std::vector<float> heights(points.size(), 1234.5f);
  map3d::heightfield_heights(scene, xy.data(), points.size(), heights.data());
  return heights;
}

TEST(Heightfield, GivesThePlainReadsBitsEverywhere) {
  struct Case {
    const char* name;
    int width, height, a;
    std::vector<Tile> tiles;
    bool mountain;
    bool abyss;
    std::size_t cut_weights;   // bytes dropped from the end after the build
    std::size_t cut_mountain;  // likewise
  };
  // The cuts hit the last sample of the last tile, (5, 4). With a = 4 and 3 tiles there are 75
  // samples and 225 weight bytes; 2 fewer leave sample 74 incomplete, so the one square using it
  // must read as 0. One mountain byte fewer leaves that square its relief without the mountain
  // part.
  const Case cases[] = {
      {"slots, a = 4", 6, 5, 4, {{0, 0}, {1, 0}, {1, 1}, {4, 3}, {5, 4}}, false, false, 0, 0},
      {"slots, mountain, a = 3", 6, 5, 3, {{0, 0}, {1, 0}, {2, 2}, {5, 4}}, true, false, 0, 0},
      {"slots, abyss, a = 1", 4, 4, 1, {{0, 0}, {3, 3}, {1, 2}}, true, true, 0, 0},
      {"hash map, a = 7", 300, 300, 7, {{0, 0}, {299, 1}, {150, 299}}, true, false, 0, 0},
      {"hash map, abyss, a = 2", 300, 200, 2, {{1, 1}, {2, 1}, {298, 199}}, false, true, 0, 0},
      {"short weights", 6, 5, 4, {{0, 0}, {1, 0}, {5, 4}}, true, false, 2, 0},
      {"short mountain bytes", 6, 5, 4, {{0, 0}, {1, 0}, {5, 4}}, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = relief_scene(c.width, c.height, c.a, c.tiles, rolling, c.mountain);
    scene.ground.relief_gain = {1.3f, 0.71f, 0.29f};
    scene.ground.abyss_on = c.abyss;
    scene.ground.abyss_level = 0.4f;
    scene.ground.abyss_scale = 2.5f;
    scene.ground.outside_level_on = c.abyss;
    scene.ground.outside_level = -1.25f;
    map3d::build_ground_mesh(scene);
    // Cutting after the build leaves the tile index naming samples that are no longer complete, so
    // the read has to check the array lengths itself.
    scene.ground.relief_weights.resize(scene.ground.relief_weights.size() - c.cut_weights);
    scene.ground.mountain_heights.resize(scene.ground.mountain_heights.size() - c.cut_mountain);
    std::vector<std::pair<float, float>> points;  // map pixels
    for (const auto& [tx, ty] : c.tiles) {
      const float x0 = static_cast<float>(tx) * 32.0f - 16.0f;
      const float y0 = static_cast<float>(ty) * 32.0f - 16.0f;
      // Every sample, the points between them, and both sides of each edge.
      for (int j = 0; j <= 4 * c.a; ++j) {
        for (int i = 0; i <= 4 * c.a; ++i) {
          const float x = x0 + 32.0f * static_cast<float>(i) / static_cast<float>(4 * c.a);
          const float y = y0 + 32.0f * static_cast<float>(j) / static_cast<float>(4 * c.a);
          points.emplace_back(x, y);
          // One float step left in x and forward in y, so points lying on a tile edge are also
          // asked from just across it.
          points.emplace_back(std::nextafter(x, -1e9f), std::nextafter(y, 1e9f));
        }
      }
    }
    std::uint32_t seed = 99;
    const float span_x = static_cast<float>(c.width + 2) * 32.0f;
    const float span_y = static_cast<float>(c.height + 2) * 32.0f;
    for (int i = 0; i < 4000; ++i) {
      // The fixed seed makes each run ask for the same points, and unsigned overflow simply wraps.
      // The top 24 bits fit a float exactly, so dividing by 2^24 gives a value from 0 up to, but
      // not including, 1.
      seed = seed * 1664525u + 1013904223u;
      const float ux = static_cast<float>(seed >> 8) / 16777216.0f;
      seed = seed * 1664525u + 1013904223u;
      const float uy = static_cast<float>(seed >> 8) / 16777216.0f;
      // The grid starts at -16 px, so a start at -48 and a span of two extra tiles put a margin of
      // one tile around it. Some of the points therefore fall outside.
      points.emplace_back(ux * span_x - 48.0f, uy * span_y - 48.0f);
    }
    points.emplace_back(std::nanf(""), 0.0f);
    points.emplace_back(0.0f, INFINITY);
    points.emplace_back(-1e30f, 1e30f);
    int differ = 0;
    int batch_differ = 0;
    const std::vector<float> many = batch_heights(scene, points);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto& [px, py] = points[i];
      const float x = px * scene.scale;
      const float y = py * scene.scale;
      const float ours = map3d::heightfield_height(scene, x, y);
      const float plain = plain_height(scene, x, y);
      std::uint32_t a = 0;
      std::uint32_t b = 0;
      std::memcpy(&a, &ours, sizeof a);
      std::memcpy(&b, &plain, sizeof b);
      // The counter moves only when the bits differ, and just the first five differences are
      // printed. The full count is checked after the loop.
      if (a != b && differ++ < 5) ADD_FAILURE() << "at (" << px << ", " << py << "): " << ours << " vs " << plain;
      if (bits_of(many[i]) != b && batch_differ++ < 5) {
        ADD_FAILURE() << "batch at (" << px << ", " << py << "): " << many[i] << " vs " << plain;
      }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(batch_differ, 0);
  }
}

// Each tile's samples from its own position, so neighbours' copies of an
// edge differ: a read must take the tile's own.
SampleBytes own_edges(int gx, int gy) {
  SampleBytes b = rolling(gx, gy);
  // The flipped bits are limited to the low six, and channels 1 and 2 and the mountain byte keep
  // the values of `rolling`.
  b.c0 = static_cast<std::uint8_t>(b.c0 ^ ((gx * 7 + gy * 13) & 0x3f));
  return b;
}

scene_t edge_scene(int width, int height, int a, const std::vector<Tile>& tiles, bool mountain) {
  scene_t scene = relief_scene(width, height, a, tiles, rolling, mountain);
  // Rewrite every tile's samples from its own corner so shared edges differ.
  map3d::ground_t& g = scene.ground;
  const std::size_t side = static_cast<std::size_t>(a) + 1;
  for (std::size_t j = 0; j < tiles.size(); ++j) {
    for (std::size_t k = 0; k < side * side; ++k) {
      // The first argument comes from the tile's place in the list, not its position on the map. A
      // tile listed twice thus gets its two copies from different points, and a read from the
      // earlier copy can be told apart; in scenes from relief_scene both copies are identical.
      const SampleBytes b = own_edges(static_cast<int>(j * 31 + k), tiles[j].first + tiles[j].second);
      g.relief_weights[3 * (j * side * side + k)] = b.c0;
    }
  }
  return scene;
}

TEST(Heightfield, CellsGiveThePlainReadsBitsAtBordersOutsideAndHoles) {
  // An 8 x 8 block of tiles around the 8-tile chunk corner (8, 8) with holes
  // in it, tiles on the map's last row and column, and one listed twice.
  std::vector<Tile> block;
  for (int ty = 5; ty < 11; ++ty) {
    for (int tx = 5; tx < 11; ++tx) {
      // Leaves out tiles such as (5, 5) and (8, 6), where the sum is a multiple of 5. The four
      // tiles that meet at the chunk corner, (7, 7), (8, 7), (7, 8) and (8, 8), all remain.
      if ((tx + 2 * ty) % 5 != 0) block.emplace_back(tx, ty);
    }
  }
  block.emplace_back(0, 0);
  block.emplace_back(11, 0);
  block.emplace_back(0, 11);
  block.emplace_back(11, 11);
  block.emplace_back(7, 8);  // again, later: its samples win
  struct Case {
    const char* name;
    int a;
    bool mountain;
    bool abyss;
    bool own_edges;
    std::size_t cut_weights;   // bytes dropped before the build
    std::size_t cut_mountain;  // likewise
  };
  // The last tile in the list is the repeated (7, 8), so the cuts fall on its samples. 5 weight
  // bytes take all of its last sample and two bytes of the one before, which affects two squares.
  // With a = 2 a tile has 9 mountain bytes, so cutting 9 leaves this copy none, and the bytes of
  // its earlier copy must not be used in their place.
  const Case cases[] = {
      {"a = 4", 4, false, false, false, 0, 0},
      {"a = 4, mountain, abyss", 4, true, true, false, 0, 0},
      {"a = 1", 1, true, false, false, 0, 0},
      {"a = 2", 2, false, true, false, 0, 0},
      {"a = 3, mountain", 3, true, false, false, 0, 0},
      {"a = 5", 5, true, false, false, 0, 0},
      {"a = 6", 6, false, false, false, 0, 0},
      {"a = 7, one band a tile", 7, true, true, false, 0, 0},
      {"neighbours' edges differ", 4, true, false, true, 0, 0},
      {"weights end inside the last tile", 4, true, false, false, 5, 0},
      {"mountain bytes end inside the last tile", 3, true, false, false, 0, 7},
      {"mountain bytes end before the last tile", 2, true, false, false, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene_t scene = c.own_edges ? edge_scene(12, 12, c.a, block, c.mountain)
                                : relief_scene(12, 12, c.a, block, rolling, c.mountain);
    map3d::ground_t& g = scene.ground;
    g.relief_gain = {1.3f, 0.71f, 0.29f};
    // Here the arrays are cut before the build, so building the cells has to cope with the short
    // data, not just the read.
    g.relief_weights.resize(g.relief_weights.size() - c.cut_weights);
    g.mountain_heights.resize(g.mountain_heights.size() - c.cut_mountain);
    g.abyss_on = c.abyss;
    g.abyss_level = 0.4f;
    g.abyss_scale = 2.5f;
    g.outside_level_on = c.abyss;
    g.outside_level = -1.25f;
    map3d::build_ground_mesh(scene);
    // Without cells the reads would go through the tile index and this test would pass without
    // checking what it is for.
    ASSERT_FALSE(g.relief_cells.bytes.empty());
    std::vector<std::pair<float, float>> points;  // map pixels
    // From -1 to 12 on a 12 x 12 grid: one ring of tiles outside the map is asked as well.
    for (int ty = -1; ty <= 12; ++ty) {
      for (int tx = -1; tx <= 12; ++tx) {
        const float x0 = static_cast<float>(tx) * 32.0f - 16.0f;
        const float y0 = static_cast<float>(ty) * 32.0f - 16.0f;
        // Every sample and the points between them, and both sides of each
        // tile edge, chunk edge and the map's edge.
        for (int j = 0; j <= 2 * c.a; ++j) {
          for (int i = 0; i <= 2 * c.a; ++i) {
            const float x = x0 + 32.0f * static_cast<float>(i) / static_cast<float>(2 * c.a);
            const float y = y0 + 32.0f * static_cast<float>(j) / static_cast<float>(2 * c.a);
            points.emplace_back(x, y);
            points.emplace_back(std::nextafter(x, -1e9f), std::nextafter(y, -1e9f));
            points.emplace_back(std::nextafter(x, 1e9f), std::nextafter(y, -1e9f));
          }
        }
      }
    }
    points.emplace_back(std::nanf(""), 0.0f);
    points.emplace_back(-1e30f, 1e30f);
    int differ = 0;
    int batch_differ = 0;
    const std::vector<float> many = batch_heights(scene, points);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto& [px, py] = points[i];
      const float x = px * scene.scale;
      const float y = py * scene.scale;
      const float ours = map3d::heightfield_height(scene, x, y);
      const float plain = plain_height(scene, x, y);
      std::uint32_t bits_ours = 0;
      std::uint32_t bits_plain = 0;
      std::memcpy(&bits_ours, &ours, sizeof bits_ours);
      std::memcpy(&bits_plain, &plain, sizeof bits_plain);
      if (bits_ours != bits_plain && differ++ < 5) {
        ADD_FAILURE() << "at (" << px << ", " << py << "): " << ours << " vs " << plain;
      }
      if (bits_of(many[i]) != bits_plain && batch_differ++ < 5) {
        ADD_FAILURE() << "batch at (" << px << ", " << py << "): " << many[i] << " vs " << plain;
      }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(batch_differ, 0);
  }
}

// A grid far larger than its relief keeps no cells, and reads go through the
// tile index as before; a rebuild after the grid changed follows it.
TEST(Heightfield, CellsOnlyWhereTheGridFitsTheRelief) {
  // 90,000 grid tiles for two tiles of relief: cells over the whole grid would be nearly all
  // empty.
  scene_t sparse = relief_scene(300, 300, 4, {{0, 0}, {299, 299}}, rolling);
  map3d::build_ground_mesh(sparse);
  EXPECT_TRUE(sparse.ground.relief_cells.bytes.empty());
  EXPECT_EQ(map3d::heightfield_height(sparse, 0.0f, 0.0f), plain_height(sparse, 0.0f, 0.0f));
  scene_t dense = relief_scene(4, 4, 4, {{0, 0}, {3, 3}}, rolling);
  map3d::build_ground_mesh(dense);
  EXPECT_FALSE(dense.ground.relief_cells.bytes.empty());
  EXPECT_EQ(dense.ground.relief_cells.width, 4);
  dense.ground.relief_subdiv = 0;
  map3d::build_ground_mesh(dense);
  EXPECT_TRUE(dense.ground.relief_cells.bytes.empty());
}

map3d::floor_polygon_t box(float min_x, float max_x, float min_y, float max_y) {
  // Sets nothing but the bounds, which are enough for the index: it lists polygons by bounding
  // box.
  map3d::floor_polygon_t p;
  p.min_x = min_x;
  p.max_x = max_x;
  p.min_y = min_y;
  p.max_y = max_y;
  return p;
}

TEST(FloorPolygonGrid, BoxesListedInEveryCellTheyReachClampedToTheGrid) {
  scene_t scene;
  scene.scale = map3d::kDefaultScale;
  scene.grid_width = 16;
  scene.grid_height = 8;
  // The side of a grid cell in metres: 256 px, or 8 tiles. The 16 x 8 tile grid gives 3 x 2 cells,
  // one more each way than 16 / 8 and 8 / 8.
  const float c = 256.0f * scene.scale;
  scene.floor_polygons = {
      box(-10.0f, 300.0f * scene.scale, 0.1f, 0.2f),  // columns 0 and 1 of row 0
      box(5.0f * c, 9.0f * c, 7.0f * c, 7.5f * c),    // beyond the far edges: the last cell
      box(std::nanf(""), 0.5f * c, 1.2f * c, 1.4f * c),  // not a number counts as 0
      box(1.5f * c, 0.5f * c, 0.0f, 0.1f),               // last column before the first: nothing
  };
  ASSERT_TRUE(map3d::build_floor_polygon_grid(scene));
  const map3d::polygon_grid_t& grid = scene.polygon_grid;
  ASSERT_EQ(grid.width, 3);
  ASSERT_EQ(grid.height, 2);
  // One start per cell plus a closing one: 3 * 2 + 1 = 7. Cell k owns the ids from starts[k] up to
  // starts[k + 1], so an empty cell has two equal starts.
  ASSERT_EQ(grid.starts.size(), 7u);
  const auto cell = [&](int cx, int cy) {
    const std::size_t k = static_cast<std::size_t>(cx + cy * grid.width);
    return std::vector<std::uint32_t>(grid.ids.begin() + grid.starts[k], grid.ids.begin() + grid.starts[k + 1]);
  };
  EXPECT_EQ(cell(0, 0), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(cell(1, 0), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(cell(2, 0), (std::vector<std::uint32_t>{}));
  EXPECT_EQ(cell(0, 1), (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(cell(1, 1), (std::vector<std::uint32_t>{}));
  EXPECT_EQ(cell(2, 1), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(grid.starts.back(), grid.ids.size());
  // A rebuild starts over.
  scene.floor_polygons.resize(1);
  ASSERT_TRUE(map3d::build_floor_polygon_grid(scene));
  EXPECT_EQ(scene.polygon_grid.ids, (std::vector<std::uint32_t>{0, 0}));
}

// A few thousand map-wide boxes would list hundreds of millions of ids: the
// grid counts them first and refuses, and the read fails before sizing it.
TEST(FloorPolygonGrid, MapWideBoxesPastTheBudgetAreRefusedBeforeAnyAllocation) {
  scene_t scene;
  scene.scale = 1.0f;
  scene.grid_width = 4096;
  scene.grid_height = 4096;
  // The 4096 tile side gives 513 cells, and each box reaches all 513 * 513 = 263,169 of them. 1100
  // boxes make about 289 million ids, or 1.16 GB at 4 bytes each, past the 1024 MB budget.
  scene.floor_polygons.assign(1100, box(0.0f, 1e9f, 0.0f, 1e9f));
  {
    // The inner scope limits the measurement to the refused build, so the polygon list allocated
    // above does not count.
    qm::test::PeakAllocation peak;
    EXPECT_FALSE(map3d::build_floor_polygon_grid(scene));
    EXPECT_LT(peak.bytes(), qm::test::kSmallAllocation);
  }
  EXPECT_TRUE(scene.polygon_grid.ids.empty());
  EXPECT_TRUE(scene.polygon_grid.starts.empty());
  // A refusal must not spoil the scene: with few enough boxes the same scene builds its index.
  scene.floor_polygons.resize(3);
  EXPECT_TRUE(map3d::build_floor_polygon_grid(scene));
  EXPECT_EQ(scene.polygon_grid.ids.size(), 3u * 513 * 513);
}

class GroundMapFile : public ::testing::Test {
 protected:
  void put(const qm::test::M3dFile& file) { qm::test::write_m3d(dir_.path() / "mapdata" / "knoll.m3d", file); }
  // The map is asked for as "Knoll" while the file is knoll.m3d, so the reader has to find it
  // whatever the case of the name.
  bool read(scene_t& scene, std::string& error) { return map3d::read_map_file(scene, "Knoll", error, false); }

  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  // Built from dir_.path(), so it must stay declared after dir_: members are constructed in
  // declaration order and destroyed in reverse.
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(GroundMapFile, ReadMapHasItsGroundPolygonIndexAndTiming) {
  qm::test::M3dFile f;
  f.width = 16;
  f.height = 16;
  f.relief_subdiv = 2;
  // The tiles share no samples, which gives 2 * 9 = 18 vertices, and columns 3 and 9 lie in
  // different blocks of 8, which gives two blocks.
  f.relief_tiles = {{3, 4}, {9, 4}};
  f.relief_weights.assign(2 * 9 * 3, 40);
  f.floor_polygons = {{{1.0f, 1.0f, 2.0f, 1.0f, 2.0f, 2.0f}, 0.5f}};
  put(f);
  scene_t scene;
  std::string error;
  ASSERT_TRUE(read(scene, error)) << error;
  EXPECT_EQ(scene.ground.ground_mesh.vertices.size(), 18u);
  EXPECT_EQ(scene.ground.ground_chunks.size(), 2u);
  EXPECT_EQ(scene.polygon_grid.width, 3);
  EXPECT_EQ(scene.polygon_grid.ids, (std::vector<std::uint32_t>{0}));
  // regex_match needs the whole text to fit, so a further part at the end, such as the count of
  // covered blocks, would fail here. This file has no splat ground to report on.
  const std::regex timing("archivo [0-9]+, piso [0-9]+, terreno [0-9]+, imagenes 0 \\(0 en [0-9] hilos\\)");
  EXPECT_TRUE(std::regex_match(scene.read_timing, timing)) << scene.read_timing;
}

TEST_F(GroundMapFile, PolygonIndexPastTheBudgetFailsTheMap) {
  qm::test::M3dFile f;
  f.width = 1024;
  f.height = 1024;
  // 16,200 map-wide triangles over 129 x 129 cells list 270 million ids.
  f.floor_polygons.assign(16200, {{0.0f, 0.0f, 1e6f, 0.0f, 0.0f, 1e6f}, 0.0f});
  put(f);
  // Shows that a file under 4 MB can ask for an index of more than 1 GB, so the size of the file
  // says little about the memory its map needs.
  ASSERT_LT(std::filesystem::file_size(dir_.path() / "mapdata" / "knoll.m3d"), 4u << 20);
  qm::test::LogCapture log;
  scene_t scene;
  std::string error;
  EXPECT_FALSE(read(scene, error));
  // The caller gets the general error for a corrupt map, while the actual reason goes to the log,
  // once.
  EXPECT_EQ(error, map3d::kCorrupt);
  EXPECT_EQ(log.count("[map3d] knoll: floor polygon index needs more than 1024 MB; map not loaded"), 1u);
}

}  // namespace
