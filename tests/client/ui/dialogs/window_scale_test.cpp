// The window-scale mapping of the mouse and the edge rules of the window's
// two hit tests.
#include "client/ui/dialogs/window_scale.h"

#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_box.h"

namespace {

// Tests the scaling arithmetic and the hit tests without a renderer, by feeding mouse positions
// and setting f5ScalePct. A scope turns the setting into a scale, publishes it with the pivot in a
// shared state, and the mouse readers map through that state until the scope ends. Setting and
// state are shared by the whole process, so each test starts from a cleared state and the saved
// percentage is put back afterwards.
class WindowScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    saved_pct_ = ConfigManager::get().display.f5ScalePct;
    window_scale_state() = WindowScaleState{};
  }
  void TearDown() override {
    ConfigManager::get().display.f5ScalePct = saved_pct_;
    window_scale_state() = WindowScaleState{};
  }
  static void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }

  int saved_pct_ = 88;
};

TEST_F(WindowScaleTest, ScopeMapsTheMouseAboutTheWindowCorner) {
  ConfigManager::get().display.f5ScalePct = 88;
  mouse(188, 144);
  EXPECT_EQ(scaled_mouse_x(), 188);
  {
    WindowScaleScope scope(100, 100);
    EXPECT_TRUE(scope.active());
    EXPECT_EQ(scaled_mouse_x(), 200);  // floor(88 / 0.88 + 100)
    EXPECT_EQ(scaled_mouse_y(), 150);  // floor(44 / 0.88 + 100)
  }
  // Leaving the scope switches the mapping off, so the same mouse position reads as 188 again.
  EXPECT_FALSE(window_scale_state().active);
  EXPECT_EQ(scaled_mouse_x(), 188);
}

TEST_F(WindowScaleTest, SettingIsClampedAndHundredScalesNothing) {
  struct Case {
    int pct;
    float scale;
    bool active;
  } cases[] = {{79, 0.80f, true}, {50, 0.80f, true}, {80, 0.80f, true}, {88, 0.88f, true},
               {100, 1.0f, false}, {101, 1.0f, false}, {250, 1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pct);
    EXPECT_FLOAT_EQ(WindowScaleScope::scale_from_setting(c.pct), c.scale);
    ConfigManager::get().display.f5ScalePct = c.pct;
    mouse(300, 300);
    WindowScaleScope scope(100, 100);
    EXPECT_EQ(scope.active(), c.active);
    EXPECT_EQ(window_scale_state().active, c.active);
    if (!c.active) {
      EXPECT_EQ(scaled_mouse_x(), 300);
    }
  }
}

TEST_F(WindowScaleTest, MappingFloorsBelowThePivotToo) {
  EXPECT_EQ(scale_mouse_coordinate(188, 100.0f, 0.88f), 200);
  EXPECT_EQ(scale_mouse_coordinate(100, 100.0f, 0.88f), 100);
  // Left of the pivot the offset is negative, and cutting it towards zero would give 99 instead.
  EXPECT_EQ(scale_mouse_coordinate(99, 100.0f, 0.8f), 98);  // -1.25 floors to -2
  // A scale of 0 returns the coordinate unchanged, since it cannot be divided by.
  EXPECT_EQ(scale_mouse_coordinate(50, 100.0f, 0.0f), 50);
}

TEST_F(WindowScaleTest, RightAndBottomEdgesAreInsideContainsOnly) {
  DialogBox_Placeholder window(11, nullptr);
  window.set_rect(100, 50, 200, 80);
  struct Case {
    int x, y;
    // For a box from 100 with width 200, contains accepts x up to and including 300, while
    // is_mouse_in stops at 299. The bottom edge follows the same rule at 130 and 129.
    bool contains, mouse_in;
  } cases[] = {{100, 50, true, true},   {300, 90, true, false}, {200, 130, true, false},
               {299, 129, true, true},  {99, 90, false, false}, {301, 90, false, false},
               {300, 130, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(window.contains(c.x, c.y), c.contains);
    mouse(c.x, c.y);
    EXPECT_EQ(window.is_mouse_in(0, 0, window.w, window.h), c.mouse_in);
  }
  mouse(115, 60);
  // The rectangle is relative to the window: the mouse is at (15, 10) inside it, which lies in 10
  // to 19 but not in 16 to 25.
  EXPECT_TRUE(window.is_mouse_in(10, 5, 10, 10));
  EXPECT_FALSE(window.is_mouse_in(16, 5, 10, 10));
}

TEST_F(WindowScaleTest, IsMouseInUsesTheScaledPosition) {
  ConfigManager::get().display.f5ScalePct = 88;
  DialogBox_Placeholder window(1, nullptr);
  window.set_rect(100, 100, 200, 200);
  mouse(188, 110);  // maps to 200
  WindowScaleScope scope(window.x, window.y);
  EXPECT_TRUE(window.is_mouse_in(100, 0, 10, 20));
  // Unmapped, the mouse would be 88 px into the window and inside this rectangle; mapped it is at
  // 100, the first column past it.
  EXPECT_FALSE(window.is_mouse_in(0, 0, 100, 20));
}

}  // namespace
