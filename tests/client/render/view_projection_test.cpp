/*
 * Checks how world points become screen points and 2D affine maps when the sprite world is drawn
 * inside the 3D view. The tests set fields of one shared state object and then call the projection
 * functions, which read the camera, the options and the terrain callbacks from it. A ground point
 * is first moved by anchor, origin, offsets, ramp and displacement, then given a terrain height
 * and projected; the results are compared with numbers worked out by hand. Since the state is
 * shared, it is reset around each test and, where callbacks refer to locals, between table rows.
 */
#include "client/render/view_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "client/render/sprite_hooks.h"

namespace {

using namespace qm::shared::render;

// view_projection_state() hands out a reference to shared state, so a reset on both sides keeps a
// test from seeing or leaving settings.
class ViewProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { view_projection_state() = ViewProjectionState{}; }
  void TearDown() override { view_projection_state() = ViewProjectionState{}; }

  // The 3D map view drawing its 2D world, camera looking straight down from
  // height 100: a map pixel (x, y) on flat ground lands at
  // (400 + 7.24 x, 300 + 7.24 y).
  static ViewProjectionState& top_down() {
    // Sets only these fields and relies on the reset state for the axes and an eye above (0, 0).
    // The scale is 724 / 100 = 7.24. Options that were set earlier stay as they are.
    ViewProjectionState& s = view_projection_state();
    s.view_active = true;
    s.drawing_in_view = true;
    s.eye_z = 100.0f;
    return s;
  }

  // Looking along +y and down (forward (0, 0.6, -0.8)) from (0, -1000, 1000):
  // the origin has depth 1400 and raising it by 64 takes 51.2 off.
  static ViewProjectionState& tilted() {
    ViewProjectionState& s = view_projection_state();
    s.view_active = true;
    s.drawing_in_view = true;
    s.eye_x = 0.0f;
    s.eye_y = -1000.0f;
    s.eye_z = 1000.0f;
    // The three axes have length 1 and stand at right angles: 0.36 + 0.64 = 1 and 0.6 * 0.8 - 0.8
    // * 0.6 = 0. Without that, depths and screen offsets would not be true distances.
    s.forward = {0.0f, 0.6f, -0.8f};
    s.up = {0.0f, 0.8f, 0.6f};
    s.right = {1.0f, 0.0f, 0.0f};
    return s;
  }
};

TEST_F(ViewProjectionTest, ProjectsOnlyBeyondTheNearDepth) {
  const ViewProjectionState& s = view_projection_state();
  // With the eye at the origin looking down, a point at height z has depth -z. The near depth of
  // 16 itself still counts as seen.
  const struct {
    float z;
    bool seen;
    float depth, x, y;
  } cases[] = {
      {-20.0f, true, 20.0f, 400.0f, 300.0f},
      {-16.0f, true, 16.0f, 400.0f, 300.0f},
      {-10.0f, false, 10.0f, -100000.0f, -100000.0f},
      {5.0f, false, -5.0f, -100000.0f, -100000.0f},
  };
  for (const auto& c : cases) {
    ScreenPoint p;
    EXPECT_EQ(project_to_screen(s, 0.0f, 0.0f, c.z, p), c.seen) << c.z;
    // The depth is filled in even for a point that is refused, while x and y get the far
    // off-screen value.
    EXPECT_FLOAT_EQ(p.depth, c.depth) << c.z;
    EXPECT_FLOAT_EQ(p.x, c.x) << c.z;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.z;
  }
}

TEST_F(ViewProjectionTest, ScreenPositionFollowsAxesFocalLengthAndSquash) {
  ViewProjectionState& s = view_projection_state();
  // The squash pulls y toward the pivot and leaves x alone: 300 - 362 = -62 lies 262 above the
  // pivot at 200, half of that is 131, so y ends at 69.
  s.squash_factor = 0.5f;
  s.squash_pivot_y = 200.0f;
  ScreenPoint p;
  // v = (10, -20, -40): x 400 + 10*724/40, y before squash 300 - 20*724/40.
  ASSERT_TRUE(project_to_screen(s, 10.0f, -20.0f, -40.0f, p));
  EXPECT_FLOAT_EQ(p.x, 400.0f + 181.0f);
  EXPECT_FLOAT_EQ(p.y, (300.0f - 362.0f - 200.0f) * 0.5f + 200.0f);
}

