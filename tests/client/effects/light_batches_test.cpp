// The light fixture batches on a fake clock and a fixed world-turn view:
// the fire level's glide, the shared darkness answer, lamp posts, wall lamps
// of the town maps, lamp and fire models, and refused bad input.
#include "client/effects/light_batches.h"
#include "client/effects/torch_sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather_fx.h"
#include "client/effects/lighting/world_lights.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/view_projection.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_backend.h"

namespace {

namespace render = qm::shared::render;

// Feeds lamp posts, wall lamps and models into the light batches and compares the queued entries
// and world lights with values worked out by hand. The collecting functions take a map name or the
// game, project each fixture through the current view, and append drawing entries to their batches
// and lights to a separate shared list; the two are cleared by different calls. View, projection,
// clock, time of day and batches are all process-wide, so the fixture sets them up and puts them
// back for each test. Fields a test does not set in the view keep their defaults.
constexpr float kOriginX = 6000.0f;
constexpr float kOriginY = 1500.0f;

// An eye at `height` over the world point (x, y), looking level along the
// ground direction (dx, dy); the focus is the point under the eye.
WorldTurnView view_from(float x, float y, float height, float dx, float dy) {
  WorldTurnView v;
  v.on = true;
  v.origin_x = kOriginX;
  v.origin_y = kOriginY;
  // Focus and eye are stored relative to the view's origin, so world coordinates have the origin
  // taken off first.
  v.focus_x = x - kOriginX;
  v.focus_y = y - kOriginY;
  v.eye_x = x - kOriginX;
  v.eye_y = y - kOriginY;
  v.eye_height = height;
  v.forward[0] = dx;
  v.forward[1] = dy;
  v.forward[2] = 0.0f;
  // Right is the forward direction turned a quarter on the ground. World y grows to the south, so
  // looking north (0, -1) gives right (1, 0), which is east.
  v.right[0] = -dy;
  v.right[1] = dx;
  v.right[2] = 0.0f;
  v.up[0] = 0.0f;
  v.up[1] = 0.0f;
  v.up[2] = 1.0f;
  return v;
}

// Model x to world x, model up to height, model z to world y, all × scale.
map3d::ModelObject model_at(const std::string& name, float x, float y, float scale) {
  map3d::ModelObject o;
  o.name = name;
  // The matrix is stored by columns: entry 0 takes model x to world x, 6 takes model y to height
  // and 9 takes model z to world y. At scale 10 a model offset of (0, 0.21, 0.11) becomes 2.1 up
  // and 1.1 along world y.
  o.transform[0] = scale;
  o.transform[6] = scale;
  o.transform[9] = scale;
  o.transform[12] = x;
  o.transform[13] = y;
  o.transform[15] = 1.0f;
  return o;
}

class LightBatches : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    // The projection state is shared with the rest of the program, so it is kept here and restored
    // in TearDown().
    saved_projection_ = render::view_projection_state();
    render::view_projection_state() = render::ViewProjectionState{};
    // The source reads the fixture's `now`, so a test moves time by changing that member. It has
    // to be taken out again before the fixture goes, as it holds a pointer to it.
    qm::shared::set_time_ms_source([this] { return now; });
    WeatherFx::instance().set_time_of_day(1);
    game.renderer = &renderer;
  }
  void TearDown() override {
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
    WeatherFx::instance().set_time_of_day(1);
    render::view_projection_state() = saved_projection_;
    qm::shared::reset_process_statics();
  }

  // Eye 400 south of wall lamp row 0, looking north at it.
  static WorldTurnView town_view() { return view_from(6501.4f, 2384.4f, 100.0f, 0.0f, -1.0f); }

  // Ten hours and 250 ms into a day, far enough from midnight for the small steps in these tests.
  std::int64_t now = 36'000'250;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer{record};
  render::ViewProjectionState saved_projection_;
};

