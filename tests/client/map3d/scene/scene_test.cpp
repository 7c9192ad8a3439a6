// The scene record: its defaults, its release into the GL delete queues and
// the spare shadow slot, moves that leave nothing to queue twice, and the
// two instance lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "client/map3d/scene/scene.h"
#include "client/map3d/view/projection_hooks.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

// The delete queues, the spare shadow slot and the current scene are reached through free
// functions and outlive a scene_t. The tests compare whole queues, so names left behind by an
// earlier test would fail them; hence the FreshStatics member.
class Map3dScene : public ::testing::Test {
 protected:
  qm::test::FreshStatics fresh_;
};

// Gives every kind of GL name the scene can hold a distinct value.
void give_gl_names(scene_t& scene) {
  // Textures get 11 to 15 and 31, buffers 21 to 26, so a name that lands in the wrong queue or out
  // of turn can be told by its number. No GL call made these names; they are plain numbers that
  // are only queued, which is why no context is needed.
  scene.floor_array_textures = {11, 12};
  scene.piso.material_array = 13;
  scene.splat.layer_array = 14;
  scene.splat.weight_array = 15;
  scene.pass_buffers.names[0] = 21;
  scene.grass.batches.resize(1);
  // The filled slot differs from one buffer set to the next (0, 1 or 4). Slots left at their
  // defaults must not turn up in the queue, which is expected to hold exactly the six numbers
  // given here.
  scene.grass.batches[0].buffers.names[4] = 22;
  scene.mesh_buffers.names[0] = 23;
  scene.mesh_buffers.names[4] = 24;
  scene.baked_chunks.resize(1);
  scene.baked_chunks[0].buffers.names[1] = 25;
  scene.ground.ground_mesh.buffers.names[0] = 26;
  // Not a GL name: the move test reads this flag to see that the rest of the buffer record travels
  // with its names.
  scene.ground.ground_mesh.buffers.uploaded = true;
  scene.depth_texture = 31;
  scene.depth_texture_size = 2048;
  scene.name = "huntzone3d";
  scene.scale = 0.5f;
  scene.gl_failed = true;
}

void expect_default(const scene_t& s) {
  EXPECT_TRUE(s.name.empty());
  EXPECT_EQ(s.scale, 0.0f);
  EXPECT_TRUE(s.floor_array_textures.empty());
  EXPECT_TRUE(s.baked_chunks.empty());
  EXPECT_TRUE(s.grass.batches.empty());
  EXPECT_FALSE(s.gl_failed);
  EXPECT_EQ(s.depth_texture, 0u);
  EXPECT_EQ(s.depth_texture_size, 0);
  EXPECT_EQ(s.shadow_target, nullptr);
  EXPECT_EQ(s.shadow_size, 0);
}

