// The 3D view's camera: the stretch over the pitch, the yaw turn the short
// way, zoom and ground easing, where the focus lands, the round trip of the
// projection and its inverse, and the copies the 2D renderer and the lighting
// read, all through the game the client builds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/effects/lighting/view_ground.h"
#include "client/map3d/map3d_view.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

constexpr float kDegrees = 0.017453292f;

// Tests reach the camera by two ways: camera_at() publishes one from plain numbers, while
// update_camera() derives it from the game's 2D camera, the map's ground and view_state(). Both
// leave their result in map3d::camera(), so the later call replaces the earlier one.
class Camera3d : public ::testing::Test {
 protected:
  // update_camera() also writes the 2D renderer's projection state, which is process-wide. It is
  // copied here and put back by the destructor, or a later test in the same process would start
  // from this test's camera.
  Camera3d() : saved_view_(render::view_projection_state()) {}
  ~Camera3d() override { render::view_projection_state() = saved_view_; }

  // A map whose ground has relief, at a constant height the test sets: its
  // height grid and, beneath it, its terrain.
  void relief_map(const std::string& name, float height) {
    // Starting from an empty scene drops what an earlier case did to it, such as cleared samples
    // or the abyss flag, so relief_map() can be called again within one test.
    map3d::state() = map3d::scene_t{};
    map3d::state().name = name;
    set_ground(height);
  }
  // Grid and terrain get the same height, so a test's expected ground holds whichever of the two
  // answers; with the grid cleared, the terrain still gives it.
  static void set_ground(float height) {
    qm::test::level_terrain(map3d::state(), height);
    qm::test::level_grid(map3d::state(), height);
  }

  // The published camera at the 2D view's default pitch and yaw.
  static void camera_at(float zoom, float pitch = 48.0f, float yaw = 0.0f, float ground_z = 0.0f) {
    // The focus is given relative to the view's origin, so on the map it lies at 1000 + 400 = 1400
    // and 2000 + 304 = 2304.
    map3d::setup_camera(1000.0f, 2000.0f, 400.0f, 304.0f, yaw, 800.0f, 600.0f, map3d::scale(),
                        pitch, zoom, ground_z);
  }

  // Measures from the eye to the look-at point, which is the focus lifted 1.1 / scale above the
  // camera's ground. Measuring to the ground itself would give a distance that does not scale
  // exactly with the zoom.
  static float eye_distance() {
    const map3d::camera_t& c = map3d::camera();
    const float dx = c.eye[0] - (c.view_x + c.focus_x);
    const float dy = c.eye[1] - (c.view_y + c.focus_y);
    const float dz = c.eye[2] - (c.ground_z + 1.1f / map3d::scale());
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }

  // Declared first, so it is built before the settings and the game and destroyed after them.
  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  // The ground answers while the view is drawn.
  qm::test::ViewDrawn drawn_;

 private:
  render::ViewProjectionState saved_view_;
};

// Up to pitch 60 the stretch is 1 / cos(pitch), which reaches 2 there. From 60 to 75 a smoothstep
// brings it back to 1, where it stays. At 70 the step is 2/3 of the way: (3 - 4/3) * 4/9 = 0.741,
// so the stretch is 2 - 0.741 = 1.259.
TEST_F(Camera3d, StretchFollowsThePitch) {
  const struct {
    float pitch;
    float stretch;
  } cases[] = {
      {48.0f, 1.0f / std::cos(48.0f * kDegrees)},
      {60.0f, 2.0f},
      {70.0f, 2.0f - (3.0f - 2.0f * (2.0f / 3.0f)) * (2.0f / 3.0f) * (2.0f / 3.0f)},
      {75.0f, 1.0f},
      {85.0f, 1.0f},
  };
  for (const auto& c : cases) {
    camera_at(1.0f, c.pitch);
    EXPECT_NEAR(map3d::camera().stretch, c.stretch, 1e-4f) << "pitch " << c.pitch;
    EXPECT_EQ(map3d::camera().pitch, c.pitch);
  }
  camera_at(1.0f, 70.0f);
  EXPECT_NEAR(map3d::camera().stretch, 1.26f, 0.005f);
}