TEST_F(LightBatches, FireLevelGlidesOverOneAndAHalfSecondsAndSnapsOnANewMap) {
  game.map_key = "town";
  // The first read has nothing to glide from and takes the daytime level at once.
  EXPECT_FLOAT_EQ(fire_fade_level(game), 0.0f);
  WeatherFx::instance().set_time_of_day(2);
  now += 750;
  // 750 of 1500 ms is half of the glide.
  EXPECT_NEAR(fire_fade_level(game), 0.5f, 1e-5f);
  now += 750;
  EXPECT_NEAR(fire_fade_level(game), 1.0f, 1e-5f);
  now += 600;
  EXPECT_NEAR(fire_fade_level(game), 1.0f, 1e-5f);

  WeatherFx::instance().set_time_of_day(1);
  now += 300;
  // 300 of 1500 ms is a fifth, so the level has fallen from 1 to 0.8.
  EXPECT_NEAR(fire_fade_level(game), 0.8f, 1e-5f);
  game.map_key = "arena";
  now += 10;
  // A glide would have left about 0.79 after 10 ms; the new map name makes it take the target
  // directly.
  EXPECT_FLOAT_EQ(fire_fade_level(game), 0.0f);

  // A pause of more than a second snaps as well.
  WeatherFx::instance().set_time_of_day(2);
  now += 1001;
  EXPECT_FLOAT_EQ(fire_fade_level(game), 1.0f);

  // A dungeon follows its darkness; an outdoor map the night level.
  game.map_key = "deathzone";
  now += 10;
  EXPECT_FLOAT_EQ(fire_fade_level(game), 1.0f);
  game.map_key = "vuzariv";
  EXPECT_FLOAT_EQ(fire_fade_level(game), smoothstep());
  // The clock stands still between the two reads, so an outdoor map takes the night level as it
  // is, without a glide.
  approach_night_level("vuzariv", 1.0f);
  EXPECT_FLOAT_EQ(fire_fade_level(game), 1.0f);
}

TEST_F(LightBatches, DarknessIsAskedOncePerMillisecond) {
  game.map_key = "deathzone";
  EXPECT_TRUE(is_map_dark_cached(game));
  set_cave_darkness_off(true);
  // The setting has changed, but the millisecond has not, so the earlier answer is given again.
  // Code that changes the darkness sees it only after the clock moves.
  EXPECT_TRUE(is_map_dark_cached(game));
  ++now;
  EXPECT_FALSE(is_map_dark_cached(game));
}

TEST_F(LightBatches, WaveAndClocks) {
  EXPECT_FLOAT_EQ(flicker_wave(0.0f, 3.0f, 0.0f), 0.0f);
  EXPECT_NEAR(flicker_wave(0.0f, 1.0f, 1.0f), 0.573731f, 1e-5f);
  EXPECT_NEAR(flicker_wave(0.25f, 1.0f, 0.0f), 0.425448f, 1e-5f);
  EXPECT_NEAR(flicker_wave(1.5f, 9.0f, 2.0f), -0.364186f, 1e-4f);

  // One day and 1234 ms: the whole day drops out.
  now = 86'400'000 + 1'234;
  EXPECT_FLOAT_EQ(seconds_of_day(), 1.234f);
  // 90061.5 s less a day of 86400 leaves 3661.5, and less a further hour of 3600 leaves 61.5.
  now = 90'061'500;
  EXPECT_FLOAT_EQ(seconds_of_day(), 3661.5f);
  EXPECT_FLOAT_EQ(seconds_of_hour(), 61.5f);
}

TEST_F(LightBatches, FireLightRoundsEveryValue) {
  push_fire_light(10.5f, -2.5f, 40.4f, 0.125f, 0.4f, 0.7f);
  ASSERT_EQ(world_lights().size(), 1u);
  // Halves round away from zero: 10.5 becomes 11 and -2.5 becomes -3. The strength is kept in
  // hundredths, so 0.125 is 12.5 and becomes 13.
  const WorldLight& l = world_lights()[0];
  EXPECT_EQ(l.x, 11);
  EXPECT_EQ(l.y, -3);
  EXPECT_EQ(l.radius, 40);
  EXPECT_EQ(l.strength, 13);
  EXPECT_EQ(l.red, 255);
  EXPECT_EQ(l.green, 150);
  EXPECT_EQ(l.blue, 70);
  EXPECT_FLOAT_EQ(l.softness, 0.4f);
  EXPECT_FLOAT_EQ(l.vertical_scale, 0.7f);
}

