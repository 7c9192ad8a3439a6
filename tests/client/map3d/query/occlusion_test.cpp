// Line of sight from the camera's eye through the 3D scene: the triangle
// test's ends, which objects hide by their kind and the height grid, the
// heights a short and a standing figure are tested at, the relief march's
// near limit, the lazily built grid, and no answers while the view is off.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using map3d::point3;
using qm::test::kExactScale;
using qm::test::M3dFile;
using qm::test::M3dInstance;

// The point the camera looks at, and so the target of every sight line.
constexpr float kTargetX = 256.0f;
constexpr float kTargetY = 256.0f;

float metres(float pixels) { return pixels * kExactScale; }

// A unit box in model space: x and z from -0.5 to 0.5, y (up) from 0 to 1.
qm::test::M3dMesh unit_box() {
  qm::test::M3dMesh m;
  for (int i = 0; i < 8; ++i) {
    m.positions.push_back((i & 1) != 0 ? 0.5f : -0.5f);
    m.positions.push_back((i & 2) != 0 ? 1.0f : 0.0f);
    m.positions.push_back((i & 4) != 0 ? 0.5f : -0.5f);
    m.normals.insert(m.normals.end(), {0, 127, 0});
    m.texcoords.insert(m.texcoords.end(), {0.0f, 0.0f});
  }
  m.indices = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  return m;
}

// A map with the unit box as its one model and these instances of it.
M3dFile box_map(const std::vector<M3dInstance>& instances, bool height_grid) {
  M3dFile f;
  f.scale = kExactScale;
  f.meshes = {unit_box()};
  qm::test::M3dModel model;
  model.name = "wall";
  model.parts = {{0, -1}};
  f.models = {model};
  f.instances = instances;
  if (height_grid) {
    qm::test::M3dHeightGrid grid;
    grid.origin_x = -1000.0f;
    grid.origin_y = -1000.0f;
    grid.cell_size = 2000.0f;
    grid.width = 1;
    grid.height = 1;
    grid.samples = {0};
    f.chunks.emplace_back(grid);
  }
  return f;
}

// A box instance centred on (x, y) map pixels, from `low` to `high` pixels
// up, `width` across in x and `depth` along y.
M3dInstance box_at(std::uint8_t kind, float x, float y, float low, float high, float width, float depth) {
  M3dInstance i;
  i.kind = kind;
  i.x = metres(x);
  i.y = metres(y);
  i.height = metres(low);
  i.scale_x = metres(width);
  i.scale_up = metres(high - low);
  i.scale_z = metres(depth);
  return i;
}

class Occlusion : public ::testing::Test {
 protected:
  void SetUp() override {
    map3d::setup_camera(0.0f, 0.0f, kTargetX, kTargetY, 0.0f, 800.0f, 600.0f, kExactScale, 48.0f, 1.0f, 0.0f);
    eye_ = map3d::camera().eye;
    ASSERT_GT(eye_[1], kTargetY + 100.0f) << "at yaw 0 the eye stands south of what it looks at";
    ASSERT_GT(eye_[2], 100.0f);
  }

  void load(const M3dFile& file) {
    qm::test::write_m3d(dir_.path() / "mapdata" / "sight.m3d", file);
    std::string error;
    map3d::state() = map3d::scene_t{};
    ASSERT_TRUE(map3d::read_map_file(map3d::state(), "sight", error, false)) << error;
    map3d::state().name = "sight";
  }

  // A wall halfway between the eye and the target, well above the line.
  M3dInstance wall_between(std::uint8_t kind) const {
    return box_at(kind, kTargetX, 0.5f * (kTargetY + eye_[1]), 0.0f, eye_[2], 16.0f, 4.0f);
  }

  bool standing_hidden() const { return map3d::is_point_occluded(kTargetX, kTargetY, 0.0f, false, true); }

  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
  point3 eye_{};
};

