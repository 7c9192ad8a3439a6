// The camera record: its small operations, the shake in its three kinds and
// the easing toward the target, on a scripted clock and random source.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/core/camera_shake.h"
#include "client/core/game_records.h"
#include "client/core/settings/config_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/support/rand_script.h"

namespace {

using qm::client::shake_hash;
using qm::client::shake_noise;

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    // Jitter and timed shake depend on this process-wide setting, so each test starts with it on,
    // whatever an earlier one left behind.
    ConfigManager::get().display.screenShake = true;
  }
  // The clock source points into this fixture and must not outlive it.
  ~CameraTest() override { qm::shared::set_time_ms_source({}); }

  qm::test::SettingsHome home;
  std::int64_t now = 0;
  Camera camera;
};

TEST(CameraRecord, StartsAtZeroAndPlacesWithOrWithoutTarget) {
  Camera c;
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.target_x, 0);
  EXPECT_EQ(c.ease_ms, 0u);
  EXPECT_EQ(c.jitter, 0);
  EXPECT_EQ(c.shake_duration_ms, 0u);
  EXPECT_EQ(c.kick, 0.0f);
  EXPECT_EQ(c.error_x, 0.0f);
  EXPECT_EQ(c.error_ms, 0u);

  c.target_x = 7;
  c.target_y = 9;
  c.ease_ms = 55;
  // set_position() moves the camera alone and keeps the target and the easing time. reset()
  // further down also puts the target on the same spot and clears the time, which leaves nothing
  // to ease.
  c.set_position(100, -200);
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.y, -200);
  EXPECT_EQ(c.target_x, 7);
  EXPECT_EQ(c.ease_ms, 55u);

  c.reset(300, 400);
  EXPECT_EQ(c.x, 300);
  EXPECT_EQ(c.target_x, 300);
  EXPECT_EQ(c.y, 400);
  EXPECT_EQ(c.target_y, 400);
  EXPECT_EQ(c.ease_ms, 0u);
}

TEST(CameraRecord, GameCorrectionOffsetIsTheCamerasOwn) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.slide_x = 3.5f;
  game.slide_y = -2.0f;
  game.slide_time = 1234;
  EXPECT_EQ(game.camera.error_x, 3.5f);
  EXPECT_EQ(game.camera.error_y, -2.0f);
  EXPECT_EQ(game.camera.error_ms, 1234u);
  // The write now goes the other way. Seeing it through the game's field shows that both names
  // share one storage and are not copies kept in step.
  game.camera.error_x = 1.0f;
  EXPECT_EQ(game.slide_x, 1.0f);
}

TEST(CameraShakeNoise, HashAndNoiseMatchReferenceValues) {
  struct Case {
    std::uint32_t n;
    std::uint32_t hash;
    // The noise values match the low 24 bits of the hash scaled to the range from -1 up to but not
    // including 1. For input 1 these bits are 0x8990C0, and 9015488 / 16777216 * 2 - 1 is about
    // 0.0747.
    float noise;
  };
  const Case cases[] = {
      {0u, 0x00000000u, -1.0f},
      {1u, 0x688990C0u, 0.07472992f},
      {11u, 0x0428F9FBu, -0.6798712f},
      {3011u, 0xE4FA887Bu, 0.9572901f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shake_hash(c.n), c.hash) << c.n;
    EXPECT_NEAR(shake_noise(c.n), c.noise, 1e-6f) << c.n;
  }
  for (std::uint32_t n = 0; n < 5000; n += 7) {
    // The unsigned product wraps around, so these small steps reach inputs far beyond 5000. At n =
    // 0 the result is exactly -1, which is why the lower bound is inclusive.
    const float s = shake_noise(n * 2654435761u);
    EXPECT_GE(s, -1.0f);
    EXPECT_LT(s, 1.0f);
  }
}