TEST_F(Camera3d, AYawTurnTakesTheShortWayAndEndsOnItsTarget) {
  map3d::view_state_t& v = map3d::view_state();
  v.yaw = 350.0f;
  v.target_yaw = 80.0f;
  v.rotating = true;
  map3d::advance_view(1.0f / 60.0f);
  // The first step goes up through 0, not down through 180.
  const float first = std::remainder(350.0f + (1.0f - std::exp(-12.0f / 60.0f)) * 90.0f, 360.0f);
  EXPECT_NEAR(v.yaw, first, 1e-3f);
  EXPECT_GT(v.yaw, 0.0f);
  float last = v.yaw;
  int frames = 1;
  // After the first step the yaw is already past the wrap, so a plain comparison can show that it
  // neither turns back nor overshoots. The frame limit ends the loop if the turn never finishes.
  while (v.rotating && frames < 1000) {
    map3d::advance_view(1.0f / 60.0f);
    EXPECT_GE(v.yaw, last) << "frame " << frames;
    EXPECT_LE(v.yaw, 80.0f) << "frame " << frames;
    last = v.yaw;
    ++frames;
  }
  EXPECT_FALSE(v.rotating);
  // Easing alone only approaches the target, so exact equality shows that the last small rest is
  // snapped away.
  EXPECT_EQ(v.yaw, 80.0f);
  // About a second at 60 frames a second.
  EXPECT_LT(frames, 90);
}

TEST_F(Camera3d, ZoomJumpsOnTheFirstReadAndThenEases) {
  ConfigManager::get().display.map3dZoom = 120;
  map3d::view_state_t& v = map3d::view_state();
  map3d::advance_view(0.016f);
  EXPECT_EQ(v.zoom_percent, 120);
  EXPECT_FLOAT_EQ(v.zoom, 1.2f);

  // The wheel moved the setting on.
  v.zoom_percent = 150;
  const float dt = 0.02f;
  map3d::advance_view(dt);
  EXPECT_NEAR(v.zoom, 1.2f + (1.0f - std::exp(-12.0f * dt)) * 0.3f, 1e-5f);
  float t = dt;
  // Thirteen steps of 0.02 bring t to 0.26. Each step multiplies the remaining gap by exp(-12 *
  // dt), so the steps together equal one ease over t, leaving 0.3 * exp(-3.12) = 0.013.
  while (t < 0.25f) {
    map3d::advance_view(dt);
    t += dt;
  }
  // A quarter of a second leaves about a twentieth of the way.
  EXPECT_NEAR(v.zoom, 1.5f - 0.3f * std::exp(-12.0f * t), 1e-3f);
  for (int i = 0; i < 200; ++i) map3d::advance_view(dt);
  EXPECT_EQ(v.zoom, 1.5f);
}

TEST_F(Camera3d, TheZoomSettingIsReadClamped) {
  const struct {
    int setting;
    int percent;
  } cases[] = {{100, 100}, {500, 150}, {10, 90}, {-3, 90}, {130, 130}};
  for (const auto& c : cases) {
    // The setting is read while the view state is fresh, so the state is cleared before
    // zoom_factor() and again before advance_view(). Otherwise a percentage kept from the previous
    // case could hide the new setting. Both paths must clamp to 90 to 150.
    map3d::view_state() = map3d::view_state_t{};
    ConfigManager::get().display.map3dZoom = c.setting;
    EXPECT_FLOAT_EQ(map3d::zoom_factor(), static_cast<float>(c.percent) / 100.0f) << c.setting;
    map3d::view_state() = map3d::view_state_t{};
    map3d::advance_view(0.016f);
    EXPECT_EQ(map3d::view_state().zoom_percent, c.percent) << c.setting;
  }
}

TEST_F(Camera3d, EnteringTheWorldZoomsInToTheSetZoom) {
  ConfigManager::get().display.map3dZoom = 110;
  map3d::start_enter_zoom();
  EXPECT_EQ(map3d::view_state().zoom_percent, 110);
  // The entry starts at 1.9, above the 1.5 that the setting is clamped to, so the clamp must not
  // touch the eased value. From there 0.05 seconds covers 1 - exp(-0.6) = 0.451 of the 0.8 gap and
  // gives about 1.539.
  EXPECT_FLOAT_EQ(map3d::view_state().zoom, 1.9f);
  map3d::advance_view(0.05f);
  EXPECT_NEAR(map3d::view_state().zoom, 1.9f - (1.0f - std::exp(-0.6f)) * 0.8f, 1e-5f);
}

