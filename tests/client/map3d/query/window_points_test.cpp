// The window points the burning buildings read: one entry per kind-0
// instance with its model's name, size, matrix and emitter points, the same
// through the world effects' seam, and none while the view is not drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::M3dFile;

// 2 m high with vertices in the wall band, so it has tops and interior points.
qm::test::M3dMesh tower_mesh() {
  // Each vertex gets one entry in all three arrays, so one index picks its position, normal and
  // texture coordinate. The highest y, 2, matches the model's height.
  qm::test::M3dMesh m;
  const float v[][3] = {{0, 0, 0}, {4, 0, 4}, {2, 2, 2}, {0.5f, 0.44f, 1}, {3.5f, 1, 3}, {1, 1.5f, 3}};
  for (const auto& p : v) {
    m.positions.insert(m.positions.end(), {p[0], p[1], p[2]});
    m.normals.insert(m.normals.end(), {0, 127, 0});
    m.texcoords.insert(m.texcoords.end(), {0.0f, 0.0f});
  }
  m.indices = {0, 1, 2, 3, 4, 5};
  return m;
}

class WindowPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    M3dFile f;
    f.meshes = {tower_mesh()};
    qm::test::M3dModel model;
    model.name = "009-hotel|a";
    model.size_x = 4.0f;
    model.size_z = 3.0f;
    model.height = 2.0f;
    model.parts = {{0, -1}};
    f.models = {model};
    // The kind-1 instance sits between the others so that list and instance indices part: the
    // second set must come from instance 2, not instance 1.
    for (const auto& [kind, x] : std::vector<std::pair<std::uint8_t, float>>{{0, 1.0f}, {1, 2.0f}, {0, 5.0f}}) {
      qm::test::M3dInstance i;
      i.model = 0;
      i.kind = kind;
      i.x = x;
      f.instances.push_back(i);
    }
    qm::test::write_m3d(dir_.path() / "mapdata" / "town.m3d", f);
    std::string error;
    // The scene is shared state; an empty one is put in first so that nothing of an earlier load
    // remains.
    map3d::state() = map3d::scene_t{};
    // A fatal failure in SetUp keeps the test body from running, so the tests may rely on the
    // model and the three instances.
    ASSERT_TRUE(map3d::read_map_file(map3d::state(), "town", error, false)) << error;
    map3d::state().name = "town";
  }

  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  // Needs dir_ built first; in the reverse order of destruction it is also gone before the
  // directory it refers to.
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(WindowPoints, EveryKindZeroInstanceWithItsModelsPoints) {
  const qm::test::ViewDrawn drawn;
  const std::vector<map3d::window_point_set> sets = map3d::window_point_sets();
  ASSERT_EQ(sets.size(), 2u) << "the kind-1 instance is no building";
  const map3d::scene_t& scene = map3d::state();
  // Computed once for the model and compared with both sets: the points do not depend on the
  // instance, whose placement is carried by the transform alone.
  const std::vector<map3d::emitter_point> expected = map3d::model_emitter_points(scene, scene.models[0]);
  ASSERT_FALSE(expected.empty());
  std::size_t interior = 0;
  // Interior points carry side 1, so adding up side counts them.
  for (const map3d::emitter_point& p : expected) interior += p.side;
  EXPECT_EQ(interior, 12u) << "the 2 x 3 x 2 grid inside";
  const std::size_t listed[] = {0, 2};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i].model_name, "009-hotel|a");
    EXPECT_EQ(sets[i].size, (std::array<float, 3>{4.0f, 3.0f, 2.0f}));
    EXPECT_EQ(sets[i].transform, scene.instances[listed[i]].matrix) << i;
    ASSERT_EQ(sets[i].points.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(sets[i].points[k].x, expected[k].x);
      EXPECT_EQ(sets[i].points[k].y, expected[k].y);
      EXPECT_EQ(sets[i].points[k].z, expected[k].z);
      EXPECT_EQ(sets[i].points[k].side, expected[k].side);
    }
  }

  // The world effects see the same through their seam.
  const std::vector<qm::shared::effects::WindowPointSet> seen =
      qm::shared::effects::map3d_world_fx().window_point_sets();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].model_name, "009-hotel|a");
  EXPECT_EQ(seen[1].transform, scene.instances[2].matrix);
  ASSERT_EQ(seen[1].points.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // The seam turns the numeric side into a flag, true for exactly 1.
    EXPECT_EQ(seen[1].points[k].interior, expected[k].side == 1) << k;
    EXPECT_EQ(seen[1].points[k].y, expected[k].y) << k;
  }
}

TEST_F(WindowPoints, NoneWhileTheViewIsNotDrawn) {
  // The fixture has loaded the same map, so the empty result comes from the absent ViewDrawn and
  // not from a lack of instances.
  EXPECT_TRUE(map3d::window_point_sets().empty());
  EXPECT_TRUE(qm::shared::effects::map3d_world_fx().window_point_sets().empty());
}

}  // namespace