TEST_F(CameraTest, KickMovesByHashedNoiseForOneFrame) {
  now = 24000;  // t = 1000
  camera.set_position(50, 60);
  camera.kick = 10.0f;
  // A jitter runs at the same time to show the order: the kick takes the frame and moves the
  // camera by 10, more than a jitter of 3 could, while the jitter still counts down to 2.
  camera.jitter = 3;
  EXPECT_TRUE(camera.step_shake());
  // round(0.957 * 10) and round(0.350 * 10 * 0.7)
  EXPECT_EQ(camera.x, 60);
  EXPECT_EQ(camera.y, 62);
  EXPECT_EQ(camera.kick, 0.0f);
  EXPECT_EQ(camera.jitter, 2);
}

TEST_F(CameraTest, KickTooSmallToMoveReportsNoChange) {
  now = 24000;
  // The value lies just above the limit of 0.05, so it is handled as a kick. It is used up
  // although nothing moved, and the result is false.
  camera.kick = 0.06f;  // 0.957 * 0.06 rounds to 0
  EXPECT_FALSE(camera.step_shake());
  EXPECT_EQ(camera.x, 0);
  EXPECT_EQ(camera.y, 0);
  EXPECT_EQ(camera.kick, 0.0f);
}

TEST_F(CameraTest, KickOfFiveHundredthsIsNoKickAndFallsThrough) {
  now = 24000;
  // The limit itself does not count as a kick: the value is cleared and the step goes on to the
  // other kinds of shake.
  camera.kick = 0.05f;
  EXPECT_FALSE(camera.step_shake());
  EXPECT_EQ(camera.kick, 0.0f);
  EXPECT_EQ(camera.x, 0);

  // The same frame with a jitter running takes the jitter instead.
  qm::test::RandScript rand({1, 0});
  // The step above cleared the kick, so it has to be set again.
  camera.kick = 0.05f;
  camera.jitter = 1;
  EXPECT_TRUE(camera.step_shake());
  EXPECT_EQ(camera.x, 0);  // 1 - (1 mod 2)
  EXPECT_EQ(camera.y, 1);  // 1 - (0 mod 2)
  EXPECT_EQ(camera.jitter, 0);
  EXPECT_EQ(rand.draws(), 2u);
}

TEST_F(CameraTest, JitterOfOneAddsOneOrNothingThenStops) {
  struct Case {
    // r1 and r2 are the draws for x and y, dx and dy the expected moves. At strength 1 the offset
    // is 1 - (r mod 2), so it is 1 or 0 and never negative.
    int r1, r2, dx, dy;
  };
  const Case cases[] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 3, 1, 0}, {32767, 32766, 0, 1}};
  for (const Case& c : cases) {
    qm::test::RandScript rand({c.r1, c.r2});
    Camera cam;
    cam.set_position(10, 20);
    cam.jitter = 1;
    // A jitter step reports true even when both offsets are 0, as in the second case. A kick that
    // rounds to nothing reports false.
    EXPECT_TRUE(cam.step_shake());
    EXPECT_EQ(cam.x, 10 + c.dx) << c.r1;
    EXPECT_EQ(cam.y, 20 + c.dy) << c.r2;
    EXPECT_EQ(cam.jitter, 0);
    EXPECT_FALSE(cam.step_shake());
    // The second step found no jitter left and must not have drawn again.
    EXPECT_EQ(rand.draws(), 2u);
  }
}

TEST_F(CameraTest, JitterStaysWithinItsStrengthAndCountsDown) {
  // Each step draws once for x and then once for y. At strength n the offset is n - (r mod 2n),
  // which runs from -(n - 1) to n.
  qm::test::RandScript rand({0, 9, 5, 3, 17, 2});
  camera.jitter = 5;
  camera.step_shake();  // 5 - 0, 5 - 9
  EXPECT_EQ(camera.x, 5);
  EXPECT_EQ(camera.y, -4);
  EXPECT_EQ(camera.jitter, 4);
  // Offsets add up on the position: the draws 5 and 3 give -1 and +1, so x goes from 5 to 4 and y
  // from -4 to -3.
  camera.step_shake();  // 4 - 5, 4 - 3
  EXPECT_EQ(camera.x, 4);
  EXPECT_EQ(camera.y, -3);
  camera.step_shake();  // 3 - (17 mod 6), 3 - 2
  EXPECT_EQ(camera.x, 2);
  EXPECT_EQ(camera.y, -2);
  EXPECT_EQ(camera.jitter, 2);
}

