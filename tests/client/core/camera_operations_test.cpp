// The camera operations the player's commands use: aiming, shifting,
// clearing and the timed shake that reduced motion turns off.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game_records.h"
#include "client/core/settings/config_manager.h"
#include "tests/client/game_fixture.h"

namespace {

class CameraOperationsTest : public ::testing::Test {
 protected:
  CameraOperationsTest() {
    // The clock reads the member now at each call, so a test moves time simply by assigning to it.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
  }
  // The source captured this fixture, so it is taken out before the members go away; a later clock
  // read would otherwise use a destroyed object.
  ~CameraOperationsTest() override { qm::shared::set_time_ms_source({}); }

  qm::test::SettingsHome home;
  // The start is not zero, so that a stamped shake start can be told from an untouched field.
  std::int64_t now = 7000;
  Camera camera;
};

TEST_F(CameraOperationsTest, TargetIsSetAndShiftedWithoutMovingTheCamera) {
  camera.set_position(5, 6);
  camera.set_target(-320, 640);
  EXPECT_EQ(camera.target_x, -320);
  EXPECT_EQ(camera.target_y, 640);
  // A view shift of one tile north-east.
  camera.shift_target(32, -32);
  EXPECT_EQ(camera.target_x, -288);
  EXPECT_EQ(camera.target_y, 608);
  EXPECT_EQ(camera.x, 5);
  EXPECT_EQ(camera.y, 6);
}

TEST_F(CameraOperationsTest, ClearZeroesEveryField) {
  // reset() fills the position and the target, and the lines after it give the other fields
  // non-zero values. A field that clear() forgets therefore shows up below.
  camera.reset(10, 20);
  camera.target_x = 30;
  camera.ease_ms = 4;
  camera.jitter = 3;
  camera.shake_amplitude = 1.5f;
  camera.shake_start_ms = 9;
  camera.shake_duration_ms = 120;
  camera.kick = 2.0f;
  camera.error_x = 3.0f;
  camera.error_y = -4.0f;
  camera.error_ms = 77;
  camera.clear();
  EXPECT_EQ(camera.x, 0);
  EXPECT_EQ(camera.y, 0);
  EXPECT_EQ(camera.target_x, 0);
  EXPECT_EQ(camera.target_y, 0);
  EXPECT_EQ(camera.ease_ms, 0u);
  EXPECT_EQ(camera.jitter, 0);
  EXPECT_EQ(camera.shake_amplitude, 0.0f);
  EXPECT_EQ(camera.shake_start_ms, 0u);
  EXPECT_EQ(camera.shake_duration_ms, 0u);
  EXPECT_EQ(camera.kick, 0.0f);
  EXPECT_EQ(camera.error_x, 0.0f);
  EXPECT_EQ(camera.error_y, 0.0f);
  EXPECT_EQ(camera.error_ms, 0u);
}

TEST_F(CameraOperationsTest, ShakeStartsOnTheClientClockUnlessMotionIsReduced) {
  // The settings object is shared by the whole process, so the flag is set explicitly here and put
  // back to false at the end for the tests that follow.
  ConfigManager::get().display.reducedMotion = false;
  camera.start_shake(1.5f, 120);
  EXPECT_EQ(camera.shake_amplitude, 1.5f);
  EXPECT_EQ(camera.shake_duration_ms, 120u);
  EXPECT_EQ(camera.shake_start_ms, 7000u);

  Camera calm;
  ConfigManager::get().display.reducedMotion = true;
  // The clock moves on, so a refused shake that still stamped its start would leave 8000 in the
  // field instead of 0.
  now = 8000;
  calm.start_shake(0.5f, 338);
  EXPECT_EQ(calm.shake_amplitude, 0.0f);
  EXPECT_EQ(calm.shake_duration_ms, 0u);
  EXPECT_EQ(calm.shake_start_ms, 0u);
  // A running shake is left as it was.
  camera.start_shake(0.5f, 338);
  // A refused start must not overwrite the running shake either: its duration stays 120 and does
  // not become 338.
  EXPECT_EQ(camera.shake_duration_ms, 120u);
  ConfigManager::get().display.reducedMotion = false;
}

}  // namespace