// Integer members are cast to float so that one table can hold them all; small values such as -1
// convert exactly. Indices start at -1 because 0 is already a valid position in a vector.
TEST_F(Map3dScene, DefaultsAreTheRecordsStartingValues) {
  const scene_t s;
  struct Case {
    const char* member;
    float value;
    float expected;
  };
  const Case cases[] = {
      {"scale", s.scale, 0.0f},
      {"shadow_yaw", s.shadow_yaw, 1000000000.0f},
      {"splat_mesh", static_cast<float>(s.splat_mesh), -1.0f},
      {"height_query_cache.height", s.height_query_cache.height, 0.0f},
      {"height_grid.cell_size", s.height_grid.cell_size, 1.0f},
      {"water.wave_texture", static_cast<float>(s.water.wave_texture), -1.0f},
      {"water.bed_texture", static_cast<float>(s.water.bed_texture), -1.0f},
      {"water.bed_period_x", s.water.bed_period_x, 1.0f},
      {"water.bed_period_y", s.water.bed_period_y, 1.0f},
      {"water.bed_colour[2]", s.water.bed_colour[2], 1.0f},
      {"water.waves", s.water.waves, 0.85f},
      {"ambient.sky_colour[0]", s.ambient.sky_colour[0], 163.0f / 255.0f},
      {"ambient.fog_colour[2]", s.ambient.fog_colour[2], 226.0f / 255.0f},
      {"ambient.fog_start", s.ambient.fog_start, 170.0f},
      {"ambient.fog_end", s.ambient.fog_end, 560.0f},
      {"ambient.hemi_sky[1]", s.ambient.hemi_sky[1], 1.009f},
      {"ambient.hemi_ground[2]", s.ambient.hemi_ground[2], 0.0765f},
      {"ambient.sun_colour[0]", s.ambient.sun_colour[0], 2.3f},
      {"lava.level", s.lava.level, 0.08f},
      {"snow.last_snow_time", s.snow.last_snow_time, -1.0f},
      {"ground.relief_gain[1]", s.ground.relief_gain[1], 0.55f},
      {"ground.relief_gain[2]", s.ground.relief_gain[2], 0.14f},
      {"ground.relief_texture", static_cast<float>(s.ground.relief_texture), -1.0f},
      {"ground.mountain_texture", static_cast<float>(s.ground.mountain_texture), -1.0f},
      {"ground.mountain_param", s.ground.mountain_param, 0.3f},
      {"ground.mountain_extra[0]", s.ground.mountain_extra[0], 1.12f},
      {"ground.mountain_extra[2]", s.ground.mountain_extra[2], 0.78f},
      {"ground.abyss_scale", s.ground.abyss_scale, 1.0f},
      {"piso.values[3]", s.piso.values[3], 0.0f},
      {"piso.values[4]", s.piso.values[4], 1.0f},
      {"piso.values[5]", s.piso.values[5], 1.0f},
      {"piso.values[6]", s.piso.values[6], 0.0f},
      {"grass.settings[1]", s.grass.settings[1], 0.0f},
      {"grass.settings[2]", s.grass.settings[2], 1.0f},
      {"grass.settings[3]", s.grass.settings[3], 0.0f},
      {"grass.settings[9]", s.grass.settings[9], 1.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.value, c.expected) << c.member;
  // NaN equals nothing, itself included, so these two cannot go in the table. For the same reason
  // a starting key of NaN matches no query point in a plain == comparison.
  EXPECT_TRUE(std::isnan(s.height_query_cache.x));
  EXPECT_TRUE(std::isnan(s.height_query_cache.y));
  // A hash table may round a requested bucket count up, so this is a lower bound and not an exact
  // number.
  EXPECT_GE(s.model_index.bucket_count(), 8u);
  EXPECT_FLOAT_EQ(s.model_index.max_load_factor(), 1.0f);
  EXPECT_FALSE(s.splat.present);
  EXPECT_FALSE(s.piso.present);
  EXPECT_FALSE(s.grass.present);
  EXPECT_FALSE(s.occluder_grid.built);
  EXPECT_TRUE(s.ground.ground_tile_index.empty());
}

// Textures are queued as floor arrays, piso, splat layer, splat weight, then the depth copy;
// buffers as pass, grass, mesh, baked chunks, then ground mesh. Both queues are compared as whole
// vectors, so a missing name, a duplicate or a swapped pair fails.
TEST_F(Map3dScene, ReleaseQueuesEveryNameInOrderAndLeavesADefaultScene) {
  scene_t scene;
  give_gl_names(scene);
  scene.release();
  // No shadow target: its depth copy is queued after the scene's textures.
  EXPECT_EQ(map3d::texture_delete_queue(), (std::vector<std::uint32_t>{11, 12, 13, 14, 15, 31}));
  EXPECT_EQ(map3d::buffer_delete_queue(), (std::vector<std::uint32_t>{21, 22, 23, 24, 25, 26}));
  expect_default(scene);
  EXPECT_EQ(map3d::spare_shadow_target().target, nullptr);
}

// Releasing the emptied scene is deliberate. If a move left the names behind, both scenes would
// queue them and the second delete could hit an object that GL had since given the same name. Move
// construction and move assignment are separate functions, so each gets its own check.
TEST_F(Map3dScene, AMovedFromSceneHoldsNothingToQueue) {
  scene_t source;
  give_gl_names(source);
  scene_t moved(std::move(source));
  source.release();
  EXPECT_TRUE(map3d::texture_delete_queue().empty());
  EXPECT_TRUE(map3d::buffer_delete_queue().empty());

  scene_t assigned;
  assigned = std::move(moved);
  moved.release();
  EXPECT_TRUE(map3d::texture_delete_queue().empty());
  EXPECT_TRUE(map3d::buffer_delete_queue().empty());
  EXPECT_EQ(assigned.name, "huntzone3d");
  EXPECT_EQ(assigned.depth_texture_size, 2048);
  EXPECT_TRUE(assigned.ground.ground_mesh.buffers.uploaded);

  // Only the last owner queues the names, once: five array textures plus the depth copy, and six
  // buffers.
  assigned.release();
  EXPECT_EQ(map3d::texture_delete_queue().size(), 6u);
  EXPECT_EQ(map3d::buffer_delete_queue().size(), 6u);
}

// Two models; instances placed in map pixels.
scene_t scene_with_instances() {
  scene_t scene;
  scene.models.resize(2);
  scene.models[0].name = "tree";
  scene.models[1].name = "house";
  // The index maps a name to its position in models, so the two must be kept in step when a model
  // is added.
  scene.model_index = {{"tree", 0}, {"house", 1}};
  // A row's position becomes the instance's index, which the tests below use as expected results:
  // 0, 2 and 3 are trees, 1 is the house, and rows 1 and 2 have kind 2.
  const struct {
    std::uint32_t model;
    float x;
    float y;
    std::uint8_t kind;
  } placed[] = {{0, 100, 100, 1}, {1, 103, 104, 2}, {0, 97, 96, 2}, {0, 200, 200, 0}};
  for (const auto& p : placed) {
    map3d::instance_t instance;
    instance.model = p.model;
    instance.x = p.x;
    instance.y = p.y;
    instance.kind = p.kind;
    scene.instances.push_back(instance);
  }
  return scene;
}

TEST_F(Map3dScene, NearestInstanceOfAModel) {
  const scene_t scene = scene_with_instances();
  struct Case {
    const char* model;
    float x;
    float y;
    float max_distance;
    std::int32_t expected;
  };
  // From (97,95) instance 2 is 1 away and instance 0 about 5.8, so 2 wins. From (190,190) instance
  // 3 is about 14 away, inside the limit of 50, while from (150,150) the nearest tree is about 71
  // away, past the limit of 5. The house lies (3,4) from (100,100), so 5 away. The limit is
  // strict: a distance of 0 is not less than 0.
  const Case cases[] = {
      {"tree", 100, 100, 50, 0},    // on the first
      {"tree", 98.5f, 98, 50, 0},   // (100,100) and (97,96) both 2.5 away: the earlier wins
      {"tree", 97, 95, 50, 2},
      {"tree", 190, 190, 50, 3},
      {"tree", 100, 100, 0, -1},    // nearer than zero: nothing
      {"tree", 150, 150, 5, -1},
      {"house", 100, 100, 50, 1},
      {"well", 100, 100, 50, -1},   // no such model
      {nullptr, 100, 100, 50, -1},  // counts as the empty name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene.nearest_instance(c.model, c.x, c.y, c.max_distance), c.expected)
        << (c.model ? c.model : "(null)") << " at " << c.x << "," << c.y;
  }
  // The name is in the index but there are no instances, and no model record either, so the lookup
  // must cope with an index entry that has nothing behind it.
  scene_t empty;
  empty.model_index = {{"tree", 0}};
  EXPECT_EQ(empty.nearest_instance("tree", 0, 0, 100), -1);
}

TEST_F(Map3dScene, SplatInstanceNeedsExactlyOneUnmarkedCarrier) {
  scene_t scene = scene_with_instances();
  scene.model_meshes.resize(2);
  scene.textures.resize(2);
  scene.textures[1].flags = 1;  // cut-out
  // A part is a mesh and a texture, with -1 for no texture. The house carries mesh 1 in its second
  // part, so the search has to look past the first one.
  scene.models[1].parts = {{0, -1}, {1, 0}};
  scene.splat_mesh = 1;
  ASSERT_NE(scene.splat_instance(), nullptr);
  // The result points into scene.instances, so it goes stale once that vector reallocates.
  EXPECT_EQ(scene.splat_instance(), &scene.instances[1]);

  scene.models[1].parts[1].texture = 1;  // the carrier's part is marked
  EXPECT_EQ(scene.splat_instance(), nullptr);
  // Put back before the next case, so that each refusal below has a single cause.
  scene.models[1].parts[1].texture = 0;

  scene.models[0].parts = {{1, -1}};  // the tree carries it too: three carriers
  // Instances 0, 2 and 3 are trees, so together with the house the mesh is placed more than once
  // and no instance can be singled out.
  EXPECT_EQ(scene.splat_instance(), nullptr);
  scene.models[0].parts.clear();

  // The house is again the sole carrier here, yet a scene that has height samples at this scale
  // gives no splat instance.
  scene.height_grid.samples = {100};
  scene.scale = 0.02f;
  EXPECT_EQ(scene.splat_instance(), nullptr);
  scene.height_grid.samples.clear();

  // There are two meshes, so 2 is one past the end. The default of -1 below must give null in the
  // same way.
  scene.splat_mesh = 2;  // no such mesh
  EXPECT_EQ(scene.splat_instance(), nullptr);
  scene.splat_mesh = -1;
  EXPECT_EQ(scene.splat_instance(), nullptr);
}

TEST_F(Map3dScene, KindTwoInstancesOfTheCurrentSceneInOrder) {
  scene_t& current = map3d::state();
  current = scene_with_instances();
  // This copy has kind 2 like its source, so its bad model index is the one thing that can keep it
  // out of the result.
  current.instances.push_back(current.instances[1]);
  current.instances.back().model = 7;  // no such model
  // Marks instance 2 by value, so the last check can tell its matrix from the others.
  current.instances[2].matrix[12] = 5.0f;
  // Starts with a stale entry, so a collect that appended without clearing first would be noticed,
  // even when it has nothing to add.
  std::vector<std::pair<const map3d::model_t*, const float*>> out = {{nullptr, nullptr}};
  map3d::collect_kind2_instances(out);
  EXPECT_TRUE(out.empty()) << "a resident scene the view does not draw has none";
  map3d::set_view_active(true);
  map3d::collect_kind2_instances(out);
  // Switched off before the ASSERT below, which returns from the test on failure and would
  // otherwise leave the view active.
  map3d::set_view_active(false);
  ASSERT_EQ(out.size(), 2u);
  // The pairs hold addresses inside the current scene and not copies, so they last only as long as
  // its models and instances stay where they are.
  EXPECT_EQ(out[0].first, &current.models[1]);
  EXPECT_EQ(out[0].second, current.instances[1].matrix.data());
  EXPECT_EQ(out[1].first, &current.models[0]);
  EXPECT_EQ(out[1].second[12], 5.0f);
}

}  // namespace
