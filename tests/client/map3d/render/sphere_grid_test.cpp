// The sphere grid's view list is the list the sphere test gives over every
// sphere (relief chunks of a large map, baked chunks, odd spheres among
// them), with the same depths, for cameras looking from many places and
// ways; a view of a corner of a large map tests a small part of it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/scene/sphere_grid.h"
#include "client/map3d/view/camera.h"
#include "tests/support/fresh_statics.h"

namespace {

constexpr float kViewW = 800.0f;
constexpr float kViewH = 600.0f;

struct sphere_record {
  float centre_x = 0.0f, centre_y = 0.0f, centre_z = 0.0f, radius = 0.0f;
};

// Chunk-sized spheres over a side x side lattice of 256-pixel cells, at
// heights that rise and fall, with odd ones among them when there are
// enough.
std::vector<sphere_record> chunk_field(int side, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> jitter(-40.0f, 40.0f);
  std::uniform_real_distribution<float> height(-60.0f, 200.0f);
  std::vector<sphere_record> out;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      sphere_record r;
      r.centre_x = static_cast<float>(x) * 256.0f + 128.0f + jitter(rng);
      r.centre_y = static_cast<float>(y) * 256.0f + 128.0f + jitter(rng);
      r.centre_z = height(rng);
      r.radius = 185.0f;
      out.push_back(r);
    }
  }
  if (out.size() < 22) return out;
  out[3].radius = 20000.0f;  // reaches far
  out[5].centre_x = std::numeric_limits<float>::quiet_NaN();
  out[8].radius = std::numeric_limits<float>::infinity();
  out[13].radius = -5.0f;
  out[21].centre_z = 5000.0f;  // high above its neighbours
  return out;
}

void every_sphere_tested(const std::vector<sphere_record>& records, std::vector<std::uint32_t>& ids,
                         std::vector<float>& depths) {
  ids.clear();
  depths.clear();
  for (std::uint32_t i = 0; i < records.size(); ++i) {
    const sphere_record& r = records[i];
    float depth = 0.0f;
    if (map3d::sphere_visible(r.centre_x, r.centre_y, r.centre_z, r.radius, kViewW, kViewH, &depth)) {
      ids.push_back(i);
      depths.push_back(depth);
    }
  }
}