TEST(SegmentHitsTriangle, CountsOnlyCrossingsStrictlyBetweenTheEnds) {
  // The triangle (0,0,0), (10,0,0), (0,10,0) in the plane z = 0.
  const point3 a{0.0f, 0.0f, 0.0f};
  const point3 b{10.0f, 0.0f, 0.0f};
  const point3 c{0.0f, 10.0f, 0.0f};
  struct Case {
    const char* what;
    point3 origin;
    point3 direction;
    bool hit;
  };
  const Case cases[] = {
      {"straight through at t = 0.5", {2, 2, 5}, {0, 0, -10}, true},
      {"from beneath: no culling", {2, 2, -5}, {0, 0, 10}, true},
      {"slanted through the inside", {-3, 2, 5}, {10, 0, -10}, true},
      {"on an edge (u = 0)", {0, 2, 5}, {0, 0, -10}, true},
      {"at t = 0.98, just before the far end", {2, 2, 9.8f}, {0, 0, -10}, true},
      {"met exactly at the end (t = 1)", {2, 2, 10}, {0, 0, -10}, false},
      {"met at t = 0.99, beyond 0.985", {2, 2, 9.9f}, {0, 0, -10}, false},
      {"met beyond the end", {2, 2, 20}, {0, 0, -10}, false},
      {"met at the start (t = 0.0005)", {2, 2, 0.005f}, {0, 0, -10}, false},
      {"pointing away", {2, 2, 5}, {0, 0, 10}, false},
      {"beside the triangle (u > 1)", {12, 2, 5}, {0, 0, -10}, false},
      {"past the long edge (u + v > 1)", {6, 6, 5}, {0, 0, -10}, false},
      {"on the other side of the corner (v < 0)", {2, -1, 5}, {0, 0, -10}, false},
      {"parallel to the plane", {2, 2, 5}, {1, 0, 0}, false},
      {"no length", {2, 2, 5}, {0, 0, 0}, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(map3d::segment_hits_triangle(k.origin, k.direction, a, b, c), k.hit) << k.what;
  }
  EXPECT_FALSE(map3d::segment_hits_triangle({2, 2, 5}, {0, 0, -10}, a, a, c)) << "a degenerate triangle";
}

TEST_F(Occlusion, WallsHideByTheirKindAndTheHeightGrid) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    bool grid;
    bool hidden;
  };
  const Case cases[] = {
      {"a kind-0 building", 0, false, true},
      {"a kind-1 object", 1, false, true},
      {"a kind-1 object on a height-grid map", 1, true, true},
      {"a kind-2 object through the occluder grid", 2, true, true},
      {"a kind-2 object without a height grid is never tested", 2, false, false},
  };
  const qm::test::ViewDrawn drawn;
  for (const Case& k : cases) {
    load(box_map({wall_between(k.kind)}, k.grid));
    EXPECT_EQ(standing_hidden(), k.hidden) << k.what;
    // Beside the wall the line is free.
    EXPECT_FALSE(map3d::is_point_occluded(kTargetX + 200.0f, kTargetY, 0.0f, false, true)) << k.what;
  }
}

TEST_F(Occlusion, ShortObjectsTestHeightsFourAndFourteenStandingOnesEightThirtyEightAndSeventy) {
  // A thin band of wall 40 pixels in front of the target hides only the
  // sample whose sight line crosses it there.
  const float wall_y = kTargetY + 40.0f;
  const float t = (eye_[1] - wall_y) / (eye_[1] - kTargetY);
  struct Case {
    float sample;
    bool short_hidden;
    bool standing_hidden;
  };
  const Case cases[] = {
      {4.0f, true, false}, {14.0f, true, false}, {8.0f, false, true},
      {38.0f, false, true}, {70.0f, false, true}, {26.0f, false, false},
  };
  const qm::test::ViewDrawn drawn;
  for (const Case& k : cases) {
    const float crossing = eye_[2] + t * (k.sample - eye_[2]);
    load(box_map({box_at(1, kTargetX, wall_y, crossing - 1.0f, crossing + 1.0f, 16.0f, 0.2f)}, false));
    EXPECT_EQ(map3d::is_point_occluded(kTargetX, kTargetY, 0.0f, true, true), k.short_hidden) << k.sample;
    EXPECT_EQ(map3d::is_point_occluded(kTargetX, kTargetY, 0.0f, false, true), k.standing_hidden) << k.sample;
  }
}