TEST_F(Camera3d, ABrokenFrameTimeMovesNothing) {
  map3d::view_state_t& v = map3d::view_state();
  v.yaw = 10.0f;
  v.target_yaw = 90.0f;
  v.rotating = true;
  v.zoom_percent = 150;
  v.zoom = 1.0f;
  // NaN compares false with everything, so a check for dt <= 0 alone would let it through and
  // spoil the yaw and the zoom for good.
  for (const float dt : {-1.0f, std::nanf(""), 0.0f}) {
    map3d::advance_view(dt);
    EXPECT_EQ(v.yaw, 10.0f) << dt;
    EXPECT_EQ(v.zoom, 1.0f) << dt;
  }
  // A long stall eases no more than a tenth of a second would.
  map3d::advance_view(5.0f);
  // Five seconds counts as 0.1, so the step is 1 - exp(-12 * 0.1) = 0.699 of the 0.5 gap and the
  // zoom ends near 1.349.
  EXPECT_NEAR(v.zoom, 1.0f + (1.0f - std::exp(-1.2f)) * 0.5f, 1e-5f);
}

// The eye's distance goes with 1 / zoom, so zoom 1 stands 1.5 times as far off as zoom 1.5, the
// zoom at which the 3D ground matches the 2D view's scale.
TEST_F(Camera3d, ZoomOneShowsOneAndAHalfTimesAsFarAsZoomOneAndAHalf) {
  camera_at(1.5f);
  const float flat = eye_distance();
  camera_at(1.0f);
  EXPECT_NEAR(eye_distance() / flat, 1.5f, 1e-4f);
  // At zoom 1.5 and pitch 48 a step on the ground near the focus covers as
  // many screen pixels as in the 2D view.
  camera_at(1.5f);
  const float fx = 1400.0f;
  const float fy = 2304.0f;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f, depth = 0.0f;
  ASSERT_TRUE(map3d::project_point(fx, fy, 0.0f, x0, y0, depth));
  ASSERT_TRUE(map3d::project_point(fx + 1.0f, fy, 0.0f, x1, y1, depth));
  ASSERT_TRUE(map3d::project_point(fx, fy + 1.0f, 0.0f, x2, y2, depth));
  EXPECT_NEAR(x1 - x0, 1.0f, 1e-3f);
  // Down the screen the perspective leaves a few hundredths.
  EXPECT_NEAR(y2 - y0, 1.0f, 0.03f);
}

TEST_F(Camera3d, TheViewWithoutATargetIsEightHundredBySixHundredFocusedOnThePlayersTile) {
  game_.camera.x = 3000;
  game_.camera.y = 1500;
  map3d::update_camera(game_, 0.016f);
  const map3d::camera_t& c = map3d::camera();
  EXPECT_EQ(c.view_width, 800.0f);
  EXPECT_EQ(c.view_height, 600.0f);
  EXPECT_EQ(c.half_width, 400.0f);
  EXPECT_EQ(c.horizon, 240.0f);
  // The focal length is half the height over tan(10 degrees), about 1701, which is a vertical
  // field of 20 degrees. The axis meets the screen at row 240, not at the middle row 300.
  EXPECT_NEAR(c.focal, 300.0f / std::tan(10.0f * kDegrees), 0.01f);
  EXPECT_EQ(c.view_x, 3000.0f);
  EXPECT_EQ(c.view_y, 1500.0f);
  EXPECT_EQ(c.focus_x, 400.0f);
  EXPECT_EQ(c.focus_y, 304.0f);
  // The focus point on the ground lies on the screen's centre column, at the
  // focus line; the lifted look-at point on the view's axis.
  float sx = 0.0f, sy = 0.0f, depth = 0.0f;
  ASSERT_TRUE(map3d::project_point(3400.0f, 1804.0f, 0.0f, sx, sy, depth));
  EXPECT_NEAR(sx, 400.0f, 1e-3f);
  EXPECT_NEAR(sy, c.focus_line, 1e-3f);
  ASSERT_TRUE(map3d::project_point(3400.0f, 1804.0f, 1.1f / map3d::scale(), sx, sy, depth));
  EXPECT_NEAR(sx, 400.0f, 1e-3f);
  // The look-at point projects to row 240 before the stretch, which then scales its distance from
  // the focus line. The focus line is the pivot, so the ground point above stays on it whatever
  // the stretch.
  EXPECT_NEAR(sy, (240.0f - c.focus_line) * c.stretch + c.focus_line, 1e-2f);
}

