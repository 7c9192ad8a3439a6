// The 3D camera's controls: Ctrl and the middle button turn the view in
// quarter turns once the mouse has moved far enough, the tilt stays put, the
// wheel zooms in steps of 10 % within 90..150, saved as it changes; facings
// turn with the view; the cursor's ray finds the relief.
#include "client/map3d/view/camera_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

// The controls need both the switch and the active view, and the tests turn them off one at a
// time. Members are built before the constructor body runs, so these settings land on fresh
// statics. SettingsHome is there because a zoom change is saved to the settings.
class CameraInput : public ::testing::Test {
 protected:
  CameraInput() {
    map3d::switch_state().on = true;
    map3d::set_view_active(true);
  }
  ~CameraInput() override { map3d::set_view_active(false); }
  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
};

TEST_F(CameraInput, ACtrlMiddleDragTurnsTheViewInQuarterTurns) {
  map3d::view_state().yaw = 350.0f;
  map3d::update_camera_drag(100, 100, true, true, false);
  map3d::update_camera_drag(104, 101, true, true, false);  // 5 px: not yet
  EXPECT_FALSE(map3d::camera_dragging());
  EXPECT_FALSE(map3d::view_state().rotating);
  // The turn is measured from the press at x = 100 and the yaw of 350 held then, at 90 degrees per
  // 150 pixels, against the mouse. It is then rounded to a quarter and folded to a signed angle.
  // At x = 20 the mouse went 80 left: 350 + 48 = 398, nearest quarter 360, so 0. At x = -60 it is
  // 350 + 96 = 446, so 450, or 90. At x = 180 it is 350 - 48 = 302, so 270, or -90.
  const struct {
    int x;
    int y;
    float target;
  } moves[] = {{107, 100, 0.0f}, {20, 100, 0.0f}, {-60, 100, 90.0f}, {180, 150, -90.0f}, {260, 100, -90.0f}};
  for (const auto& m : moves) {
    map3d::update_camera_drag(m.x, m.y, true, true, false);
    EXPECT_TRUE(map3d::camera_dragging());
    EXPECT_TRUE(map3d::view_state().rotating);
    EXPECT_FLOAT_EQ(map3d::view_state().target_yaw, m.target) << m.x;
    EXPECT_FLOAT_EQ(map3d::view_state().pitch, 48.0f);
  }
  // Letting go of the button is enough to end the drag; Ctrl is still held here.
  map3d::update_camera_drag(260, 100, false, true, false);
  EXPECT_FALSE(map3d::camera_dragging());
}