TEST_F(Occlusion, AnInstanceScaledToNothingNeverHides) {
  const qm::test::ViewDrawn drawn;
  load(box_map({wall_between(1)}, false));
  ASSERT_TRUE(standing_hidden());
  const std::array<float, 3> low = map3d::state().instances[0].bounds_min;
  const std::array<float, 3> high = map3d::state().instances[0].bounds_max;

  M3dInstance flat = wall_between(1);
  flat.scale_x = 0.0f;
  flat.scale_up = 0.0f;
  flat.scale_z = 0.0f;
  load(box_map({flat}, false));
  // Its box as wide as the visible wall's, so only the matrix can refuse.
  map3d::state().instances[0].bounds_min = low;
  map3d::state().instances[0].bounds_max = high;
  EXPECT_FALSE(standing_hidden());
}

TEST_F(Occlusion, AHeightGridMapWithoutKindTwoObjectsBuildsAnEmptyGridOnce) {
  const qm::test::ViewDrawn drawn;
  load(box_map({box_at(1, kTargetX + 500.0f, kTargetY, 0.0f, 50.0f, 16.0f, 16.0f)}, true));
  const map3d::occluder_grid& grid = map3d::state().occluder_grid;
  ASSERT_FALSE(grid.built);
  EXPECT_FALSE(standing_hidden());
  EXPECT_TRUE(grid.built);
  EXPECT_TRUE(grid.triangles.empty());
  EXPECT_TRUE(grid.triangle_ids.empty());
  EXPECT_EQ(grid.width, 0);

  // A mark a rebuild would wipe stays through more queries.
  map3d::state().occluder_grid.origin_x = 123.0f;
  EXPECT_FALSE(standing_hidden());
  EXPECT_FALSE(map3d::is_point_occluded(kTargetX, kTargetY, 0.0f, true, true));
  EXPECT_EQ(grid.origin_x, 123.0f);
  EXPECT_FALSE(grid.hits_segment(eye_, {kTargetX, kTargetY, 8.0f}));
}

TEST_F(Occlusion, AClearedGridIsBuiltAgainFromTheMovedObjects) {
  const qm::test::ViewDrawn drawn;
  load(box_map({wall_between(2)}, true));
  EXPECT_TRUE(standing_hidden());
  const map3d::occluder_grid& grid = map3d::state().occluder_grid;
  EXPECT_TRUE(grid.built);
  EXPECT_EQ(grid.triangles.size(), 12u * 9u);
  EXPECT_EQ(grid.cell_starts.size(), static_cast<std::size_t>(grid.width) * grid.height + 1);
  EXPECT_EQ(grid.cell_starts.back(), grid.triangle_ids.size());

  // Moved aside: the old grid still hides until it is cleared.
  // Halfway along the line to a target 400 pixels east.
  map3d::state().instances[0].matrix[12] += 200.0f;
  EXPECT_TRUE(standing_hidden());
  map3d::state().occluder_grid.built = false;
  EXPECT_FALSE(standing_hidden());
  EXPECT_TRUE(map3d::is_point_occluded(kTargetX + 400.0f, kTargetY, 0.0f, false, true));
}

TEST_F(Occlusion, AnObjectTheSizeOfACountryKeepsTheGridBounded) {
  const qm::test::ViewDrawn drawn;
  load(box_map({box_at(2, kTargetX, kTargetY - 2000.0f, 0.0f, 2.0f, 4e6f, 4e6f)}, true));
  EXPECT_FALSE(standing_hidden()) << "the line ends above the huge flat box";
  const map3d::occluder_grid& grid = map3d::state().occluder_grid;
  ASSERT_TRUE(grid.built);
  EXPECT_LE(grid.width, 1024);
  EXPECT_LE(grid.height, 1024);
  EXPECT_EQ(grid.cell_starts.size(), static_cast<std::size_t>(grid.width) * grid.height + 1);
}