TEST_F(LightBatches, LampPostOnlyOnADarkMap) {
  game.map_key = "vuzariv";
  queue_lamp_post(game, 40, 50, 7, 9);
  EXPECT_TRUE(lamp_post_batch().empty());
  EXPECT_TRUE(world_lights().empty());

  WeatherFx::instance().set_time_of_day(2);
  // The darkness answer is kept for one millisecond; without this step the post would still see
  // the daylight answer from the first call.
  ++now;
  queue_lamp_post(game, 40, 50, 7, 9);
  ASSERT_EQ(lamp_post_batch().size(), 1u);
  const LightFixtureEntry& post = lamp_post_batch()[0];
  EXPECT_FLOAT_EQ(post.x, 40.0f);
  EXPECT_FLOAT_EQ(post.y, 50.0f);
  EXPECT_FLOAT_EQ(post.scale, 1.0f);
  EXPECT_FLOAT_EQ(post.depth, -1.0f);
  // The hash mixes the last two arguments, 7 and 9, in unsigned arithmetic that may wrap. It gives
  // each post its own steady flicker.
  const std::uint32_t hash = (9u * 19349663u) ^ (7u * 73856093u);
  EXPECT_EQ(post.hash, hash);
  // The remainder of the hash by 997 gives a phase from 0 to 9.96, so neighbouring posts do not
  // flicker in step.
  const float flicker =
      1.0f + 0.02f * flicker_wave(seconds_of_day(), 1.0f, static_cast<float>(hash % 997u) * 0.01f);
  EXPECT_FLOAT_EQ(post.flicker, flicker);

  struct Light {
    int x, y, radius, strength;
    float softness, vertical_scale;
  };
  const int pool = static_cast<int>(std::lround(150.0f * flicker));
  const int lamp = static_cast<int>(std::lround(27.0f * flicker));
  // One wide light 4 above the post's point, then three small ones at the lamps, at offsets (2,
  // -147), (16, -94) and (-19, -126). Only the strengths follow the flicker.
  const Light expected[] = {{40, 46, 255, pool, 0.33f, 1.07f},
                            {42, -97, 45, lamp, 0.35f, 1.0f},
                            {56, -44, 45, lamp, 0.35f, 1.0f},
                            {21, -76, 45, lamp, 0.35f, 1.0f}};
  ASSERT_EQ(world_lights().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const WorldLight& l = world_lights()[i];
    EXPECT_EQ(l.x, expected[i].x) << i;
    EXPECT_EQ(l.y, expected[i].y) << i;
    EXPECT_EQ(l.radius, expected[i].radius) << i;
    EXPECT_EQ(l.strength, expected[i].strength) << i;
    EXPECT_EQ(l.red, 255);
    EXPECT_EQ(l.green, 206);
    EXPECT_EQ(l.blue, 150);
    EXPECT_FLOAT_EQ(l.softness, expected[i].softness) << i;
    EXPECT_FLOAT_EQ(l.vertical_scale, expected[i].vertical_scale) << i;
  }

  // The frame's own collection leaves the posts of the world pass alone.
  queue_light_batches(game);
  // queue_light_batches() rebuilds the other batches but must keep the posts queued during the
  // world pass; clear_light_batches() is what removes them.
  EXPECT_EQ(lamp_post_batch().size(), 1u);
  clear_light_batches();
  EXPECT_TRUE(lamp_post_batch().empty());
}

TEST_F(LightBatches, LampPostThroughTheProjectionAddsTheViewOriginOnce) {
  game.map_key = "deathzone";
  render::ViewProjectionState& s = render::view_projection_state();
  s.view_active = true;
  s.drawing_in_view = true;
  s.world_origin_x = 1000.0f;
  s.world_origin_y = 2000.0f;
  s.eye_x = 1040.0f;
  s.eye_y = 2450.0f;
  s.eye_z = 100.0f;
  s.forward = {0.0f, -1.0f, 0.0f};
  s.right = {1.0f, 0.0f, 0.0f};
  s.up = {0.0f, 0.0f, 1.0f};

  // View-relative (40, 50) is world (1040, 2050): 400 in front, 100 below.
  queue_lamp_post(game, 40, 50, 1, 2);
  ASSERT_EQ(lamp_post_batch().size(), 1u);
  const LightFixtureEntry& post = lamp_post_batch()[0];
  // 400 in front at a focal length of 724 gives scale 1.81. The post is straight ahead, so x is
  // the centre 400, and 100 below the eye gives y = 300 + 181 = 481. Adding the origin twice would
  // move all three.
  EXPECT_FLOAT_EQ(post.x, 400.0f);
  EXPECT_FLOAT_EQ(post.y, 481.0f);
  EXPECT_FLOAT_EQ(post.scale, 1.81f);
  EXPECT_FLOAT_EQ(post.depth, -1.0f);
  EXPECT_EQ(world_lights().size(), 4u);

  // Behind the eye: neither lights nor an entry.
  clear_light_lists();
  // World y is 2900 against the eye's 2450, and the view looks towards smaller y, so the post is
  // 450 behind.
  queue_lamp_post(game, 40, 900, 1, 2);
  // The one entry is the post from before: clear_light_lists() empties the lights and leaves the
  // batches.
  EXPECT_EQ(lamp_post_batch().size(), 1u);
  EXPECT_TRUE(world_lights().empty());
}