// Bit for bit, so the NaN depth of a sphere without a finite centre counts.
bool same_depths(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

TEST(Map3dSphereGrid, TheViewListIsTheSphereTestsOverEverySphere) {
  const qm::test::FreshStatics fresh;
  struct field_case {
    const char* name;
    int side;
  };
  struct view_case {
    float x, y, yaw, pitch, zoom, ground;
  };
  const view_case views[] = {
      {4000, 4000, 0, 48, 1.0f, 0},    {4000, 4000, 90, 48, 1.0f, 0},  {100, 100, 200, 30, 0.6f, 0},
      {11000, 300, 310, 70, 1.6f, 40}, {6000, 9000, 45, 20, 1.0f, -30}, {-2000, -2000, 135, 48, 1.0f, 0},
      {5000, 5000, 10, 88, 2.0f, 0},   {300, 300, 225, 10, 1.0f, 0},    {30000, 30000, 0, 48, 1.0f, 0},
  };
  for (const field_case& f : {field_case{"one cell", 1}, field_case{"small map", 12}, field_case{"large map", 160}}) {
    SCOPED_TRACE(f.name);
    const std::vector<sphere_record> records = chunk_field(f.side, 5);
    map3d::sphere_grid grid;
    map3d::refresh_sphere_grid(grid, records);
    std::vector<std::uint32_t> found;
    std::vector<float> depths;
    std::vector<std::uint32_t> want;
    std::vector<float> want_depths;
    for (const view_case& c : views) {
      map3d::setup_camera(c.x, c.y, kViewW / 2, kViewH / 2, c.yaw, kViewW, kViewH, map3d::kDefaultScale, c.pitch,
                          c.zoom, c.ground);
      map3d::spheres_in_view(grid, kViewW, kViewH, found, &depths);
      every_sphere_tested(records, want, want_depths);
      EXPECT_EQ(found, want) << c.x << ", " << c.y << " yaw " << c.yaw << " pitch " << c.pitch;
      EXPECT_TRUE(same_depths(depths, want_depths));
    }
  }
}

TEST(Map3dSphereGrid, AViewOfACornerOfALargeMapTestsWhatIsNearIt) {
  const qm::test::FreshStatics fresh;
  // 250,000 chunks; the view near one corner, looking into it.
  const std::vector<sphere_record> records = chunk_field(500, 7);
  map3d::sphere_grid grid;
  map3d::refresh_sphere_grid(grid, records);
  map3d::setup_camera(600, 600, kViewW / 2, kViewH / 2, 225, kViewW, kViewH, map3d::kDefaultScale, 48, 1.0f, 0);
  std::vector<std::uint32_t> found;
  const std::uint64_t before = grid.tested;
  map3d::spheres_in_view(grid, kViewW, kViewH, found);
  std::vector<std::uint32_t> want;
  std::vector<float> depths;
  every_sphere_tested(records, want, depths);
  EXPECT_EQ(found, want);
  // The far reaching sphere and the loose ones are always among them.
  EXPECT_LT(want.size(), 200u);
  EXPECT_LT(grid.tested - before, 20 * want.size() + 400) << "the walk follows the view, not the map";
}

TEST(Map3dSphereGrid, ANewOrChangedListBuildsTheGridAgain) {
  const qm::test::FreshStatics fresh;
  std::vector<sphere_record> records = chunk_field(8, 3);
  map3d::sphere_grid grid;
  map3d::refresh_sphere_grid(grid, records);
  map3d::setup_camera(1000, 1000, kViewW / 2, kViewH / 2, 0, kViewW, kViewH, map3d::kDefaultScale, 48, 1.0f, 0);
  std::vector<std::uint32_t> found;
  std::vector<std::uint32_t> want;
  std::vector<float> depths;
  // Moved in place: the grid holds the old spheres until told.
  for (sphere_record& r : records) r.centre_x += 3000.0f;
  grid.built = false;
  map3d::refresh_sphere_grid(grid, records);
  map3d::spheres_in_view(grid, kViewW, kViewH, found);
  every_sphere_tested(records, want, depths);
  EXPECT_EQ(found, want);
  records.resize(30);
  map3d::refresh_sphere_grid(grid, records);
  EXPECT_EQ(grid.spheres.size(), 30u);
  map3d::spheres_in_view(grid, kViewW, kViewH, found);
  every_sphere_tested(records, want, depths);
  EXPECT_EQ(found, want);
  const std::vector<sphere_record> none;
  map3d::refresh_sphere_grid(grid, none);
  map3d::spheres_in_view(grid, kViewW, kViewH, found);
  EXPECT_TRUE(found.empty());
}

// The relief's own chunks: a large map's blocks through the grid the relief
// pass walks, and a rebuilt mesh leaves no grid of the old chunks behind.
TEST(Map3dSphereGrid, TheReliefChunksInViewAreTheFullScansAfterEveryBuild) {
  const qm::test::FreshStatics fresh;
  map3d::scene_t scene;
  scene.scale = map3d::kDefaultScale;
  scene.grid_width = 160;
  scene.grid_height = 160;
  map3d::ground_t& g = scene.ground;
  g.relief_subdiv = 1;
  for (int ty = 0; ty < 160; ++ty) {
    for (int tx = 0; tx < 160; ++tx) {
      g.relief_tiles.push_back(static_cast<std::uint16_t>(tx));
      g.relief_tiles.push_back(static_cast<std::uint16_t>(ty));
      for (int k = 0; k < 4; ++k) {
        const auto b = static_cast<std::uint8_t>((tx * 7 + ty * 3 + k) % 251);
        g.relief_weights.insert(g.relief_weights.end(), {b, static_cast<std::uint8_t>(255 - b), 9});
      }
    }
  }
  std::vector<std::uint32_t> found;
  std::vector<float> depths;
  for (float gain : {1.0f, 40.0f}) {
    g.relief_gain = {gain, 0.5f, 0.1f};
    map3d::build_ground_mesh(scene);
    ASSERT_EQ(g.ground_chunks.size(), 400u);
    EXPECT_FALSE(g.chunk_grid.built);
    map3d::refresh_sphere_grid(g.chunk_grid, g.ground_chunks);
    for (float x : {300.0f, 2500.0f, 5000.0f}) {
      map3d::setup_camera(x, 2500, kViewW / 2, kViewH / 2, 30, kViewW, kViewH, map3d::kDefaultScale, 48, 1.0f, 0);
      map3d::spheres_in_view(g.chunk_grid, kViewW, kViewH, found, &depths);
      std::vector<std::uint32_t> want;
      std::vector<float> want_depths;
      for (std::uint32_t i = 0; i < g.ground_chunks.size(); ++i) {
        const map3d::ground_chunk& c = g.ground_chunks[i];
        float depth = 0.0f;
        if (map3d::sphere_visible(c.centre_x, c.centre_y, c.centre_z, c.radius, kViewW, kViewH, &depth)) {
          want.push_back(i);
          want_depths.push_back(depth);
        }
      }
      EXPECT_EQ(found, want) << "gain " << gain << ", camera at " << x;
      EXPECT_TRUE(same_depths(depths, want_depths));
      EXPECT_LT(want.size(), g.ground_chunks.size() / 2);
    }
  }
}

}  // namespace