TEST_F(CameraTest, ShakeSettingOffEndsTimedShakeAndDrainsJitter) {
  ConfigManager::get().display.screenShake = false;
  qm::test::RandScript rand({});
  // With the setting off, the jitter still loses one per step but neither moves the camera nor
  // draws a number, and the timed shake is dropped at once.
  camera.jitter = 2;
  camera.shake_duration_ms = 500;
  camera.shake_amplitude = 20.0f;
  EXPECT_FALSE(camera.step_shake());
  EXPECT_EQ(camera.jitter, 1);
  EXPECT_EQ(camera.shake_duration_ms, 0u);
  EXPECT_EQ(camera.x, 0);
  EXPECT_EQ(rand.draws(), 0u);

  // A kick still shakes with the setting off.
  now = 24000;
  camera.kick = 10.0f;
  EXPECT_TRUE(camera.step_shake());
}

TEST_F(CameraTest, TimedShakeFadesAndEndsAtItsDuration) {
  camera.shake_start_ms = 5000;
  camera.shake_duration_ms = 1000;
  // The amplitude fades with the square of the time left: at p = 0.24 it is 0.76 * 0.76 * 20,
  // about 11.55. The vertical share is 0.7 of that.
  camera.shake_amplitude = 20.0f;

  now = 5240;  // p = 0.24, amplitude 11.55
  EXPECT_TRUE(camera.step_shake());
  EXPECT_EQ(camera.x, 8);
  EXPECT_EQ(camera.y, -3);
  EXPECT_EQ(camera.shake_duration_ms, 1000u);

  // Back to zero, so that any move made by the last step would show.
  camera.set_position(0, 0);
  // The elapsed time now equals the duration, and that already counts as over. A duration of 0 is
  // how the record says that no timed shake is running.
  now = 6000;
  EXPECT_FALSE(camera.step_shake());
  EXPECT_EQ(camera.shake_duration_ms, 0u);
  EXPECT_EQ(camera.x, 0);
  EXPECT_EQ(camera.y, 0);
}

TEST_F(CameraTest, TimedShakeStaysWithinItsFadingAmplitude) {
  camera.shake_start_ms = 1000;
  camera.shake_duration_ms = 800;
  camera.shake_amplitude = 30.0f;
  for (std::int64_t t = 1000; t < 1800; t += 16) {
    now = t;
    // step_shake() adds to the position, so it is zeroed each time to measure a single offset and
    // not the sum.
    camera.set_position(0, 0);
    camera.step_shake();
    const float p = static_cast<float>(t - 1000) / 800.0f;
    const float a = (1.0f - p) * (1.0f - p) * 30.0f;
    // The extra pixel allows for rounding: an amplitude of 29.6 truncates to 29, while the offset
    // may round up to 30.
    EXPECT_LE(std::abs(camera.x), static_cast<int>(a) + 1) << t;
    EXPECT_LE(std::abs(camera.y), static_cast<int>(a * 0.7f) + 1) << t;
  }
}

TEST_F(CameraTest, RunningJitterSuspendsTimedShake) {
  qm::test::RandScript rand({0, 0});
  camera.shake_start_ms = 0;
  camera.shake_duration_ms = 1000;
  camera.shake_amplitude = 20.0f;
  // Jitter comes before the timed shake. Two zero draws move the camera by the full 3 pixels, and
  // the timed shake keeps its duration although it added nothing in this frame.
  camera.jitter = 3;
  now = 240;
  EXPECT_TRUE(camera.step_shake());
  EXPECT_EQ(camera.x, 3);
  EXPECT_EQ(camera.y, 3);
  EXPECT_EQ(camera.jitter, 2);
  EXPECT_EQ(camera.shake_duration_ms, 1000u);
  EXPECT_EQ(rand.draws(), 2u);
}