TEST_F(LightBatches, WallLampsOfTheMapFacingTheEye) {
  struct Case {
    const char* name;
    const char* map;
    WorldTurnView view;
    std::vector<int> lamps;
  };
  // Lamp 0 hangs at (6501.4, 1984.4) facing south. It is found from 400 south, but not side-on
  // from 400 east and not from about 1516 away. Map names must match exactly, including case.
  const Case cases[] = {
      {"south of row 0", "vuzariv", town_view(), {0}},
      {"east of row 2", "vuzariv", view_from(7926.6f, 2008.4f, 100.0f, -1.0f, 0.0f), {2}},
      {"east of row 152", "zazuvi", view_from(6404.3f, 8369.2f, 100.0f, -1.0f, 0.0f), {152}},
      {"row 0 edge-on", "vuzariv", view_from(6901.4f, 1984.4f, 100.0f, -1.0f, 0.0f), {}},
      {"too far", "vuzariv", view_from(6501.4f, 3500.0f, 100.0f, 0.0f, -1.0f), {}},
      {"case differs", "Vuzariv", town_view(), {}},
      {"other map", "zazuvi", town_view(), {}},
  };
  for (const Case& c : cases) {
    world_turn_view() = c.view;
    collect_light_fixtures(c.map, false, 1.0f);
    std::vector<int> got;
    for (const WallLampEntry& e : wall_lamp_batch()) got.push_back(e.lamp);
    EXPECT_EQ(got, c.lamps) << c.name;
    EXPECT_TRUE(world_lights().empty()) << c.name;
    // Collecting appends, so lamps left over would show up in the next case.
    clear_light_batches();
  }
}

TEST_F(LightBatches, WallLampIsProjectedAndLitOnlyWhenLightsAreOn) {
  world_turn_view() = town_view();
  collect_light_fixtures("vuzariv", false, 1.0f);
  ASSERT_EQ(wall_lamp_batch().size(), 1u);
  const WallLampEntry& e = wall_lamp_batch()[0];
  // The flame point is 396 ahead and 15 below the eye.
  EXPECT_NEAR(e.x, 400.0f, 1e-3f);
  // The height on screen uses the flame point's own distance: 240 + 15 * 724 / 396 is about 267.4.
  // The scale below uses the lamp's distance of 400 instead.
  EXPECT_NEAR(e.y, 240.0f + 15.0f * 724.0f / 396.0f, 1e-2f);
  EXPECT_NEAR(e.scale, 724.0f / 400.0f, 1e-4f);
  // The depth is taken at 376, 24 nearer than the lamp, so the lamp is sorted in front of the wall
  // it hangs on.
  EXPECT_NEAR(e.depth, render::normalize_depth(376.0f), 1e-5f);
  // One means the lamp faces the eye squarely.
  EXPECT_FLOAT_EQ(e.facing, 1.0f);
  EXPECT_NEAR(e.flicker, flicker_wave(seconds_of_day(), 9.0f, 0.3f), 1e-5f);
  EXPECT_TRUE(world_lights().empty());

  clear_light_batches();
  collect_light_fixtures("vuzariv", true, 1.0f);
  ASSERT_EQ(wall_lamp_batch().size(), 1u);
  ASSERT_EQ(world_lights().size(), 2u);
  // 200 units at scale 1.81 are 362 pixels. The wall light has three quarters of that, about 271,
  // and the flame light wavers by up to 5 in 100 times the flicker.
  const float size = 200.0f * 724.0f / 400.0f;
  const WorldLight& flame = world_lights()[0];
  const WorldLight& wall = world_lights()[1];
  EXPECT_NEAR(flame.radius, (1.0f + 0.05f * e.flicker) * size, 1.0f);
  EXPECT_NEAR(wall.radius, 0.75f * size, 1.0f);
  EXPECT_NEAR(flame.strength, 100.0f * (1.0f + 0.01f * e.flicker) * 1.5f, 1.0f);
  EXPECT_EQ(flame.green, 140);
  EXPECT_EQ(flame.blue, 60);
  EXPECT_FLOAT_EQ(wall.vertical_scale, 0.7f);
  // The wall light sits at the lower point, 100 below the eye at 400.
  EXPECT_NEAR(wall.y, 240.0f + 100.0f * 724.0f / 400.0f, 1.0f);
}

