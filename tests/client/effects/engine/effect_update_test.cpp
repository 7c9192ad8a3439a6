// The effect update's clock, expiry and robustness against any record.
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "tests/client/effects/engine/effect_update_fixture.h"
#include "tests/support/rand_script.h"

namespace qm::test {
namespace {

// Checks when the update steps an effect, when it frees the slot, and that odd records do no harm.
// An effect is due once the clock, frame time plus map lag, is more than its interval past
// last_frame_time. The pass then goes through the slots in ascending order, so where a new effect
// lands decides whether it is stepped in the same pass. The tests set frames and clocks by hand
// and read the slots afterwards, since a step may have freed the record.
struct ClockCase {
  const char* name;
  int type;
  int interval;
  std::uint32_t lag_ms;
  int expected_steps;
  // last_frame_time afterwards, relative to now.
  std::int64_t expected_last;
};

TEST_F(EffectUpdateTest, StepsEachEffectOnItsOwnClock) {
  const ClockCase cases[] = {
      // Catch-up types jump to the clock when far behind...
      {"catch-up resync", 222, 16, 300, 1, 0},
      // ...and otherwise replay interval + 1 at a time while behind.
      {"catch-up replay", 222, 16, 100, 5, -15},
      {"catch-up capped at 16", 189, 0, 100, 16, -84},
      {"catch-up just due", 215, 15, 16, 1, 0},
      {"catch-up not due", 222, 16, 16, 0, -16},
      {"plain type steps once", 12, 16, 300, 1, 0},
      {"plain type, small lag", 12, 16, 100, 1, 0},
      {"interval 0, clock moved", 8, 0, 1, 1, 0},
      {"interval 0, clock still", 8, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fx().clear();
    // The high frame_max keeps the effect alive through up to 16 steps. In the replay case the lag
    // shrinks by 17 a step, 100, 83, 66, 49, 32, 15, and stops at 15 after five steps because that
    // is no longer above 16.
    CEffect& e = put(0, c.type, 0, 120, c.interval);
    e.last_frame_time = game.now_ms - c.lag_ms;
    e.frame_max = 120;
    fx().update();
    ASSERT_NE(fx().slot(0), nullptr);
    EXPECT_EQ(fx().slot(0)->frame, c.expected_steps);
    // Widening to 64 bits first lets a clock that is behind read as a negative number, such as
    // -84, instead of wrapping.
    EXPECT_EQ(static_cast<std::int64_t>(fx().slot(0)->last_frame_time) - game.now_ms,
              c.expected_last);
  }
}

TEST_F(EffectUpdateTest, EffectClockIncludesTheMapFrameLag) {
  CEffect& e = put(0, 8, 0, 100, 50);
  e.last_frame_time = game.now_ms;
  // By frame time alone no time has passed. The lag of 60 exceeds the interval of 50, so the
  // effect steps and its clock is set to the lagged time.
  game.map_data->local_step_lag_ms = 60;
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_EQ(fx().slot(0)->frame, 1);
  EXPECT_EQ(fx().slot(0)->last_frame_time, game.now_ms + 60);
}

TEST_F(EffectUpdateTest, NothingHappensWithoutMapData) {
  // Frame 9 is already past the maximum of 4, so a single step would free the slot. Finding it
  // unchanged shows that neither steps nor expiry ran.
  CEffect& e = put(0, 8, 9, 4);
  const std::uint32_t last = e.last_frame_time;
  game.map_data.reset();
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_EQ(fx().slot(0)->frame, 9);
  EXPECT_EQ(fx().slot(0)->last_frame_time, last);
}

TEST_F(EffectUpdateTest, CopiesThePositionBeforeEachStep) {
  CEffect& e = put(0, 12, 0, 10);
  e.x = 100;
  e.y = 200;
  e.vx = 3;
  e.vy = -4;
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_EQ(fx().slot(0)->prev_x, 100);
  EXPECT_EQ(fx().slot(0)->prev_y, 200);
  EXPECT_EQ(fx().slot(0)->x, 103);
  EXPECT_EQ(fx().slot(0)->y, 196);
}

struct ExpiryCase {
  int type;
  int frame_max;
  int frame_before;
  bool deleted;
};

// The frame is raised first and then compared. With a maximum of 14, type 6 ends on reaching 14;
// type 8 with a maximum of 4 still lives at 4 and ends at 5.
TEST_F(EffectUpdateTest, EndsEachTypeAtOrAfterItsLastFrame) {
  const ExpiryCase cases[] = {
      // Ends at max.
      {6, 14, 12, false},
      {6, 14, 13, true},
      {221, 14, 13, true},
      {222, 10, 9, true},
      {1, 2, 0, false},
      {1, 2, 1, true},
      // Ends after max.
      {8, 4, 3, false},
      {8, 4, 4, true},
      {4, 3, 3, true},
      {33, 16, 15, false},
      {257, 90, 90, true},
      {9, 14, 14, true},
      {215, 3, 3, true},
      {68, 17, 17, true},
      // A frame wrapping past 127 starts over from −128.
      {8, 4, 127, false},
      // Types without a step of their own end after their last frame too,
      // instead of holding their slot until the next map.
      {114, 0, 0, true},
      {138, 2, 1, false},
      {138, 2, 2, true},
      {3, 0, -2, false},
      {3, 0, -1, false},
      {3, 0, 0, true},
      {300, 0, 0, true},
      {-7, 0, 0, true},
  };
  RandScript rand({}, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " frame " << c.frame_before);
    fx().clear();
    put(0, c.type, c.frame_before, c.frame_max);
    fx().update();
    EXPECT_EQ(fx().slot(0) == nullptr, c.deleted);
    if (!c.deleted && fx().slot(0) != nullptr) {
      // The cast repeats the wrap of the 8-bit frame: 127 + 1 becomes -128, which is below the
      // maximum, so the effect lives on.
      EXPECT_EQ(fx().slot(0)->frame, static_cast<std::int8_t>(c.frame_before + 1));
    }
  }
}

TEST_F(EffectUpdateTest, FreedSlotIsTakenByTheNextEffect) {
  put(0, 8, 4, 4);
  put(1, 8, 0, 4);
  fx().update();
  EXPECT_EQ(fx().slot(0), nullptr);
  // Slot 1 is still occupied and later slots are free, so landing in slot 0 shows that the freed
  // slot is reused first.
  fx().add_effect(13, 5, 6, 0, 0, 0, 0, 0);
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_EQ(fx().slot(0)->type, 13);
}

TEST_F(EffectUpdateTest, SuppressedEffectsSuppressTheirFollowUps) {
  RandScript rand({}, 0);
  for (const std::uint8_t suppressed : {std::uint8_t{0}, std::uint8_t{1}}) {
    SCOPED_TRACE(static_cast<int>(suppressed));
    fx().clear();
    CEffect& e = put(0, 6, 0, 14);
    e.suppressed = suppressed;
    fx().update();
    const auto created = take_created();
    ASSERT_EQ(created.size(), 5u);
    for (const auto& c : created) EXPECT_EQ(c.suppressed, suppressed);
    // The global flag must be back at 0 after the pass, or a suppressed effect would also silence
    // effects created later by others.
    EXPECT_EQ(effects_suppressed(), 0);
  }
}

TEST_F(EffectUpdateTest, EffectsCreatedDuringThePassStepWhenTheirSlotComesLater) {
  RandScript rand({}, 0);
  // The clock runs ahead of the frame time, so a fresh creation is due at once.
  game.map_data->local_step_lag_ms = 50;
  // The storm's first strike lands after it and is stepped in the same pass:
  // that step already creates effects of its own.
  CEffect& storm = put(0, 189, 7, 72, 15);
  // The clock is 66 ms ahead of this, which gives four steps of 16 ms and brings the storm to
  // frame 11. Its second strike comes at frame 16, so whatever is in slot 2 was made by the first
  // strike.
  storm.last_frame_time = game.now_ms - 16;
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_NE(fx().slot(2), nullptr);

  // A strike landing before its storm waits for the next pass.
  fx().clear();
  for (int i = 1; i < 5; ++i) put(i, 8, 0, 100, 1000000).last_frame_time = game.now_ms;
  // Slots 1 to 4 are taken, so the strike goes to slot 0, which this pass has already gone by. It
  // therefore stays at frame 0 until the next update.
  CEffect& late = put(5, 189, 7, 72, 15);
  late.last_frame_time = game.now_ms - 16;
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_EQ(fx().slot(0)->type, 211);
  EXPECT_EQ(fx().slot(0)->frame, 0);
  EXPECT_EQ(fx().live_count(), 6);
}

TEST_F(EffectUpdateTest, FarOffSoundsGetAnExactPanWithoutOverflow) {
  // A storm strike at the edge of the coordinate range: its tile × 32 + 16
  // is clamped, and the pan of that pixel is computed wide.
  game.camera.x = 1000;
  // Both results fit (pixel - 1400) / 4, cut toward zero, where 1400 is the camera's 1000 plus
  // 400. For INT_MIN that subtraction does not fit in 32 bits.
  EXPECT_EQ(fx().pan_percent(INT_MAX), 536870561);
  EXPECT_EQ(fx().pan_percent(INT_MIN), -536871262);
  CEffect& strike = put(0, 255, 0, 0, 16);
  strike.aux2 = 1;
  strike.dst_x = INT_MAX / 32;
  fx().update();
  const auto& sounds = AudioManager::instance().sound_requests();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].pan, fx().pan_percent(INT_MAX / 32 * 32 + 16));
}