TEST_F(CameraInput, ADragStartsOnlyWithCtrlAwayFromWindowsWhileTheViewIsOn) {
  const struct {
    bool ctrl;
    bool over_window;
    bool on;
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  // Each row breaks one condition at the press: no Ctrl, the cursor over a window, or the 3D map
  // switched off.
  for (const auto& c : cases) {
    map3d::switch_state().on = c.on;
    // A button-up call first, so that the next call counts as a new press.
    map3d::update_camera_drag(100, 100, false, false, false);
    map3d::update_camera_drag(100, 100, true, c.ctrl, c.over_window);
    // Ctrl is held and the cursor is clear of windows by now, and 50 pixels is far past the
    // threshold. A press refused at its start must not become a drag later while the button stays
    // down.
    map3d::update_camera_drag(150, 100, true, true, false);
    EXPECT_FALSE(map3d::camera_dragging()) << c.ctrl << c.over_window << c.on;
  }
}

TEST_F(CameraInput, TheWheelZoomsInWholeStepsWithinItsRangeAndSavesIt) {
  map3d::view_state().zoom_percent = 100;
  // Half a step of 120 is kept for the next call. The wheel counts as taken although the zoom has
  // not moved yet, and the second 60 completes the step to 110.
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(60, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 100);
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(60, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 110);
  EXPECT_EQ(ConfigManager::get().display.map3dZoom, 110);
  // Three steps down from 110 would be 80, which is held at 90. The nine steps up below would
  // reach 180 and are held at 150.
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(-360, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 90);  // clamped
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(120 * 9, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 150);
  // False tells the caller that the wheel was not used, so it is still there for the window under
  // the cursor.
  EXPECT_FALSE(map3d::update_map3d_wheel_zoom(120, true));  // over a window
  EXPECT_FALSE(map3d::update_map3d_wheel_zoom(0, false));
  map3d::set_view_active(false);
  EXPECT_FALSE(map3d::update_map3d_wheel_zoom(120, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 150);
}

// One fresh drag from (100, 100): press, then the moves in order.
struct DragMove {
  // Offsets are from the press point and not from the previous move.
  int dx;
  int dy;
};
// The button-up call ends a drag left by an earlier use, and the next call sets the press point.
// The button is still down on return, so a caller that wants the release must make that call
// itself.
void drag_from_rest(std::initializer_list<DragMove> moves) {
  map3d::update_camera_drag(100, 100, false, false, false);
  map3d::update_camera_drag(100, 100, true, true, false);
  for (const DragMove& m : moves) map3d::update_camera_drag(100 + m.dx, 100 + m.dy, true, true, false);
}

// The distance is the horizontal and vertical parts added together, and it must be more than 6. So
// (4,3) makes 7 and turns, though it is only 5 in a straight line, while (3,3) and (0,6) make 6
// and do not.
TEST_F(CameraInput, TheTurnStartsPastSixPixelsEitherWay) {
  const struct {
    DragMove move;
    bool turns;
  } cases[] = {{{4, 3}, true}, {{3, 3}, false}, {{-4, -3}, true}, {{0, 6}, false}, {{0, -7}, true}};
  for (const auto& c : cases) {
    // Ending a turn sets rotating again, so the release has to come before the flag is cleared. In
    // the other order the release inside drag_from_rest would set it and spoil the rows that
    // expect no turn.
    map3d::update_camera_drag(0, 0, false, false, false);  // the last turn let go
    map3d::view_state().rotating = false;
    drag_from_rest({c.move});
    EXPECT_EQ(map3d::camera_dragging(), c.turns) << c.move.dx << "," << c.move.dy;
    EXPECT_EQ(map3d::view_state().rotating, c.turns) << c.move.dx << "," << c.move.dy;
  }
}

// At 0.6 degrees per pixel, 75 pixels make 45 degrees, exactly half a quarter, which rounds away
// from zero to 90; 74 pixels make 44.4 and fall back to 0. Moving 450 left makes 270, which is
// reported as -90, while 180 keeps its positive sign.
TEST_F(CameraInput, AQuarterTurnNeedsHalfOfItsPixels) {
  const struct {
    int dx;
    float target;
  } cases[] = {{-75, 90.0f}, {-74, 0.0f}, {150, -90.0f}, {74, 0.0f}, {-300, 180.0f}, {-450, -90.0f}};
  for (const auto& c : cases) {
    map3d::view_state().yaw = 0.0f;
    map3d::view_state().target_yaw = 0.0f;
    drag_from_rest({{c.dx, 0}});
    EXPECT_FLOAT_EQ(map3d::view_state().target_yaw, c.target) << c.dx;
    EXPECT_FLOAT_EQ(map3d::view_state().pitch, 48.0f) << "the tilt stays however far the mouse goes down";
  }
  // The last row's drag is still held, so this is a move 300 pixels down within a running turn.
  map3d::update_camera_drag(100, 400, true, true, false);
  EXPECT_FLOAT_EQ(map3d::view_state().pitch, 48.0f);
}

TEST_F(CameraInput, LettingGoAfterATurnLetsItEaseToItsQuarter) {
  drag_from_rest({{-80, 0}});
  ASSERT_TRUE(map3d::camera_dragging());
  // Clearing the flag by hand stands in for the easing having finished, so the check below can
  // only pass if the release sets it again.
  map3d::view_state().rotating = false;  // the easing reached the target meanwhile
  map3d::update_camera_drag(20, 100, false, false, false);
  EXPECT_TRUE(map3d::view_state().rotating) << "the camera changed";
  EXPECT_FALSE(map3d::camera_dragging());

  // A press that never turned changes nothing on release.
  map3d::view_state().rotating = false;
  // The parts add up to 4, under the threshold, so there is a press but no turn to finish.
  drag_from_rest({{2, 2}});
  map3d::update_camera_drag(102, 102, false, false, false);
  EXPECT_FALSE(map3d::view_state().rotating);

  // The 3D map going away mid-turn ends the drag the same way.
  drag_from_rest({{-80, 0}});
  map3d::view_state().rotating = false;
  map3d::switch_state().on = false;
  // The button and Ctrl are still held, so the switch alone must end the drag and start the
  // easing.
  map3d::update_camera_drag(20, 100, true, true, false);
  EXPECT_TRUE(map3d::view_state().rotating);
  EXPECT_FALSE(map3d::camera_dragging());
}

TEST_F(CameraInput, TheWheelStepsDownAndSavesOnlyAChange) {
  map3d::view_state().zoom_percent = 130;
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(-240, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 110) << "two steps down";
  EXPECT_EQ(ConfigManager::get().display.map3dZoom, 110);

  // At the end of the range a further step writes nothing.
  map3d::view_state().zoom_percent = 150;
  // 77 is outside the zoom range, so it can only survive if nothing was written. The step from 150
  // is held at 150, which counts as no change, though the wheel is still taken.
  ConfigManager::get().display.map3dZoom = 77;
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(120, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 150);
  EXPECT_EQ(ConfigManager::get().display.map3dZoom, 77);

  // Unset zoom: the wheel is left to others.
  map3d::view_state().zoom_percent = 0;
  // 0 stands for unset and must not be pulled up to the minimum of 90.
  EXPECT_FALSE(map3d::update_map3d_wheel_zoom(120, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 0);
}

// Adding the largest int to a kept remainder would overflow plain int arithmetic, hence the
// repeated extremes. The rows share one running remainder: 119 and 121 make 240, two full steps,
// yet the zoom rises by just one, to 100, because what the large negative values left over still
// counts.
TEST_F(CameraInput, WheelValuesOfAnySizeStayInTheRange) {
  map3d::view_state().zoom_percent = 100;
  const struct {
    int wheel;
    int zoom;
  } cases[] = {{INT_MAX, 150}, {INT_MAX, 150}, {INT_MIN, 90}, {INT_MIN, 90}, {119, 90}, {121, 100}};
  for (const auto& c : cases) {
    EXPECT_TRUE(map3d::update_map3d_wheel_zoom(c.wheel, false)) << c.wheel;
    EXPECT_EQ(map3d::view_state().zoom_percent, c.zoom) << c.wheel;
  }
}

// Facings run from 1 to 8 and wrap; values outside, such as 0, 9 and -3, come back unchanged. The
// yaw is rounded to the nearest 45 degrees and added in eighths. At 90, facing 7 becomes 9 and
// wraps to 1; at -90, facing 2 becomes 0 and wraps to 8. 22 degrees is under half an eighth and
// adds nothing, while 23 adds one.
TEST_F(CameraInput, FacingsTurnWithTheViewByWholeEighths) {
  const struct {
    float yaw;
    int facing;
    int shown;
  } cases[] = {{90.0f, 1, 3}, {90.0f, 0, 0}, {90.0f, 9, 9}, {90.0f, -3, -3}, {90.0f, 7, 1},
               {-90.0f, 1, 7}, {-90.0f, 2, 8}, {180.0f, 5, 1}, {0.0f, 4, 4},  {22.0f, 4, 4},
               {23.0f, 4, 5},  {-23.0f, 1, 8}};
  for (const auto& c : cases) {
    map3d::view_state().yaw = c.yaw;
    EXPECT_EQ(map3d::camera_relative_direction(c.facing), c.shown) << c.yaw << " " << c.facing;
    // The rounding is for facings alone; the yaw itself is reported as it stands.
    EXPECT_FLOAT_EQ(map3d::camera_yaw_degrees(), c.yaw);
  }
  map3d::view_state().yaw = 90.0f;
  map3d::set_view_active(false);
  // With the view off the yaw of 90 must have no effect on valid facings or on the values just
  // outside them.
  for (int facing = 0; facing <= 9; ++facing) EXPECT_EQ(map3d::camera_relative_direction(facing), facing);
}

TEST_F(CameraInput, KeyMovementTurnsWithTheView) {
  map3d::view_state().yaw = 90.0f;
  float x = 0.0f;
  float y = -1.0f;  // W: up the screen
  // Both components are changed in place. The sine and cosine of a quarter turn are not exact in
  // float, hence the tolerance; with the view off the vector is left alone and is compared
  // exactly.
  map3d::turn_key_movement(x, y);
  EXPECT_NEAR(x, -1.0f, 1e-6f) << "west on the map";
  EXPECT_NEAR(y, 0.0f, 1e-6f);
  map3d::set_view_active(false);
  x = 0.0f;
  y = -1.0f;
  map3d::turn_key_movement(x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, -1.0f);
}

// Flat ground at 0 with a ridge 40 high along x = 200 (sides of slope 1).
float ridge(float x, float) { return std::max(0.0f, 40.0f - std::fabs(x - 200.0f)); }

// In the first row the ray meets the slope at t = 260 / 1.5, about 173.3, at a height of about
// 13.3. In the second it is at 60 over the crest of 40 and comes down to 0 at t = 500. In the
// third x stays at 230, where the ridge is 10 high, and 30 - t/2 reaches 10 at t = 40.
TEST(TerrainPick, TheMarchFindsTheReliefWhereItMeetsTheRay) {
  const struct {
    const char* name;
    std::array<float, 3> eye;
    std::array<float, 3> ray;
    float hit_x;  // analytic
  } cases[] = {
      // 100 - t/2 = t - 160 on the ridge's near side.
      {"on the ridge's near side", {0.0f, 0.0f, 100.0f}, {1.0f, 0.0f, -0.5f}, 520.0f / 3.0f},
      // Clears the ridge at 60 and meets the flat ground behind it.
      {"past the ridge", {0.0f, 0.0f, 100.0f}, {1.0f, 0.0f, -0.2f}, 500.0f},
      // A steep ray along y: the march steps stay 6 pixels across.
      {"across the ridge's far side", {230.0f, -50.0f, 30.0f}, {0.0f, 1.0f, -0.5f}, 230.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float t = -1.0f;
    ASSERT_TRUE(map3d::march_to_ground(c.eye, c.ray, 40.0f, 0.0f, ridge, t));
    const float x = c.eye[0] + t * c.ray[0];
    const float y = c.eye[1] + t * c.ray[1];
    const float z = c.eye[2] + t * c.ray[2];
    // A ray along y never changes x, so for that row the height check below is the real test.
    if (c.ray[0] != 0.0f) {
      EXPECT_NEAR(x, c.hit_x, 0.05f);
    }
    EXPECT_NEAR(z, ridge(x, y), 0.05f) << "on the ground";
  }
}

TEST(TerrainPick, NoCrossingWithoutADownwardRayOrAHeightRange) {
  const std::array<float, 3> eye{0.0f, 0.0f, 100.0f};
  float t = 0.0f;
  EXPECT_FALSE(map3d::march_to_ground(eye, {1.0f, 0.0f, 0.1f}, 40.0f, 0.0f, ridge, t)) << "upward";
  // A drop this slight is treated as level. The ray would need a distance of two million to fall
  // 100, so the march refuses it.
  EXPECT_FALSE(map3d::march_to_ground(eye, {1.0f, 0.0f, -0.00005f}, 40.0f, 0.0f, ridge, t)) << "level";
  EXPECT_FALSE(map3d::march_to_ground(eye, {1.0f, 0.0f, -0.5f}, 0.0f, 0.0f, ridge, t)) << "no range";
  // The ray crosses the whole range from 40 down to 0 without meeting ground at -1, and the search
  // ends at the bottom of the range.
  EXPECT_FALSE(map3d::march_to_ground(eye, {1.0f, 0.0f, -0.5f}, 40.0f, 0.0f, [](float, float) { return -1.0f; }, t))
      << "the ground lies below the range";
  EXPECT_FALSE(map3d::march_to_ground({0.0f, 0.0f, -10.0f}, {1.0f, 0.0f, -0.5f}, 40.0f, 0.0f, ridge, t))
      << "the eye under the ground";
  // Straight down: the march divides the range instead of stepping across.
  ASSERT_TRUE(map3d::march_to_ground({210.0f, 0.0f, 100.0f}, {0.0f, 0.0f, -1.0f}, 40.0f, 0.0f, ridge, t));
  // At x = 210 the ridge is 30 high. The ray falls one unit per unit of t, so 100 - t is the
  // height of the hit.
  EXPECT_NEAR(100.0f - t, 30.0f, 0.05f);
}

TEST_F(CameraInput, AFlatMapHasNoTerrainToPick) {
  float x = 5.0f;
  float y = 6.0f;
  // On failure the outputs keep what the caller put in them, which the two checks below rely on.
  EXPECT_FALSE(map3d::pick_terrain_point(400.0f, 300.0f, x, y));
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(y, 6.0f);
}

// The controls as a person uses them, through the game screen's own frame.
class ScreenCameraInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is the fixture's own member, so time moves only when frame() advances it. The
    // lambda captures this, which is why TearDown must replace the source before the fixture goes.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    // The factory hands ownership of the screen to its caller and keeps a plain pointer, so screen
    // must not be used once the game mode has been reset.
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    game.in_world = 1;
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, 7, 130, 230, 100, 200));
    map3d::switch_state().on = true;
    map3d::set_view_active(true);
    // An unset zoom of 0 would leave the wheel unused, so a starting value is needed.
    map3d::view_state().zoom_percent = 100;
  }
  void TearDown() override {
    map3d::set_view_active(false);
    GameModeManager::instance().reset();
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }
  static qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  // Input fed before this call is what the screen sees in this update, so a test feeds first and
  // then runs a frame.
  void frame() {
    clock += 16;
    input()->begin_frame();
    screen->on_update();
  }

  qm::test::SettingsHome home;
  qm::test::FreshStatics statics;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  std::int64_t clock = 200000;
};