TEST_F(Occlusion, TheReliefNeverHidesATargetWithinTwentyFourPixelsOfTheEye) {
  // Ground everywhere above the eye: every sight line that leaves the eye
  // toward a low target starts underground.
  map3d::state() = map3d::scene_t{};
  map3d::scene_t& scene = map3d::state();
  scene.name = "ridge3d";
  const float ground = eye_[2] + 200.0f;
  qm::test::level_terrain(scene, ground);
  struct Case {
    const char* what;
    float plan_distance;
    float z;
    bool test_relief;
    bool hidden;
  };
  const Case cases[] = {
      {"30 pixels away", 30.0f, 0.0f, true, true},
      {"25 pixels away", 25.0f, 0.0f, true, true},
      {"24 pixels away", 24.0f, 0.0f, true, false},
      {"23 pixels away", 23.0f, 0.0f, true, false},
      {"right beneath the eye", 0.0f, 0.0f, true, false},
      {"the caller did not ask for the relief", 30.0f, 0.0f, false, false},
      {"above the highest ground", 30.0f, ground, true, false},
      {"above the eye", 30.0f, eye_[2], true, false},
  };
  const qm::test::ViewDrawn drawn;
  for (const Case& k : cases) {
    EXPECT_EQ(map3d::is_point_occluded(eye_[0], eye_[1] - k.plan_distance, k.z, false, k.test_relief), k.hidden)
        << k.what;
  }
  // With a height grid the grid answers, not the relief.
  scene.height_grid.samples = {0};
  EXPECT_FALSE(map3d::is_point_occluded(eye_[0], eye_[1] - 30.0f, 0.0f, false, true));
}

TEST_F(Occlusion, NothingIsHiddenWhileTheViewIsNotDrawnOrWithoutAMap) {
  load(box_map({wall_between(1)}, false));
  EXPECT_FALSE(standing_hidden()) << "a scene left resident by a map drawn in 2D";
  const qm::test::ViewDrawn drawn;
  EXPECT_TRUE(standing_hidden());
  const float bad = std::nanf("");
  EXPECT_FALSE(map3d::is_point_occluded(bad, kTargetY, 0.0f, false, true));
  EXPECT_FALSE(map3d::is_point_occluded(kTargetX, kTargetY, INFINITY, false, true));
  map3d::state().scale = 0.0f;
  EXPECT_FALSE(standing_hidden()) << "no scale";
  map3d::state().scale = kExactScale;
  map3d::state().name.clear();
  EXPECT_FALSE(standing_hidden()) << "no name";
}

}  // namespace

namespace {

// A field of kind-1 walls a tile apart over a large map, one of them on the
// sight line: a query looks at the walls near its line, not at the field.
TEST_F(Occlusion, AQueryLooksOnlyAtTheWallsNearItsSightLine) {
  std::vector<M3dInstance> walls;
  constexpr int kSide = 60;
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      const float x = 2000.0f + 64.0f * static_cast<float>(column);
      const float y = 2000.0f + 64.0f * static_cast<float>(row);
      walls.push_back(box_at(1, x, y, 0.0f, 40.0f, 16.0f, 4.0f));
    }
  }
  walls.push_back(wall_between(1));
  const qm::test::ViewDrawn drawn;
  load(box_map(walls, false));
  map3d::instance_grid& grid = map3d::state().instance_grid;
  grid.built = false;
  EXPECT_TRUE(standing_hidden()) << "the wall on the line still hides";
  EXPECT_GE(grid.examined, 1u);
  EXPECT_LE(grid.examined, 8u) << "the field lies far from the line";
  const std::uint64_t before = grid.examined;
  // Inside the field the query meets the walls along its line only.
  (void)map3d::is_point_occluded(2000.0f + 64.0f * 30.0f, 2000.0f + 64.0f * 30.0f, 0.0f, false, true);
  EXPECT_GT(grid.examined, before);
  EXPECT_LE(grid.examined - before, static_cast<std::uint64_t>(kSide) * 8u)
      << "a line across the field crosses a few of its " << kSide * kSide << " walls";
}

}  // namespace
