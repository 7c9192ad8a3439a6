// The 3D camera's mouse controls: Ctrl and the middle button turn the view
// in quarter turns once the mouse has moved far enough, the tilt stays put,
// and the wheel zooms in steps of 10 % within 90..150, saved as it changes.
#include "client/windows/mounts/camera_input.h"

#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

// The members are built before the constructor body runs and destroyed after the destructor body,
// so fresh_ and home_ are in place both when the view is made active and when it is made inactive
// again.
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
  // 350 lies 10 degrees short of a full turn, so equal drags give unequal targets: 80 px left of
  // the press (x 20) still snaps to 0, while 80 px right of it (x 180) already snaps to -90.
  map3d::view_state().yaw = 350.0f;
  map3d::update_camera_drag(100, 100, true, true, false);
  map3d::update_camera_drag(104, 101, true, true, false);  // 5 px: not yet
  EXPECT_FALSE(map3d::camera_dragging());
  EXPECT_FALSE(map3d::view_state().rotating);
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
  // Letting go of the middle button ends the drag even though Ctrl is still held.
  map3d::update_camera_drag(260, 100, false, true, false);
  EXPECT_FALSE(map3d::camera_dragging());
}

TEST_F(CameraInput, ADragStartsOnlyWithCtrlAwayFromWindowsWhileTheViewIsOn) {
  const struct {
    bool ctrl;
    bool over_window;
    bool on;
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    map3d::switch_state().on = c.on;
    // A call with the button up ends the press of the previous case, so the next call counts as a
    // new press.
    map3d::update_camera_drag(100, 100, false, false, false);
    map3d::update_camera_drag(100, 100, true, c.ctrl, c.over_window);
    // Ctrl is now held, the pointer is off the windows and 50 px are covered, yet the first two
    // cases stay idle: Ctrl and the window count at the press.
    map3d::update_camera_drag(150, 100, true, true, false);
    EXPECT_FALSE(map3d::camera_dragging()) << c.ctrl << c.over_window << c.on;
  }
}

TEST_F(CameraInput, TheWheelZoomsInWholeStepsWithinItsRangeAndSavesIt) {
  map3d::view_state().zoom_percent = 100;
  // Half a notch is taken but only remembered; the second 60 completes 120 and moves the zoom one
  // step.
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(60, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 100);
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(60, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 110);
  EXPECT_EQ(ConfigManager::get().display.map3dZoom, 110);
  // Three notches down from 110 would give 80.
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(-360, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 90);  // clamped
  // Nine notches up from 90 would give 180, so this one reaches the upper limit.
  EXPECT_TRUE(map3d::update_map3d_wheel_zoom(120 * 9, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 150);
  EXPECT_FALSE(map3d::update_map3d_wheel_zoom(120, true));  // over a window
  EXPECT_FALSE(map3d::update_map3d_wheel_zoom(0, false));
  map3d::set_view_active(false);
  EXPECT_FALSE(map3d::update_map3d_wheel_zoom(120, false));
  EXPECT_EQ(map3d::view_state().zoom_percent, 150);
}

}  // namespace