TEST_F(ScreenCameraInput, CtrlAndTheMiddleButtonTurnTheViewAndTheWheelZoomsIt) {
  constexpr int kCtrl = 17;
  constexpr int kMiddle = 2;
  input()->feed_mouse_position(500, 300);
  input()->feed_key_down(kCtrl);
  input()->feed_mouse_down(kMiddle);
  // This frame records the press at x = 500. Without it the press would first be seen at 420, with
  // no distance to turn by.
  frame();
  // 80 pixels left makes 48 degrees, just past half a quarter, so the target becomes 90.
  input()->feed_mouse_position(420, 300);
  frame();
  EXPECT_TRUE(map3d::camera_dragging());
  EXPECT_FLOAT_EQ(map3d::view_state().target_yaw, 90.0f);
  input()->feed_mouse_up(kMiddle);
  input()->feed_key_up(kCtrl);
  frame();
  EXPECT_FALSE(map3d::camera_dragging());
  EXPECT_TRUE(map3d::view_state().rotating);

  input()->feed_wheel(120);
  frame();
  EXPECT_EQ(map3d::view_state().zoom_percent, 110);
  EXPECT_EQ(ConfigManager::get().display.map3dZoom, 110);
  // No new frame has begun since the zoom, so the 120 fed above would still be readable here had
  // it not been consumed.
  EXPECT_EQ(input()->get_wheel(), 0) << "the zoom took the wheel";
}

}  // namespace
