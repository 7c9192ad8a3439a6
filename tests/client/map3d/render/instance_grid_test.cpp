// The instance grid's view list is the list the sphere test gives over every
// instance, for cameras looking from many places and ways, big and odd
// spheres among the instances; a still camera reuses its list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/instance_grid.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/scene/scene_records.h"
#include "client/map3d/view/camera.h"
#include "tests/support/fresh_statics.h"

namespace {

// Compares two ways of finding visible instances over one pseudo-random field: the grid's query
// and a plain loop over the sphere test. Neither takes a camera argument, so both depend on the
// view last given to setup_camera, which has to run before them. One test moves the camera through
// varied views, and the other counts how often the grid builds a new list.
constexpr float kViewW = 800.0f;
constexpr float kViewH = 600.0f;

// A fixed seed repeats the same field on each run, so a mismatch can be reproduced.
std::vector<map3d::instance_t> field(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> place(-500.0f, 12000.0f);
  std::uniform_real_distribution<float> size(1.0f, 90.0f);
  std::vector<map3d::instance_t> instances(3000);
  for (map3d::instance_t& inst : instances) {
    inst.x = place(rng);
    inst.y = place(rng);
    inst.radius = size(rng);
    inst.bounds_min = {inst.x - inst.radius, inst.y - inst.radius, 0.0f};
    inst.bounds_max = {inst.x + inst.radius, inst.y + inst.radius, inst.radius};
  }
  // The bounds were filled in the loop above, so they still describe the smaller radius drawn
  // there.
  instances[7].radius = 3000.0f;  // one that reaches far
  // NaN compares false with every number, so this instance has no place by position, yet both
  // lists must agree on it.
  instances[11].x = std::numeric_limits<float>::quiet_NaN();
  instances[12].radius = std::numeric_limits<float>::infinity();
  return instances;
}

// Indices come out in ascending order, and comparing vectors checks order too, so the grid's list
// must be ascending as well.
std::vector<std::uint32_t> every_instance_tested(const std::vector<map3d::instance_t>& instances) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < instances.size(); ++i) {
    const map3d::instance_t& inst = instances[i];
    if (map3d::sphere_visible(inst.x, inst.y, 0.0f, inst.radius, kViewW, kViewH)) out.push_back(i);
  }
  return out;
}

TEST(Map3dInstanceGrid, TheViewListIsTheSphereTestsOverEveryInstance) {
  const qm::test::FreshStatics fresh;
  const std::vector<map3d::instance_t> instances = field(5);
  map3d::instance_grid grid;
  struct view_case {
    float x, y, yaw, pitch, zoom, ground;
  };
  const view_case cases[] = {
      {4000, 4000, 0, 48, 1.0f, 0},   {4000, 4000, 90, 48, 1.0f, 0},  {100, 100, 200, 30, 0.6f, 0},
      {11000, 300, 310, 70, 1.6f, 40}, {6000, 9000, 45, 20, 1.0f, -30}, {-2000, -2000, 135, 48, 1.0f, 0},
      {5000, 5000, 10, 88, 2.0f, 0},
  };
  // The grid and this vector are shared by all the cases, so entries left over from an earlier
  // camera would show as a mismatch.
  std::vector<std::uint32_t> found;
  for (const view_case& c : cases) {
    map3d::setup_camera(c.x, c.y, kViewW / 2, kViewH / 2, c.yaw, kViewW, kViewH, map3d::kDefaultScale, c.pitch,
                        c.zoom, c.ground);
    map3d::instances_in_view(grid, instances, kViewW, kViewH, found);
    const std::vector<std::uint32_t> want = every_instance_tested(instances);
    EXPECT_EQ(found, want) << c.x << ", " << c.y << " yaw " << c.yaw << " pitch " << c.pitch;
    // With 3000 instances the list must stay under 1500, so a view that accepts everything cannot
    // pass as agreement.
    EXPECT_LT(want.size(), instances.size() / 2) << "the view shows part of the field";
  }
}

TEST(Map3dInstanceGrid, AStillCameraSharesOneListAndAMoveFindsAnother) {
  const qm::test::FreshStatics fresh;
  const std::vector<map3d::instance_t> instances = field(9);
  map3d::instance_grid grid;
  map3d::setup_camera(3000, 3000, kViewW / 2, kViewH / 2, 0, kViewW, kViewH, map3d::kDefaultScale, 48, 1, 0);
  const std::vector<std::uint32_t> first = map3d::view_instances(grid, instances, kViewW, kViewH);
  EXPECT_EQ(first, every_instance_tested(instances));
  map3d::view_instances(grid, instances, kViewW, kViewH);
  // Two calls under one camera count as one search.
  EXPECT_EQ(grid.views_found, 1u);
  // A step of one unit in x, 3000 to 3001, is enough to require a new list.
  map3d::setup_camera(3001, 3000, kViewW / 2, kViewH / 2, 0, kViewW, kViewH, map3d::kDefaultScale, 48, 1, 0);
  map3d::view_instances(grid, instances, kViewW, kViewH);
  EXPECT_EQ(grid.views_found, 2u);
  EXPECT_EQ(map3d::view_instances(grid, instances, kViewW, kViewH), every_instance_tested(instances));
}

}  // namespace