TEST_F(LightBatches, CollectionRunsOnlyWhereTheViewAndTheMapAllowIt) {
  game.map_key = "vuzariv";
  WeatherFx::instance().set_time_of_day(2);
  world_turn_view() = town_view();
  queue_light_batches(game);
  EXPECT_TRUE(wall_lamp_batch().empty());  // the map is not drawn in 3D
  map3d::set_flag_a(true);
  queue_light_batches(game);
  EXPECT_EQ(wall_lamp_batch().size(), 1u);
  EXPECT_EQ(world_lights().size(), 2u);
  world_turn_view().on = false;
  queue_light_batches(game);
  // No clear call was made, so queueing with the view off must itself drop the lamp of the
  // previous frame.
  EXPECT_TRUE(wall_lamp_batch().empty());

  world_turn_view().on = true;
  // The select variant takes the map name and the light switch directly instead of reading them
  // from the game.
  queue_select_light_batches("vuzariv", false);
  EXPECT_EQ(wall_lamp_batch().size(), 1u);
  queue_select_light_batches("deathzone", true);
  // The lamp of the other map is gone, so this call also starts from an empty batch.
  EXPECT_TRUE(wall_lamp_batch().empty());
}

TEST_F(LightBatches, TheGameScreensFrameQueuesBeforeTheLightingAndEmptiesAfter) {
  Screen_OnGame screen(&game);
  RenderPassCalls calls(screen);
  game.map_key = "vuzariv";
  WeatherFx::instance().set_time_of_day(2);
  world_turn_view() = town_view();
  map3d::set_flag_a(true);
  // Queued before the lighting pass, as the world pass does, to show that the post survives until
  // the batches are drawn.
  queue_lamp_post(game, 10, 20, 1, 1);
  mark_torch_sprites_unavailable();  // no OpenGL context here
  calls.call(RenderCall::kLightingParams);
  EXPECT_EQ(wall_lamp_batch().size(), 1u);
  EXPECT_EQ(lamp_post_batch().size(), 1u);
  // Drawing the pending batches empties them, even when the torch pictures are unavailable, so
  // nothing carries over into the next frame.
  calls.call(RenderCall::kPendingLightBatches);
  EXPECT_TRUE(wall_lamp_batch().empty());
  EXPECT_TRUE(lamp_post_batch().empty());
}

