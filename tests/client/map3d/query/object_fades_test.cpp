// What the world pass keeps per object while the 3D view is drawn: fades
// that take 0.6 s and a step a frame, the characters noted for the grass,
// the frame's decals, and the landmark's box; and the frame driver that
// counts the frames and answers only for its own map.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "client/map3d/map3d.h"
#include "client/map3d/query/character_trails.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/view/flyovers.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

float smooth(float v) { return (3.0f - 2.0f * v) * v * v; }

class ObjectFades : public ::testing::Test {
 protected:
  // Frames of `dt` seconds from time 10, the driver's step.
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      now_ += dt;
      map3d::advance_fade_frame(dt, now_);
    }
  }

  qm::test::FreshStatics statics_;
  float now_ = 10.0f;
};

TEST_F(ObjectFades, AnObjectFirstSeenFadesInOverSixTenthsOfASecond) {
  const qm::test::ViewDrawn drawn;
  const float expected[] = {1.0f / 6, 2.0f / 6, 3.0f / 6, 4.0f / 6, 5.0f / 6, 1.0f, 1.0f};
  for (const float v : expected) {
    frames(1, 0.1f);
    EXPECT_NEAR(map3d::object_fade(7, true), smooth(v), 1e-5f) << v;
    EXPECT_NEAR(map3d::object_fade_of(7), smooth(v), 1e-5f) << v;
  }
  // Hidden again, it fades out the same way; frames over 0.1 s count as 0.1.
  frames(1, 0.5f);
  EXPECT_NEAR(map3d::object_fade(7, false), smooth(5.0f / 6), 1e-5f);
}

TEST_F(ObjectFades, AFadeMovesOneStepAFrameHoweverOftenItIsAsked) {
  const qm::test::ViewDrawn drawn;
  frames(1, 0.1f);
  const float once = map3d::object_fade(3, true);
  EXPECT_EQ(map3d::object_fade(3, true), once);
  EXPECT_EQ(map3d::object_fade(3, false), once) << "the frame's step is taken";
  frames(1, 0.05f);
  EXPECT_NEAR(map3d::object_fade(3, true), smooth(0.25f), 1e-5f);
}

TEST_F(ObjectFades, EntriesUntouchedForHalfASecondGo) {
  const qm::test::ViewDrawn drawn;
  // Frames of 1/16 s, so the times add up exactly.
  const float dt = 0.0625f;
  frames(1, dt);
  map3d::object_fade(1, true);
  map3d::object_fade(2, true);
  frames(1, dt);
  map3d::object_fade(2, true);
  EXPECT_LT(map3d::object_fade_of(1), 1.0f);
  frames(7, dt);  // 1 untouched for 0.5 s: kept
  EXPECT_LT(map3d::object_fade_of(1), 1.0f);
  frames(1, dt);
  EXPECT_EQ(map3d::object_fade_of(1), 1.0f) << "no entry: fully shown";
  EXPECT_LT(map3d::object_fade_of(2), 1.0f);
  // Gone, it starts over from 0.
  EXPECT_NEAR(map3d::object_fade(1, true), smooth(dt / 0.6f), 1e-5f);
  EXPECT_EQ(map3d::object_fade_of(99), 1.0f);
}

TEST_F(ObjectFades, WhileTheViewIsNotDrawnTheTableEmpties) {
  {
    const qm::test::ViewDrawn drawn;
    frames(1, 0.1f);
    map3d::object_fade(5, true);
    ASSERT_LT(map3d::object_fade_of(5), 1.0f);
  }
  EXPECT_EQ(map3d::object_fade_of(5), 1.0f);
  EXPECT_EQ(map3d::object_fade(6, true), 1.0f);
  EXPECT_EQ(map3d::object_fade(6, false), 0.0f);
  const qm::test::ViewDrawn drawn;
  EXPECT_EQ(map3d::object_fade_of(5), 1.0f) << "the first call without the view emptied it";
}