TEST_F(Camera3d, TheSubPixelOffsetMovesTheFocus) {
  // The offset is kept apart from the camera and added at the next update_camera(): 400 + 0.25 and
  // 304 - 0.5.
  map3d::set_focus_offset(0.25f, -0.5f);
  float dx = 0.0f, dy = 0.0f;
  map3d::focus_offset(dx, dy);
  EXPECT_EQ(dx, 0.25f);
  EXPECT_EQ(dy, -0.5f);
  map3d::update_camera(game_, 0.016f);
  EXPECT_EQ(map3d::camera().focus_x, 400.25f);
  EXPECT_EQ(map3d::camera().focus_y, 303.5f);
}

TEST_F(Camera3d, ProjectingAndCastingBackReturnsThePoint) {
  const std::array<float, 3> points[] = {
      {1400.0f, 2304.0f, 0.0f}, {1100.0f, 2100.0f, 35.0f}, {1750.0f, 2500.0f, -20.0f},
      {1390.0f, 1900.0f, 120.0f}};
  for (const float yaw : {0.0f, 90.0f, 217.0f, -90.0f}) {
    for (const float pitch : {48.0f, 66.0f}) {
      camera_at(1.0f, pitch, yaw, 12.0f);
      for (const auto& p : points) {
        float sx = 0.0f, sy = 0.0f, depth = 0.0f;
        ASSERT_TRUE(map3d::project_point(p[0], p[1], p[2], sx, sy, depth));
        std::array<float, 3> origin{};
        std::array<float, 3> direction{};
        // The ray has to be in the same measure as the depth from project_point(), so that origin
        // + direction * depth gives the point back. Points above and below the camera's ground of
        // 12 show that the inverse does not depend on the ground plane.
        map3d::screen_ray(sx, sy, origin, direction);
        for (std::size_t i = 0; i < 3; ++i) {
          EXPECT_NEAR(origin[i] + direction[i] * depth, p[i], 0.05f)
              << "yaw " << yaw << " pitch " << pitch << " axis " << i;
        }
      }
    }
  }
}

TEST_F(Camera3d, PointsNearerThanSixteenAreNotDrawn) {
  camera_at(1.0f);
  const map3d::camera_t& c = map3d::camera();
  const struct {
    const char* what;
    float along;
    bool seen;
  } cases[] = {{"behind the eye", -50.0f, false}, {"just in front", 15.9f, false},
               {"at the near limit", 16.5f, true}, {"far ahead", 900.0f, true}};
  // The points lie on the view axis, so their depth equals the distance along it. A rejected point
  // still reports its true depth, but its screen position becomes -100000, far off any view.
  for (const auto& k : cases) {
    float sx = 0.0f, sy = 0.0f, depth = 0.0f;
    const bool seen = map3d::project_point(c.eye[0] + c.forward[0] * k.along,
                                           c.eye[1] + c.forward[1] * k.along,
                                           c.eye[2] + c.forward[2] * k.along, sx, sy, depth);
    EXPECT_EQ(seen, k.seen) << k.what;
    EXPECT_NEAR(depth, k.along, 0.01f) << k.what;
    if (!k.seen) {
      EXPECT_EQ(sx, -100000.0f) << k.what;
      EXPECT_EQ(sy, -100000.0f) << k.what;
    }
  }
}