TEST_F(LightBatches, FireModelQueuesItsFlameAndTwoLights) {
  world_turn_view() = town_view();
  // The part of the name after the bar does not count for the match; a model of no known kind
  // queues nothing.
  map3d::set_model_objects({model_at("m2-general_obj_campfire|variant 2", 6501.4f, 2100.0f, 10.0f),
                            model_at("m2-unknown_obj", 6501.4f, 2100.0f, 10.0f)});
  collect_light_fixtures("arena", true, 1.0f);
  ASSERT_EQ(fire_model_batch().size(), 1u);
  const FireModelEntry& fire = fire_model_batch()[0];
  EXPECT_STREQ(fire.kind->model, "m2-general_obj_campfire");
  // The fire point is 283.3 ahead: offset (0, 0.21, 0.11) × 10.
  const float depth = 2384.4f - 2101.1f;
  EXPECT_NEAR(fire.x, 400.0f, 1e-3f);
  // 10 * 724 / 283.3 is about 25.6 pixels for one model unit.
  EXPECT_NEAR(fire.scale, 10.0f * 724.0f / depth, 1e-3f);
  // The depth is drawn nearer by (0.11 + 0.61) * 10 + 24 = 31.2, giving about 252.1, so the flame
  // is not hidden by its own model.
  EXPECT_NEAR(fire.depth, render::normalize_depth(depth - ((0.11f + 0.61f) * 10.0f + 24.0f)),
              1e-5f);
  EXPECT_GE(fire.phase, 0.0f);
  EXPECT_LT(fire.phase, 10.0f);
  ASSERT_EQ(fire.flame_count, 1);
  EXPECT_FLOAT_EQ(fire.flames[0].x, fire.x);
  EXPECT_FLOAT_EQ(fire.flames[0].y, fire.y);
  EXPECT_FLOAT_EQ(fire.flames[0].brightness, 1.0f);

  ASSERT_EQ(world_lights().size(), 2u);
  const int base_radius = world_lights()[0].radius;
  const int flame_radius = world_lights()[1].radius;
  // About 132.9 pixels for the light at the base and 25.6 * 0.7 * 1.5, about 26.8, for the flame.
  // Radii are whole numbers, hence the slack of one.
  EXPECT_NEAR(base_radius, 4.0f * 1.3f * 10.0f * 724.0f / depth, 1.0f);
  EXPECT_NEAR(flame_radius, fire.scale * 0.7f * 1.5f, 1.0f);
  EXPECT_EQ(world_lights()[0].green, 150);

  // Without lights: the entry, no lights.
  clear_light_batches();
  // Needed besides the batch clear, or the two lights from above would still be in the list.
  clear_light_lists();
  collect_light_fixtures("arena", false, 1.0f);
  EXPECT_EQ(fire_model_batch().size(), 1u);
  EXPECT_TRUE(world_lights().empty());

  // A dungeon halves the radius; a spent fire level queues nothing.
  clear_light_batches();
  collect_light_fixtures("deathzone", true, 1.0f);
  ASSERT_EQ(world_lights().size(), 2u);
  EXPECT_NEAR(world_lights()[0].radius, base_radius / 2.0f, 1.0f);
  EXPECT_NEAR(world_lights()[1].radius, flame_radius / 2.0f, 1.0f);
  clear_light_batches();
  clear_light_lists();
  // The map is the open one again, so it is the tiny fire level alone that stops both entry and
  // lights.
  collect_light_fixtures("arena", true, 0.004f);
  EXPECT_TRUE(fire_model_batch().empty());
  EXPECT_TRUE(world_lights().empty());
}

TEST_F(LightBatches, FlameCountIsClampedAndRingFlamesSortFarthestFirst) {
  world_turn_view() = town_view();
  const map3d::ModelObject fire = model_at("ring", 6501.4f, 2100.0f, 10.0f);
  struct Case {
    int flames;
    int count;
  };
  // Counts are held between 1 and 7, so -5 and 0 give one flame and 12 gives seven.
  for (const Case c : {Case{-5, 1}, Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{7, 7}, Case{12, 7}}) {
    // A copy, so the changed flame count and ring stay out of the shared table of kinds.
    FireModelKind kind = fire_model_kinds()[0];
    kind.flames = c.flames;
    kind.ring_radius = 2.0f;
    queue_fire_model(kind, fire.transform, false, 6501.4f, 2384.4f, 1.0f);
    ASSERT_EQ(fire_model_batch().size(), 1u) << c.flames;
    const FireModelEntry& e = fire_model_batch()[0];
    ASSERT_EQ(e.flame_count, c.count) << c.flames;
    std::vector<bool> seen(static_cast<std::size_t>(c.count), false);
    for (int j = 0; j < e.flame_count; ++j) {
      const FlameEntry& f = e.flames[static_cast<std::size_t>(j)];
      if (j > 0) {
        // No flame lies deeper than the one before it, so blending runs from back to front.
        EXPECT_LE(f.depth, e.flames[static_cast<std::size_t>(j - 1)].depth);
      }
      ASSERT_GE(f.index, 0);
      ASSERT_LT(f.index, c.count);
      // Sorting moves the entries, but each keeps its place on the ring as its index; together
      // they must cover every place once.
      seen[static_cast<std::size_t>(f.index)] = true;
      if (c.count > 1) {
        // Odd places are dimmer whatever the sorted order: three flames have 1.0, 0.82 and 1.0 by
        // index.
        EXPECT_FLOAT_EQ(f.brightness, f.index % 2 != 0 ? 0.82f : 1.0f);
      }
    }
    for (bool s : seen) EXPECT_TRUE(s) << c.flames;
    clear_light_batches();
  }
}