TEST_F(CameraTest, NoShakeOfAnyKindLeavesEverything) {
  qm::test::RandScript rand({});
  camera.set_position(4, 5);
  EXPECT_FALSE(camera.step_shake());
  EXPECT_EQ(camera.x, 4);
  EXPECT_EQ(camera.y, 5);
  EXPECT_EQ(rand.draws(), 0u);
}

TEST(CameraEase, AtTargetOnlyStampsTheTime) {
  Camera c;
  c.reset(100, 100);
  // The time is stamped even when there is nothing to move, so that the next ease measures from
  // this frame and does not take the idle time for a pause.
  c.ease(777);
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.ease_ms, 777u);
}

TEST(CameraEase, JumpsOfMoreThan128PixelsOrPausesSnap) {
  struct Case {
    const char* what;
    std::int32_t dx, dy;
    std::uint32_t last, now;
  };
  // Each row breaks one condition for easing: more than 128 pixels on either axis, no time passed,
  // 501 ms passed, or time going back. In unsigned 32-bit arithmetic 900 - 1000 wraps to
  // 4294967196, far beyond a normal frame. The 64 pixel distance would ease over a 16 ms frame, so
  // in those rows the time alone causes the snap.
  const Case cases[] = {
      {"200 px", 200, 0, 1000, 1016},
      {"129 px on y", 0, -129, 1000, 1016},
      {"no time passed", 64, 0, 1000, 1000},
      {"a pause", 64, 0, 1000, 1501},
      {"time going back", 64, 0, 1000, 900},
  };
  for (const Case& c : cases) {
    Camera cam;
    cam.x = 0;
    cam.y = 0;
    cam.target_x = c.dx;
    cam.target_y = c.dy;
    cam.ease_ms = c.last;
    cam.ease(c.now);
    EXPECT_EQ(cam.x, c.dx) << c.what;
    EXPECT_EQ(cam.y, c.dy) << c.what;
    // A snap stamps the time as well, so the next frame eases from here.
    EXPECT_EQ(cam.ease_ms, c.now) << c.what;
  }
}

TEST(CameraEase, SixtyFourPixelsEaseOverFramesThenSnap) {
  Camera c;
  c.target_x = 64;
  c.target_y = -64;
  c.ease_ms = 1000;
  std::uint32_t t = 1000;
  int frames = 0;
  int previous = 0;
  // The frame limit ends the loop if the camera never arrives.
  while (c.x != 64 && frames < 100) {
    t += 16;
    c.ease(t);
    ++frames;
    // Each frame has to gain at least a pixel; a step that came to zero would stall the camera
    // short of its target.
    EXPECT_GT(c.x, previous);
    EXPECT_LE(c.x, 64);
    // Both axes cover the same distance in opposite directions, so the steps must truncate toward
    // zero. Rounding down would move y further than x.
    EXPECT_EQ(c.y, -c.x);
    previous = c.x;
  }
  // First step: trunc(64 * (1 - e^-0.288)) = 16.
  EXPECT_GT(frames, 3);
  EXPECT_LT(frames, 100);
  EXPECT_EQ(c.y, -64);

  Camera first;
  first.target_x = 64;
  first.ease_ms = 1000;
  first.ease(1016);
  // The exponent 0.288 is 16 ms times 0.018, and 64 * 0.2502 is about 16.01, which truncates to
  // 16.
  EXPECT_EQ(first.x, 16);
}

TEST(CameraEase, SnapsWhenTheRemainingStepTruncatesToZero) {
  Camera c;
  c.target_x = 1;
  c.target_y = 0;
  c.ease_ms = 1000;
  // Without the snap the camera would stay one pixel short for as long as the frames are this
  // brief.
  c.ease(1016);  // 1 * 0.25 truncates to 0
  EXPECT_EQ(c.x, 1);
}

}  // namespace