TEST_F(Camera3d, TheRendererAndTheLightingProjectWithTheSameCamera) {
  game_.camera.x = 640;
  game_.camera.y = 960;
  // Relief and a quarter turn give the copies a ground height and a yaw that are not zero, so a
  // copy that dropped the height or swapped the axes would differ.
  relief_map("hills", 20.0f);
  map3d::view_state().yaw = 90.0f;
  map3d::update_camera(game_, 0.016f);
  const map3d::camera_t& c = map3d::camera();
  const render::ViewProjectionState& s = render::view_projection_state();
  EXPECT_EQ(s.world_origin_x, 640.0f);
  EXPECT_EQ(s.world_origin_y, 960.0f);
  EXPECT_EQ(s.ground_z, 20.0f);
  EXPECT_EQ(s.focal_length, c.focal);
  EXPECT_EQ(s.squash_factor, c.stretch);
  EXPECT_EQ(s.squash_pivot_y, c.focus_line);
  const WorldTurnView& w = world_turn_view();
  EXPECT_EQ(w.origin_x, 640.0f);
  EXPECT_EQ(w.focus_x, 400.0f);
  EXPECT_EQ(w.focus_y, 304.0f);
  EXPECT_EQ(w.view_width, 800.0f);
  EXPECT_EQ(w.cy, 240.0f);
  EXPECT_EQ(w.pivot_row, c.focus_line);
  EXPECT_EQ(w.ground_height, 20.0f);
  EXPECT_EQ(w.eye_height, c.eye[2]);

  // The first point is the focus on the ground, 640 + 400 and 960 + 304 at height 20. The others
  // lie below and above that ground, so height has to be handled alike in all three projections.
  const std::array<float, 3> points[] = {
      {1040.0f, 1264.0f, 20.0f}, {800.0f, 1500.0f, 0.0f}, {1300.0f, 1000.0f, 60.0f}};
  for (const auto& p : points) {
    float mx = 0.0f, my = 0.0f, md = 0.0f;
    const bool seen = map3d::project_point(p[0], p[1], p[2], mx, my, md);
    render::ScreenPoint r;
    EXPECT_EQ(render::project_to_screen(s, p[0], p[1], p[2], r), seen);
    float lx = 0.0f, ly = 0.0f, ld = 0.0f;
    EXPECT_EQ(project_to_screen(w, p[0], p[1], p[2], lx, ly, ld), seen);
    EXPECT_FLOAT_EQ(r.x, mx);
    EXPECT_FLOAT_EQ(r.y, my);
    EXPECT_FLOAT_EQ(lx, mx);
    EXPECT_FLOAT_EQ(ly, my);
    EXPECT_FLOAT_EQ(ld, md);
  }
}

TEST_F(Camera3d, TheViewAreaIsTheGroundUnderTheCornersAtTheFlatZoom) {
  game_.camera.x = 2000;
  game_.camera.y = 2400;
  relief_map("hills", 30.0f);
  // The area is not valid until a camera has been updated, so a reader has to check the flag
  // before using the quad.
  EXPECT_FALSE(map3d::view_area().view_area_valid);
  map3d::update_camera(game_, 0.016f);
  ASSERT_TRUE(map3d::view_area().view_area_valid);
  const auto quad = map3d::view_area().view_quad;
  // Back under the camera it was taken with, each corner meets its screen
  // corner on the ground plane.
  map3d::setup_view_camera(2000.0f, 2400.0f, 800.0f, 600.0f, 1.5f);
  // The quad's order is top left, top right, bottom right, bottom left.
  const float corner_x[4] = {0.0f, 800.0f, 800.0f, 0.0f};
  const float corner_y[4] = {0.0f, 0.0f, 600.0f, 600.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    float sx = 0.0f, sy = 0.0f, depth = 0.0f;
    ASSERT_TRUE(map3d::project_point(quad[i][0], quad[i][1], 30.0f, sx, sy, depth)) << i;
    EXPECT_NEAR(sx, corner_x[i], 0.1f) << i;
    EXPECT_NEAR(sy, corner_y[i], 0.1f) << i;
  }
}

TEST_F(Camera3d, FarCornersAreHeldAtTheReachFromTheFocus) {
  // Looking at the horizon the upper corners never meet the ground.
  map3d::setup_camera(0.0f, 0.0f, 400.0f, 304.0f, 0.0f, 800.0f, 600.0f, map3d::scale(), 89.0f, 1.0f,
                      50.0f);
  float xs[4] = {};
  float ys[4] = {};
  // At pitch 89 the axis dips one degree below level. The top edge is 240 rows above it, about 8
  // degrees at a focal length of 1701, so its rays climb and need the 4000 limit. The bottom edge
  // is 360 rows below and its rays do reach the ground.
  ASSERT_TRUE(project_view3d(0.0f, 0.0f, 800.0f, 600.0f, xs, ys, 4000.0f));
  for (const int i : {0, 1}) {
    const float dx = xs[i] - 400.0f;
    const float dy = ys[i] - 304.0f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 4000.0f, 0.5f) << i;
    // Away from the eye, which stands at +y at yaw 0.
    EXPECT_LT(ys[i], 304.0f) << i;
  }
  // The lower ones land on the ground at the camera's height.
  for (const int i : {2, 3}) {
    float sx = 0.0f, sy = 0.0f, depth = 0.0f;
    ASSERT_TRUE(map3d::project_point(xs[i], ys[i], 50.0f, sx, sy, depth)) << i;
    EXPECT_NEAR(sy, 600.0f, 0.1f) << i;
  }
}

