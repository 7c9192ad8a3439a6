// The highlight belongs to one map: the scene of another map, or no
// instance, answers -1; a fresh process has none.
#include <gtest/gtest.h>

#include "client/map3d/render/highlight.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"

namespace {

TEST(Map3dHighlight, AnswersTheInstanceOnlyForItsOwnMap) {
  qm::test::FreshStatics fresh;
  map3d::scene_t scene;
  scene.name = "village";
  EXPECT_EQ(scene.highlighted_instance(), -1) << "none at start";
  map3d::set_highlight("village", 3, 1.5f, 1.5f, 1.2f);
  EXPECT_EQ(scene.highlighted_instance(), 3);
  EXPECT_FLOAT_EQ(map3d::highlight().colour[2], 1.2f);
  scene.name = "cave";
  EXPECT_EQ(scene.highlighted_instance(), -1) << "another map";
  map3d::set_highlight("cave", -1, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(scene.highlighted_instance(), -1) << "no instance";
  map3d::set_highlight("cave", 0, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(scene.highlighted_instance(), 0);
}

TEST(Map3dHighlight, StaticsResetForgetsIt) {
  map3d::set_highlight("village", 2, 2.0f, 2.0f, 2.0f);
  qm::test::FreshStatics fresh;
  map3d::scene_t scene;
  scene.name = "village";
  EXPECT_EQ(scene.highlighted_instance(), -1);
}

}  // namespace