TEST_F(LightBatches, LampModelsAreLitOnlyWhenLightsAreOn) {
  world_turn_view() = town_view();
  map3d::set_model_objects({model_at("m2-desert_lamp01", 6501.4f, 2100.0f, 10.0f)});
  collect_light_fixtures("arena", false, 1.0f);
  // Unlike a fire model, which still queues its flame, a lamp model has nothing to draw without
  // lights.
  EXPECT_TRUE(lamp_model_batch().empty());
  collect_light_fixtures("arena", true, 1.0f);
  ASSERT_EQ(lamp_model_batch().size(), 2u);
  // Two lamp points on one model, with two lights each.
  ASSERT_EQ(world_lights().size(), 4u);
  const LightFixtureEntry& first = lamp_model_batch()[0];
  const LightFixtureEntry& second = lamp_model_batch()[1];
  // The points lie 8.5 to either side, so they are 17 * 724 / 284.4, about 43.3 pixels, apart.
  EXPECT_NEAR(first.x - second.x, 2.0f * 8.5f * 724.0f / 284.4f, 0.1f);
  // The first lamp point lands at world (6509.9, 2100).
  const std::uint32_t hash = (2100u * 19349663u) ^ (6509u * 73856093u);
  // The position loses its fraction before hashing: 6509.9 counts as 6509.
  EXPECT_EQ(first.hash, hash);
  EXPECT_NEAR(world_lights()[0].radius, 255.0f * 724.0f / 284.4f, 1.0f);
  EXPECT_EQ(world_lights()[1].green, 206);
}

TEST_F(LightBatches, NonFiniteViewOrTransformIsRefusedWithOneLogLine) {
  qm::test::LogCapture log;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  world_turn_view() = town_view();
  map3d::ModelObject bad = model_at("brasero", 6501.4f, 2100.0f, 10.0f);
  // One broken entry of the matrix is enough to drop this model; the second, good one must still
  // be collected.
  bad.transform[5] = kNaN;
  map3d::set_model_objects({bad, model_at("brasero", 6501.4f, 2100.0f, 10.0f)});
  for (int frame = 0; frame < 3; ++frame) collect_light_fixtures("vuzariv", true, 1.0f);
  // No clear between the three calls, so the good fire is there three times while the broken one
  // is logged once.
  EXPECT_EQ(fire_model_batch().size(), 3u);  // the good fire, each frame
  EXPECT_EQ(log.count("model transform is not finite"), 1u);

  for (const float value : {kNaN, kInf}) {
    // The pointers aim into the shared view itself. Assigning town_view() below replaces its
    // contents in place, so they stay valid.
    for (float* field : {&world_turn_view().forward[1], &world_turn_view().f,
                         &world_turn_view().origin_x, &world_turn_view().stretch}) {
      clear_light_batches();
      clear_light_lists();
      world_turn_view() = town_view();
      *field = value;
      collect_light_fixtures("vuzariv", true, 1.0f);
      // The second call with the same broken view is refused silently.
      collect_light_fixtures("vuzariv", true, 1.0f);
      EXPECT_TRUE(wall_lamp_batch().empty());
      EXPECT_TRUE(fire_model_batch().empty());
      EXPECT_TRUE(world_lights().empty());
      world_turn_view() = town_view();
      // A usable view in between makes the next broken one be logged again.
      collect_light_fixtures("vuzariv", true, 1.0f);
      EXPECT_EQ(wall_lamp_batch().size(), 1u);
    }
  }
  // Two values times four fields, one line for each.
  EXPECT_EQ(log.count("world-turn view is not usable"), 8u);
  clear_light_batches();
  // Zero is finite but no usable stretch, so it is refused like the others.
  world_turn_view().stretch = 0.0f;
  collect_light_fixtures("vuzariv", true, 1.0f);
  EXPECT_TRUE(fire_model_batch().empty());
}

TEST_F(LightBatches, AnyLampPostValuesAreSafe) {
  game.map_key = "deathzone";
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  // Moving the lights up or sideways from these positions must not overflow, and the hash is
  // expected to wrap in 32 bits. The map is dark, so both posts really go through the whole
  // calculation.
  queue_lamp_post(game, max, min, 0xFFFFFFFFu, 0xFFFFFFFFu);
  queue_lamp_post(game, min, max, 0u, 0xFFFFFFFFu);
  ASSERT_EQ(lamp_post_batch().size(), 2u);
  EXPECT_EQ(lamp_post_batch()[0].hash, (0xFFFFFFFFu * 19349663u) ^ (0xFFFFFFFFu * 73856093u));
  for (const LightFixtureEntry& e : lamp_post_batch()) {
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.flicker));
  }
}

}  // namespace