TEST_F(ObjectFades, CharactersAreNotedForTheGrassOfTheMap) {
  map3d::note_character(70000 + 4, 10.0f, 20.0f);
  EXPECT_TRUE(map3d::character_trails().empty()) << "no grass, no trails";
  map3d::state().grass.present = true;
  map3d::note_character(70000 + 4, 10.0f, 20.0f);
  map3d::note_character(9, 30.0f, 40.0f);
  map3d::note_character(70000 + 4, 12.0f, 22.0f);
  ASSERT_EQ(map3d::character_trails().size(), 2u);
  const map3d::character_trail& t = map3d::character_trails().at(static_cast<std::uint16_t>(70004));
  EXPECT_EQ(t.x, 12.0f);
  EXPECT_EQ(t.y, 22.0f);
  EXPECT_TRUE(t.updated);
}

TEST_F(ObjectFades, DecalsArePushedOnlyWhileTheViewIsDrawn) {
  map3d::decal_t decal;
  decal.x = 5.0f;
  map3d::push_decal(decal);
  EXPECT_TRUE(map3d::decal_list().empty());
  const qm::test::ViewDrawn drawn;
  decal.soft = true;
  map3d::push_decal(decal);
  ASSERT_EQ(map3d::decal_list().size(), 1u);
  EXPECT_EQ(map3d::decal_list()[0].x, 5.0f);
  EXPECT_TRUE(map3d::decal_list()[0].soft);
}

TEST_F(ObjectFades, TheLandmarksBoxHasItsCornersInOrder) {
  map3d::scene_t& scene = map3d::state();
  scene.name = "2ndmiddle";
  map3d::model_t model;
  model.name = flyover::kLandmarkObject;
  model.size_x = 4.0f;
  model.size_z = 6.0f;
  model.height = 10.0f;
  scene.models.push_back(model);
  scene.model_index[model.name] = 0;
  // Model x to map x by 2, model up to height by 3, model z to map y by 1,
  // standing at (2600, 3330, 5).
  map3d::instance_t instance;
  instance.matrix = {2, 0, 0, 0, 0, 0, 3, 0, 0, 1, 0, 0, 2600, 3330, 5, 1};
  instance.x = 2600.0f;
  instance.y = 3330.0f;
  scene.instances.push_back(instance);

  std::array<map3d::box_corner, 8> corners{};
  ASSERT_TRUE(flyover::landmark_box(corners));
  const float expected[8][3] = {
      {2596, 3327, 5}, {2604, 3327, 5}, {2596, 3327, 35}, {2604, 3327, 35},
      {2596, 3333, 5}, {2604, 3333, 5}, {2596, 3333, 35}, {2604, 3333, 35},
  };
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(corners[i].y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(corners[i].height, expected[i][2]) << i;
  }
  // Farther than 96 from where the landmark stands: not it.
  scene.instances[0].x = 2606.7f + 97.0f;
  EXPECT_FALSE(flyover::landmark_box(corners));
  EXPECT_FALSE(map3d::instance_box("no such model", 2600.0f, 3330.0f, 96.0f, corners));
}

class DriverQueries : public ::testing::Test {
 protected:
  DriverQueries() : here_(dir_.path()) { game_.map_data = std::make_unique<CMapData>(&game_); }
  ~DriverQueries() override { game_.map_data.reset(); }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir here_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
};

TEST_F(DriverQueries, TheDriverCountsFramesAndItsHooksAnswerForItsMapOnly) {
  map3d::scene_t& scene = map3d::state();
  scene.name = "town";
  qm::test::level_terrain(scene, 12.0f);
  game_.map_key = "town";
  map3d::switch_state().map_name = "town";
  game_.map3d_on();

  const std::int32_t before = map3d::query_frame();
  game_.update_map3d();
  EXPECT_EQ(map3d::query_frame(), before + 1);
  ASSERT_TRUE(map3d::is_active());
  const auto& hooks = qm::shared::render::view_projection_state();
  ASSERT_TRUE(hooks.terrain_height);
  EXPECT_EQ(hooks.terrain_height(100.0f, 100.0f), 12.0f);
  EXPECT_EQ(map3d::ground_height(100.0f, 100.0f), 12.0f);

  // The player walks onto a map without a 3D file; the town stays resident.
  game_.map_key = "forest";
  game_.update_map3d();
  EXPECT_EQ(map3d::query_frame(), before + 2);
  EXPECT_FALSE(map3d::is_active());
  EXPECT_FALSE(hooks.terrain_height);
  EXPECT_EQ(map3d::state().name, "town");
  EXPECT_EQ(map3d::ground_height(100.0f, 100.0f), 0.0f);
}

}  // namespace
