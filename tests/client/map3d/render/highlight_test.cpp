// The highlight belongs to one map: the scene of another map, or no
// instance, answers -1; a fresh process has none.
#include <gtest/gtest.h>

#include "client/map3d/map3d.h"
#include "client/map3d/render/highlight.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"

namespace {

// Two instances of a crate and one of a barrel on the current map.
void place_props(map3d::scene_t& scene) {
  scene.models.resize(2);
  scene.models[0].name = "crate";
  scene.models[1].name = "barrel";
  scene.model_index = {{"crate", 0}, {"barrel", 1}};
  const float spots[][3] = {{0, 100, 100}, {0, 300, 100}, {1, 110, 100}};
  for (const auto& spot : spots) {
    map3d::instance_t instance;
    instance.model = static_cast<std::uint32_t>(spot[0]);
    instance.x = spot[1];
    instance.y = spot[2];
    scene.instances.push_back(instance);
  }
}

TEST(Map3dHighlight, LightsTheNearestInstanceOfTheModelOnItsOwnMapOnly) {
  qm::test::FreshStatics fresh;
  map3d::scene_t& scene = map3d::state();
  scene.name = "village";
  place_props(scene);
  EXPECT_EQ(scene.highlighted_instance(), -1) << "none at start";
  EXPECT_EQ(map3d::set_highlight("crate", 280, 100, 50, 1.5f, 1.5f, 1.2f), 1);
  EXPECT_EQ(scene.highlighted_instance(), 1);
  EXPECT_FLOAT_EQ(map3d::highlight().colour[2], 1.2f);
  // The barrel stands nearer, but it is another model.
  EXPECT_EQ(map3d::set_highlight("crate", 112, 100, 50, 2, 2, 2), 0);
  EXPECT_EQ(map3d::set_highlight("crate", 200, 100, 50, 2, 2, 2), -1) << "none within the radius";
  EXPECT_EQ(scene.highlighted_instance(), -1);
  EXPECT_EQ(map3d::set_highlight("lamp", 100, 100, 50, 2, 2, 2), -1) << "no such model";

  EXPECT_EQ(map3d::set_highlight("crate", 100, 100, 50, 2, 2, 2), 0);
  scene.name = "cave";
  EXPECT_EQ(scene.highlighted_instance(), -1) << "the highlight belongs to the village";
  scene.name = "village";
  EXPECT_EQ(scene.highlighted_instance(), 0);
  map3d::clear_highlight();
  EXPECT_EQ(scene.highlighted_instance(), -1);
}

TEST(Map3dHighlight, StaticsResetForgetsIt) {
  {
    qm::test::FreshStatics fresh;
    map3d::state().name = "village";
    place_props(map3d::state());
    ASSERT_EQ(map3d::set_highlight("crate", 100, 100, 50, 2, 2, 2), 0);
  }
  qm::test::FreshStatics fresh;
  map3d::scene_t scene;
  scene.name = "village";
  EXPECT_EQ(scene.highlighted_instance(), -1);
}

}  // namespace