TEST_F(EffectUpdateTest, ExtremeRecordsStayBoundedForEveryType) {
  SeededRand rand(7);
  ConfigManager::get().display.detailLevel = 2;
  const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
  const int frames[] = {-128, -1, 0, 1, 7, 11, 126, 127};
  game.map_data->local_step_lag_ms = 0;
  for (int type = -2; type <= 260; ++type) {
    for (std::size_t k = 0; k < std::size(frames); ++k) {
      fx().clear();
      // A negative type wraps to a huge unsigned number, but the remainder still gives a valid
      // index. The two picks advance by 1 and 3 per frame value, so the fields meet in varying
      // combinations.
      const int a = extremes[(static_cast<std::size_t>(type) + k) % std::size(extremes)];
      const int b = extremes[(static_cast<std::size_t>(type) + 3 * k + 1) % std::size(extremes)];
      CEffect& e = put(0, type, frames[k], 120);
      e.src_x = a;
      e.src_y = b;
      e.dst_x = b;
      e.dst_y = a;
      e.x = a;
      e.y = b;
      e.vx = b;
      e.vy = a;
      e.value = a;
      e.value2 = b;
      e.aux1 = b;
      e.aux2 = a;
      e.step_error = a;
      // Several ticks are run so that follow-up effects, which inherit extreme values, get stepped
      // as well.
      for (int i = 0; i < 3; ++i) tick(40);
      EXPECT_LE(fx().live_count(), EffectManager::kSlots);
    }
  }
}