TEST_F(Camera3d, TheGroundEasesWhileWalkingAndJumpsOnATeleport) {
  game_.camera.x = 1000;
  game_.camera.y = 1000;
  relief_map("hills", 40.0f);
  map3d::update_camera(game_, 0.016f);
  map3d::view_state_t& v = map3d::view_state();
  // The first update has no earlier ground to ease from, so it takes the height at once and
  // remembers the map and the focus it was read for.
  EXPECT_EQ(v.ground, 40.0f);
  EXPECT_EQ(v.ground_map, "hills");
  EXPECT_EQ(v.ground_x, 1000.0f + 400.0f);
  EXPECT_EQ(v.ground_y, 1000.0f + 304.0f);
  EXPECT_EQ(map3d::camera().ground_z, 40.0f);

  // Walking 200 pixels in a frame onto higher ground.
  set_ground(100.0f);
  game_.camera.x += 200;
  map3d::update_camera(game_, 0.05f);
  // The ground eases at 6 per second, half the zoom's rate: 0.05 seconds covers 1 - exp(-0.3) =
  // 0.259 of the 60 gap and gives about 55.6.
  const float eased = 40.0f + (1.0f - std::exp(-0.3f)) * 60.0f;
  EXPECT_NEAR(v.ground, eased, 1e-4f);
  EXPECT_NEAR(map3d::camera().ground_z, eased, 1e-4f);

  // Close enough, it settles on the ground.
  for (int i = 0; i < 200; ++i) map3d::update_camera(game_, 0.05f);
  EXPECT_EQ(v.ground, 100.0f);

  // A teleport of 300 pixels sets it at once.
  set_ground(10.0f);
  game_.camera.y += 300;
  map3d::update_camera(game_, 0.05f);
  EXPECT_EQ(v.ground, 10.0f);

  // So does another map.
  set_ground(70.0f);
  // The position is unchanged here, so the jump comes from the new name alone.
  map3d::state().name = "caves";
  map3d::update_camera(game_, 0.05f);
  EXPECT_EQ(v.ground, 70.0f);
  EXPECT_EQ(v.ground_map, "caves");
}

TEST_F(Camera3d, FlatAndAbyssMapsKeepTheCameraOnZero) {
  const struct {
    const char* what;
    void (*shape)(map3d::scene_t&);
  } cases[] = {
      {"no relief", [](map3d::scene_t& s) { s.height_grid.samples.clear(); }},
      {"an abyss", [](map3d::scene_t& s) { s.ground.abyss_on = true; }},
  };
  for (const auto& k : cases) {
    relief_map("hills", 55.0f);
    k.shape(map3d::state());
    // A fresh state makes the update take the ground at once instead of easing from the previous
    // case.
    map3d::view_state() = map3d::view_state_t{};
    map3d::update_camera(game_, 0.016f);
    EXPECT_EQ(map3d::view_state().ground, 0.0f) << k.what;
    EXPECT_EQ(map3d::camera().ground_z, 0.0f) << k.what;
  }
  // Mountains alone give the ground a range.
  relief_map("hills", 55.0f);
  map3d::state().height_grid.samples.clear();
  map3d::state().ground.mountain_heights.assign(4, 9);
  map3d::state().ground.mountain_gain = 1.0f;
  // Same map and same place as before, so without this reset one frame of 0.016 would cover only
  // about 5 of the 55.
  map3d::view_state() = map3d::view_state_t{};
  map3d::update_camera(game_, 0.016f);
  EXPECT_EQ(map3d::view_state().ground, 55.0f);
}