TEST_F(ViewProjectionTest, NormalizedDepthSpansNearToFarPlane) {
  // The scale is not linear: depth 32 gives 40000 / 39984 * (1 - 16 / 32) = 0.5002, so half the
  // range is spent between 16 and 32. Depths outside 16 to 40000 are clamped to 0 or 1.
  const struct {
    float view_depth, expected;
  } cases[] = {{16.0f, 0.0f}, {40000.0f, 1.0f}, {1e7f, 1.0f}, {8.0f, 0.0f}, {32.0f, 0.5002f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(normalize_depth(c.view_depth), c.expected, 1e-4) << c.view_depth;
  }
}

TEST_F(ViewProjectionTest, HdSpritesNeedTheViewItsWorldPassAndNoSuspension) {
  // The three conditions must hold together. The suspension is a count, so 2 turns the sprites off
  // just as 1 does.
  const struct {
    bool active, in_view;
    int suspended;
    bool enabled;
  } cases[] = {{true, true, 0, true},  {false, true, 0, false}, {true, false, 0, false},
               {true, true, 1, false}, {true, true, 2, false}};
  for (const auto& c : cases) {
    ViewProjectionState& s = top_down();
    s.view_active = c.active;
    s.drawing_in_view = c.in_view;
    s.suspension_count = c.suspended;
    EXPECT_EQ(hd_sprites_enabled(), c.enabled) << c.active << c.in_view << c.suspended;
    ViewProjection map;
    // A marker value that shows whether a refused projection wrote to the map.
    map.c = 123.0f;
    EXPECT_EQ(project_world_point(10.0f, 20.0f, map), c.enabled);
    if (!c.enabled) {
      EXPECT_FLOAT_EQ(map.c, 123.0f) << "left untouched";
    }
  }
}

TEST_F(ViewProjectionTest, FlatGroundGivesUniformScaleAboutThePoint) {
  top_down();
  ViewProjection map;
  ASSERT_TRUE(project_world_point(10.0f, 20.0f, map));
  EXPECT_TRUE(map.valid);
  // The map is x' = a x + b y + c and y' = d x + e y + f. On flat ground seen from straight above,
  // a and e are the scale and there is no shear.
  EXPECT_FLOAT_EQ(map.a, 7.24f);
  EXPECT_FLOAT_EQ(map.e, 7.24f);
  EXPECT_FLOAT_EQ(map.b, 0.0f);
  EXPECT_FLOAT_EQ(map.d, 0.0f);
  EXPECT_NEAR(map.map_x(10.0f, 20.0f), 472.4f, 1e-3);
  EXPECT_NEAR(map.map_y(10.0f, 20.0f), 444.8f, 1e-3);
  // A depth of -1 stands for "no depth", outside the 0 to 1 that normalize_depth answers.
  EXPECT_FLOAT_EQ(map.depth, -1.0f) << "no depth without refinement";

  view_projection_state().options.scale_override = true;
  view_projection_state().scale_override_factor = 2.0f;
  ASSERT_TRUE(project_world_point(10.0f, 20.0f, map));
  // The factor doubles the scale, 7.24 to 14.48, and the translation makes up for it: 472.4 - 10 *
  // 14.48 = 327.6 instead of 400.
  EXPECT_FLOAT_EQ(map.a, 14.48f);
  EXPECT_NEAR(map.map_x(10.0f, 20.0f), 472.4f, 1e-3) << "the point itself stays put";
}

TEST_F(ViewProjectionTest, PointBehindTheEyeIsSentFarOffScreen) {
  ViewProjectionState& s = top_down();
  // The eye is now below the ground and looks down, so the ground point has depth -50.
  s.eye_z = -50.0f;
  s.options.depth_refinement = true;
  ViewProjection map;
  // The call still answers true, as the sprite does belong to the view. That the point cannot be
  // seen is told by valid, and the map moves the sprite 100000 pixels away without scaling it.
  ASSERT_TRUE(project_world_point(10.0f, 20.0f, map));
  EXPECT_FALSE(map.valid);
  EXPECT_FLOAT_EQ(map.a, 1.0f);
  EXPECT_FLOAT_EQ(map.e, 1.0f);
  EXPECT_FLOAT_EQ(map.b, 0.0f);
  EXPECT_FLOAT_EQ(map.d, 0.0f);
  EXPECT_FLOAT_EQ(map.c, -100000.0f);
  EXPECT_FLOAT_EQ(map.f, -100000.0f);
  // Refinement is on, yet a point that cannot be seen gets no depth.
  EXPECT_FLOAT_EQ(map.depth, -1.0f);
}

TEST_F(ViewProjectionTest, DepthRefinementAnswersTheNormalizedDepth) {
  ViewProjectionState& s = top_down();
  s.options.depth_refinement = true;
  ViewProjection map;
  ASSERT_TRUE(project_world_point(0.0f, 0.0f, map));
  EXPECT_FLOAT_EQ(map.depth, normalize_depth(100.0f));

  // A raised height nearer the eye wins.
  s.options.raised_height = 40.0f;
  ASSERT_TRUE(project_world_point(0.0f, 0.0f, map));
  EXPECT_FLOAT_EQ(map.depth, normalize_depth(60.0f));

  // A depth bias pulls the tested depth toward the eye; without the test it
  // gives no depth at all.
  s.options.depth_bias = 30.0f;
  ASSERT_TRUE(project_world_point(0.0f, 0.0f, map));
  // The raised height is still set, so the bias works on 60: 60 - 30 = 30.
  EXPECT_FLOAT_EQ(map.depth, normalize_depth(30.0f));
  s.options.depth_refinement = false;
  ASSERT_TRUE(project_world_point(0.0f, 0.0f, map));
  EXPECT_FLOAT_EQ(map.depth, -1.0f);
}

// Where the terrain function is asked tells which ground point was projected.
struct TerrainLog {
  // Points in the order they were asked for; the tests read both the number of calls and the
  // coordinates.
  std::vector<std::pair<float, float>> asked;
  float height = 0.0f;
  // The function keeps a pointer to this log, so the log must stay in place for as long as the
  // state may call it.
  std::function<float(float, float)> function() {
    return [this](float x, float y) {
      asked.emplace_back(x, y);
      return height;
    };
  }
};

TEST_F(ViewProjectionTest, AnchorLockRequestProjectsTheFirstPointForEveryCall) {
  ViewProjectionState& s = top_down();
  TerrainLog terrain;
  s.terrain_height = terrain.function();
  // A request, not yet a lock: the first projection stores its own point as the anchor and sets
  // anchor_locked.
  s.options.anchor_lock_request = true;
  ViewProjection first;
  ViewProjection second;
  ASSERT_TRUE(project_world_point(10.0f, 20.0f, first));
  ASSERT_TRUE(project_world_point(50.0f, 60.0f, second));
  EXPECT_TRUE(s.options.anchor_locked);
  EXPECT_FLOAT_EQ(s.options.anchor_x, 10.0f);
  EXPECT_FLOAT_EQ(s.options.anchor_y, 20.0f);
  ASSERT_EQ(terrain.asked.size(), 2u);
  // The second call passed (50, 60) but the ground was looked up at the anchor, so both sprites
  // share one place and depth on the ground.
  EXPECT_EQ(terrain.asked[0], terrain.asked[1]);
  EXPECT_EQ(terrain.asked[1], std::make_pair(10.0f, 20.0f));
  // The second draw keeps its shape around the anchor's place.
  EXPECT_NEAR(second.map_x(10.0f, 20.0f), first.map_x(10.0f, 20.0f), 1e-3);
}

TEST_F(ViewProjectionTest, HeightRampShiftsTheProjectedGroundPoint) {
  // The ramp height at the nearest place on the segment is added to y. Halfway between 0 and -40
  // it is -20, so y 20 becomes 0; past the end it stays at -40, giving -20. A segment of length 1
  // or less takes the start height, which avoids dividing by almost nothing.
  const struct {
    const char* name;
    float start_x, start_y, start_h, end_x, end_y, end_h;
    float x, y, expected_y;
  } cases[] = {
      {"zero length uses the start height", 5, 5, -30, 5, 5, 99, 10, 20, -10},
      {"length 1 counts as zero", 0, 0, 7, 1, 0, 99, 10, 20, 27},
      {"middle of the segment", 0, 0, 0, 100, 0, -40, 50, 20, 0},
      {"before the start clamps", 0, 0, 10, 100, 0, -40, -50, 20, 30},
      {"past the end clamps", 0, 0, 10, 100, 0, -40, 500, 20, -20},
  };
  for (const auto& c : cases) {
    ViewProjectionState& s = top_down();
    TerrainLog terrain;
    s.terrain_height = terrain.function();
    s.options.height_ramp = true;
    s.options.ramp_start_x = c.start_x;
    s.options.ramp_start_y = c.start_y;
    s.options.ramp_start_height = c.start_h;
    s.options.ramp_end_x = c.end_x;
    s.options.ramp_end_y = c.end_y;
    s.options.ramp_end_height = c.end_h;
    ViewProjection map;
    ASSERT_TRUE(project_world_point(c.x, c.y, map)) << c.name;
    ASSERT_EQ(terrain.asked.size(), 1u) << c.name;
    EXPECT_FLOAT_EQ(terrain.asked[0].first, c.x) << c.name;
    EXPECT_FLOAT_EQ(terrain.asked[0].second, c.expected_y) << c.name;
    // Drops the terrain function, which points into this row's log, before that log goes away.
    s = ViewProjectionState{};
  }
}

TEST_F(ViewProjectionTest, OffsetsDisplacementAndOriginMoveTheGroundPoint) {
  ViewProjectionState& s = top_down();
  TerrainLog terrain;
  s.terrain_height = terrain.function();
  s.world_origin_x = 1000.0f;
  s.world_origin_y = 2000.0f;
  s.options.point_offset_x = 3.0f;
  s.options.point_offset_y = 4.0f;
  std::pair<float, float> displaced_at;
  s.ground_displacement = [&](float x, float y) {
    displaced_at = {x, y};
    return 5.0f;
  };
  ViewProjection map;
  ASSERT_TRUE(project_world_point(10.0f, 20.0f, map));
  // Origin and offset come first: 1000 + 10 + 3 = 1013 and 2000 + 20 + 4 = 2024. The displacement
  // is asked there.
  EXPECT_EQ(displaced_at, std::make_pair(1013.0f, 2024.0f));
  ASSERT_EQ(terrain.asked.size(), 1u);
  // The 5 it answered is added to y before the terrain is asked, so the height belongs to the
  // displaced point.
  EXPECT_EQ(terrain.asked[0], std::make_pair(1013.0f, 2029.0f));
}

TEST_F(ViewProjectionTest, GroundAlignedMapFollowsTheLocalSlope) {
  tilted();
  // The map is now built from three projected points, the ground point and its neighbours 8 units
  // along x and y, instead of one uniform scale.
  view_projection_state().options.ground_aligned = true;
  ViewProjection map;
  ASSERT_TRUE(project_world_point(0.0f, 0.0f, map));
  ScreenPoint o, r, b;
  ASSERT_TRUE(project_to_screen(view_projection_state(), 0, 0, 0, o));
  ASSERT_TRUE(project_to_screen(view_projection_state(), 8, 0, 0, r));
  ASSERT_TRUE(project_to_screen(view_projection_state(), 0, 8, 0, b));
  // With numbers: a step along x at depth 1400 gives a = 724 / 1400 = 0.517. A step along y runs
  // away from the camera and up the screen, giving e of about -0.368.
  EXPECT_FLOAT_EQ(map.a, (r.x - o.x) / 8);
  EXPECT_FLOAT_EQ(map.d, (r.y - o.y) / 8);
  EXPECT_FLOAT_EQ(map.b, (b.x - o.x) / 8);
  EXPECT_FLOAT_EQ(map.e, (b.y - o.y) / 8);
  EXPECT_NE(map.e, map.a) << "a tilted camera squashes the ground";
  EXPECT_NEAR(map.map_x(0, 0), o.x, 1e-3);
  EXPECT_NEAR(map.map_y(0, 0), o.y, 1e-3);
}

TEST_F(ViewProjectionTest, TerrainLiftClearsNearbyTerrainUpTo96) {
  // The tall wall at 200 has view depth 606 + 800 * 0.8 = 1246, which would ask for (1400 - 1246)
  // / 0.8 + 4 = 196.5 and is cut to 96.
  const struct {
    const char* name;
    float wall_height;
    float expected;
  } cases[] = {
      // The sample 10 beyond on the wall has view depth 606 + (1000 - 50) * 0.8
      // = 1366: lift (1400 - 1366) / 0.8 + 4.
      {"low wall", 50.0f, 46.5f},
      {"tall wall is capped", 200.0f, 96.0f},
      {"terrain within 1 unit is ignored", 1.0f, 0.0f},
      {"no terrain above", -5.0f, 0.0f},
  };
  for (const auto& c : cases) {
    ViewProjectionState& s = tilted();
    int calls = 0;
    // The wall begins beyond y 5, so the foot at y 0 stands on level ground with the wall behind
    // it. The wall height is copied into the lambda, while calls is shared with it.
    s.terrain_height = [&, wall = c.wall_height](float, float y) {
      ++calls;
      return y > 5.0f ? wall : 0.0f;
    };
    EXPECT_NEAR(compute_terrain_lift(s, 0.0f, 0.0f, 0.0f), c.expected, 1e-3) << c.name;
    // Twelve terrain lookups make one computation. A change in how many samples are taken must
    // change this and the 24 below.
    EXPECT_EQ(calls, 12) << c.name;
    EXPECT_NEAR(compute_terrain_lift(s, 0.0f, 0.0f, 0.0f), c.expected, 1e-3) << c.name;
    EXPECT_EQ(calls, 12) << c.name << ": same inputs are answered from the memo";
    s.eye_x = 0.5f;
    compute_terrain_lift(s, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(calls, 24) << c.name << ": a moved eye computes again";
    // The terrain function refers to this row's calls counter, so it must not outlive the row.
    s = ViewProjectionState{};
  }
}

TEST_F(ViewProjectionTest, TerrainLiftWithoutTerrainOrUnderTheEyeIsZero) {
  ViewProjectionState& s = tilted();
  EXPECT_FLOAT_EQ(compute_terrain_lift(s, 0.0f, 0.0f, 0.0f), 0.0f);
  s.terrain_height = [](float, float) { return 500.0f; };
  // The point has the eye's own x and y, so there is no horizontal direction from the eye to it.
  // The answer is 0 although the terrain is 500 high everywhere.
  EXPECT_FLOAT_EQ(compute_terrain_lift(s, 0.0f, -1000.0f, 0.0f), 0.0f) << "under the eye";
}

TEST_F(ViewProjectionTest, TerrainLiftNearsTheDepthOfALiftedPoint) {
  ViewProjectionState& s = tilted();
  // The same ground as the low wall case, so the lift is 46.5 and the depth goes from 1400 to
  // 1362.8.
  s.terrain_height = [](float, float y) { return y > 5.0f ? 50.0f : 0.0f; };
  s.options.depth_refinement = true;
  ViewProjection plain;
  ASSERT_TRUE(project_world_point(0.0f, 0.0f, plain));
  s.options.terrain_lift = true;
  ViewProjection lifted;
  ASSERT_TRUE(project_world_point(0.0f, 0.0f, lifted));
  // 46.5 units up: 46.5 * 0.8 nearer.
  EXPECT_FLOAT_EQ(lifted.depth, normalize_depth(1400.0f - 46.5f * 0.8f));
  EXPECT_LT(lifted.depth, plain.depth);
}

TEST_F(ViewProjectionTest, LabelPointIsFlatWithoutTheView) {
  ViewProjectionState& s = view_projection_state();
  s.label_view_origin_x = 100.0f;
  s.label_view_origin_y = 50.0f;
  float x = 0.0f, y = 0.0f;
  // Without the view a label is only shifted: 300 - 100 = 200 across, and 400 - 50 - 95 = 255
  // down, as its height moves it up the screen.
  EXPECT_TRUE(project_label_point(300.0f, 400.0f, 95.0f, x, y));
  EXPECT_FLOAT_EQ(x, 200.0f);
  EXPECT_FLOAT_EQ(y, 255.0f);

  top_down();
  s.world_origin_x = 999.0f;  // labels pass world coordinates already
  EXPECT_TRUE(project_label_point(10.0f, 20.0f, 0.0f, x, y));
  EXPECT_FLOAT_EQ(x, 472.4f);
  // The label is 90 high under an eye at 100, closer than the near depth of 16, so it is refused.
  EXPECT_FALSE(project_label_point(10.0f, 20.0f, 90.0f, x, y)) << "depth 10";
}

TEST_F(ViewProjectionTest, SavedDrawStateComesBackWhole) {
  ViewProjectionState& s = top_down();
  // Values other than the defaults, so a restore that merely reset the options would not pass.
  s.options.anchor_locked = true;
  s.options.anchor_x = 12.0f;
  s.options.ramp_end_height = 3.0f;
  const SpriteDrawState saved = save_sprite_draw_state();
  s.options = ViewOptions{};
  s.drawing_in_view = false;
  s.suspension_count = 4;
  restore_sprite_draw_state(saved);
  EXPECT_EQ(save_sprite_draw_state(), saved);
  // Holds only if the pass flag and the suspension count came back as well; view_active was not
  // touched.
  EXPECT_TRUE(hd_sprites_enabled());

  s.options.terrain_lift = true;
  // Puts back the options alone, for callers that changed nothing else.
  restore_view_options(saved.options);
  EXPECT_EQ(s.options, saved.options);
}

// A frame 6 wide and 30 tall whose flat shadow starts at (90, 52), drawn for
// a character at (100, 50): where its corners lie on the 3D view's ground.
TEST_F(ViewProjectionTest, CastShadowLiesOnTheGroundTurnedWithTheView) {
  // The foot lies at the flat offset (-10, 2) from the character, laid along the view's ground
  // axes. Turned a quarter, right is (0, -1) and the way toward the viewer is (1, 0), so (100, 50)
  // becomes (102, 60). Looking straight down, forward has no ground part and the 2 is dropped,
  // leaving y at 50.
  const struct {
    const char* name;
    float rotation;
    Vec3 right, forward;
    bool anchored;
    float base_x, base_y;
    // (0, 0), (6, 0) and (0, -30) of the quad: its foot corners and a top corner
    float foot_x, foot_y, foot_right_x, foot_right_y, top_x, top_y;
  } cases[] = {
      {"unturned, it keeps the flat layout", 0.0f, {1, 0, 0}, {0, -0.6f, -0.8f}, false, 100, 50,
       90, 52, 96, 52, 60.4543f, 42.4001f},
      {"the anchor is the foot it stands on", 0.0f, {1, 0, 0}, {0, -0.6f, -0.8f}, true, 120, 60,
       90, 52, 96, 52, 60.4543f, 42.4001f},
      {"turned a quarter, it turns with the view", 90.0f, {0, -1, 0}, {-0.6f, 0, -0.8f}, false,
       100, 50, 102, 60, 102, 54, 92.4001f, 89.5457f},
      {"looking straight down, the foot offset has no ground direction", 0.0f, {1, 0, 0},
       {0, 0, -1}, false, 100, 50, 90, 50, 96, 50, 60.4543f, 40.4001f},
  };
  for (const auto& c : cases) {
    ViewProjectionState& s = tilted();
    s.rotation_degrees = c.rotation;
    // These must follow tilted(), which sets its own axes.
    s.right = c.right;
    s.forward = c.forward;
    s.options.anchor_locked = c.anchored;
    // Set in each row but used only where the anchor is locked. There the base becomes (120, 60),
    // while the corners stay where the unanchored row has them.
    s.options.anchor_x = 120.0f;
    s.options.anchor_y = 60.0f;
    const ViewShadow shadow = view_shadow(100.0f, 50.0f, 90.0f, 52.0f);
    EXPECT_FLOAT_EQ(shadow.base_x, c.base_x) << c.name;
    EXPECT_FLOAT_EQ(shadow.base_y, c.base_y) << c.name;
    const sf::Vector2f foot = shadow.transform.transformPoint(0.0f, 0.0f);
    const sf::Vector2f foot_right = shadow.transform.transformPoint(6.0f, 0.0f);
    // The quad's y runs from 0 at the foot to -30 at the top.
    const sf::Vector2f top = shadow.transform.transformPoint(0.0f, -30.0f);
    EXPECT_NEAR(foot.x, c.foot_x, 1e-3) << c.name;
    EXPECT_NEAR(foot.y, c.foot_y, 1e-3) << c.name;
    EXPECT_NEAR(foot_right.x, c.foot_right_x, 1e-3) << c.name;
    EXPECT_NEAR(foot_right.y, c.foot_right_y, 1e-3) << c.name;
    EXPECT_NEAR(top.x, c.top_x, 1e-3) << c.name;
    EXPECT_NEAR(top.y, c.top_y, 1e-3) << c.name;
  }
}

TEST(DepthAnchorSnap, NearTranslationsSnapToWholePixels) {
  // What gets rounded is how far the map moves the given point, not c and f themselves. In the
  // second row y 200 goes to 0.995 * 200 + 2 = 201, a move of 1, so f becomes 1 although it was 2.
  const struct {
    const char* name;
    ViewProjection map;
    float x, y;
    bool non_affine;
    float a, b, c, d, e, f;
  } cases[] = {
      {"moves by (10.4, -3.6)", {1, 0, 10.4f, 0, 1, -3.6f}, 100, 200, false, 1, 0, 10, 0, 1, -4},
      {"scale within 0.01 still snaps", {1.005f, 0, 3.2f, 0, 0.995f, 2.0f}, 0, 200, false, 1,
       0, 3, 0, 1, 1},
      {"halves round away from zero", {1, 0, 0.5f, 0, 1, -0.5f}, 0, 0, false, 1, 0, 1, 0, 1, -1},
      {"scale 1.02 is kept", {1.02f, 0, 10.4f, 0, 1.02f, -3.6f}, 100, 200, true, 1.02f, 0, 10.4f,
       0, 1.02f, -3.6f},
      {"shear is kept", {1, 0.02f, 0, 0, 1, 0}, 5, 5, true, 1, 0.02f, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so the test fails if the function does not
    // write it.
    bool non_affine = !c.non_affine;
    const ViewProjection m = snap_translation(c.map, c.x, c.y, non_affine);
    EXPECT_EQ(non_affine, c.non_affine) << c.name;
    EXPECT_FLOAT_EQ(m.a, c.a) << c.name;
    EXPECT_FLOAT_EQ(m.b, c.b) << c.name;
    EXPECT_NEAR(m.c, c.c, 1e-4) << c.name;
    EXPECT_FLOAT_EQ(m.d, c.d) << c.name;
    EXPECT_FLOAT_EQ(m.e, c.e) << c.name;
    EXPECT_NEAR(m.f, c.f, 1e-4) << c.name;
  }
}

}  // namespace