TEST_F(EffectUpdateTest, MovingTypesNeverJumpFurtherThanTheirBudget) {
  struct MoveCase {
    int type;
    int budget;
  };
  const MoveCase cases[] = {{2, 10}, {20, 50}, {16, 40}, {34, 50}, {71, 50}, {81, 10},
                            {100, 50}, {179, 40}, {192, 40}, {251, 50}, {253, 5}};
  RandScript rand({}, 0);
  for (const auto& c : cases) {
    for (const int start : {INT_MIN, INT_MAX}) {
      SCOPED_TRACE(::testing::Message() << "type " << c.type << " start " << start);
      fx().clear();
      CEffect& e = put(0, c.type, 0, 100);
      e.x = start;
      e.y = start;
      // The target lies at the opposite end of the range, so the distance itself is too large for
      // 32 bits.
      e.dst_x = start == INT_MIN ? INT_MAX : INT_MIN;
      e.dst_y = e.dst_x;
      fx().update();
      const CEffect* after = fx().slot(0);
      if (after == nullptr) continue;  // one-step types end after moving
      // The difference is taken in 64 bits, since a wrong jump across the range would overflow an
      // int and could hide itself.
      const std::int64_t moved_x = std::int64_t{after->x} - start;
      const std::int64_t moved_y = std::int64_t{after->y} - start;
      EXPECT_LE(moved_x < 0 ? -moved_x : moved_x, c.budget);
      EXPECT_LE(moved_y < 0 ? -moved_y : moved_y, c.budget);
      // Both axes head the same way, so their movements cannot cancel out: an unchanged sum would
      // mean that the effect stood still.
      EXPECT_NE(std::int64_t{after->x} + std::int64_t{after->y}, std::int64_t{2} * start);
    }
  }
}

}  // namespace
}  // namespace qm::test