TEST_F(Camera3d, TheViewFocusIsThePlayersTile) {
  game_.camera.x = 500;
  game_.camera.y = 700;
  map3d::update_camera(game_, 0.016f);
  // 384 and 288 are 12 and 9 tiles of 32, the tile's corner. The camera's own focus of 400 and 304
  // lies half a tile further, at the tile's centre.
  EXPECT_EQ(map3d::view_focus().x, 500.0f + 384.0f);
  EXPECT_EQ(map3d::view_focus().y, 700.0f + 288.0f);
  CPlayer player;
  player.tile_x = 41;
  player.tile_y = 17;
  game_.player = &player;
  map3d::update_camera(game_, 0.016f);
  // The player is a local of this test, while the game lives on until the fixture goes, so the
  // pointer is cleared before it can dangle.
  game_.player = nullptr;
  EXPECT_EQ(map3d::view_focus().x, 41.0f * 32.0f);
  EXPECT_EQ(map3d::view_focus().y, 17.0f * 32.0f);
}

TEST_F(Camera3d, ANewMapResetsTheTurnAndTheTilt) {
  map3d::view_state_t& v = map3d::view_state();
  v.yaw = 180.0f;
  v.target_yaw = 270.0f;
  v.rotating = true;
  v.pitch = 60.0f;
  map3d::reset_view_for_new_map();
  EXPECT_EQ(v.yaw, 0.0f);
  EXPECT_EQ(v.pitch, 48.0f);
  EXPECT_FALSE(v.rotating);
}

TEST_F(Camera3d, APreviewsYawIsSetAndPutBack) {
  camera_at(1.0f, 48.0f, 90.0f);
  // Taken by value, because set_camera_yaw() changes the published camera. The sine and cosine
  // must follow the yaw, or projections would go on using the old turn.
  const map3d::camera_t before = map3d::camera();
  map3d::set_camera_yaw(0.0f);
  EXPECT_EQ(map3d::camera().yaw, 0.0f);
  EXPECT_EQ(map3d::camera().cos_yaw, 1.0f);
  map3d::set_camera_yaw(before.yaw);
  EXPECT_EQ(map3d::camera().yaw, before.yaw);
  EXPECT_EQ(map3d::camera().cos_yaw, before.cos_yaw);
  EXPECT_EQ(map3d::camera().sin_yaw, before.sin_yaw);
}

TEST_F(Camera3d, DegenerateInputsStillGiveAFiniteCamera) {
  const struct {
    const char* what;
    float pitch;
    float zoom;
    float scale;
  } cases[] = {{"straight down", 0.0f, 1.0f, map3d::scale()},
               {"no zoom", 48.0f, 0.0f, map3d::scale()},
               {"no scale", 48.0f, 1.0f, 0.0f}};
  for (const auto& k : cases) {
    map3d::setup_camera(0.0f, 0.0f, 400.0f, 304.0f, 30.0f, 800.0f, 600.0f, k.scale, k.pitch, k.zoom,
                        0.0f);
    const map3d::camera_t& c = map3d::camera();
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(std::isfinite(c.eye[i]) && std::isfinite(c.right[i]) && std::isfinite(c.up[i]) &&
                  std::isfinite(c.forward[i]))
          << k.what << " axis " << i;
    }
    // Finite is not enough: a zero right axis would pass, so its length in the ground plane has to
    // be 1 too.
    EXPECT_NEAR(std::hypot(c.right[0], c.right[1]), 1.0f, 1e-5f) << k.what;
  }
}

TEST_F(Camera3d, TextsOverTheWorldGrowWithTheZoomWhileTheViewIsOn) {
  map3d::view_state().zoom = 1.5f;
  // With the switch off the scale stays 1, even at a zoom of 1.5.
  EXPECT_EQ(map3d::floating_text_scale(), 1.0f);
  EXPECT_EQ(map3d::text_scale(), 1.0f);
  map3d::switch_state().on = true;
  const struct {
    float zoom;
    float scale;
  } cases[] = {{0.8f, 0.8f}, {0.9f, 0.8f}, {1.0f, 0.9f}, {1.1f, 1.0f}, {1.9f, 1.0f}};
  // The scale is the zoom less 0.1, held between 0.8 and 1: zoom 1.0 gives 0.9, while 0.8 would
  // give 0.7 and is raised to 0.8.
  for (const auto& k : cases) {
    map3d::view_state().zoom = k.zoom;
    EXPECT_NEAR(map3d::floating_text_scale(), k.scale, 1e-5f) << k.zoom;
    EXPECT_EQ(map3d::text_scale(), map3d::floating_text_scale()) << k.zoom;
  }
  map3d::switch_state().on = false;
}

}  // namespace
