// Which mount picture a rider sits on: state and frame from the motion and the
// clock, the rider's phase, and the sprite slots, with the server's values
// clamped before they index anything.
#include "client/windows/mounts/mount_animation.h"

#include <gtest/gtest.h>

#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/rider_geometry.h"

using namespace qm::mounts;

namespace {

// Only the id, sprite base and counts are set. The frame times keep their defaults, which the
// clock divisors in the state table below rely on, and so do the seat offsets until a test fills
// them.
MountDef mount(int anims, int frames) {
  MountDef def;
  def.id = 1;
  def.sprite_base = kMountSpriteBase;
  def.animation_count = anims;
  def.frame_count = frames;
  return def;
}

TEST(MountAnimation, DirectionIsClampedToTheEightWays) {
  const struct {
    int in;
    int out;
  } cases[] = {{-128, 1}, {0, 1}, {1, 1}, {5, 5}, {8, 8}, {9, 8}, {127, 8}};
  for (const auto& c : cases) EXPECT_EQ(clamp_mount_direction(c.in), c.out) << c.in;
}

TEST(MountAnimation, MotionProgressRunsFromZeroToJustBelowOne) {
  // Progress is (now - start) / duration, so 200 of 400 ms gives 0.5. It stops at 0.999 because a
  // full 1.0 would carry a frame index into the next step. A start of 0 means no motion, and a
  // duration of zero or less gives 0 instead of a division.
  const struct {
    std::int64_t start, duration, now;
    bool same;
    float p;
  } cases[] = {
      {1000, 400, 1200, true, 0.5f},   {1000, 400, 1000, true, 0.0f},
      {1000, 400, 1400, true, 0.999f}, {1000, 400, 9000, true, 0.999f},
      {1000, 400, 1200, false, 0.0f},  // another motion is drawn
      {0, 400, 1200, true, 0.0f},      // never started
      {1000, 0, 1200, true, 0.0f},     {1000, -5, 1200, true, 0.0f},
      {1000, 400, 999, true, 0.0f},    // before its start
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(motion_progress(c.start, c.duration, c.now, c.same), c.p)
        << c.start << " " << c.duration << " " << c.now << " " << c.same;
  }
}

TEST(MountAnimation, AttacksInCombatModeAndMagicAskForAPoseRow) {
  // Motions 3 and 8 need combat mode and then give key 7 for weapon kind 6 and key 6 for the other
  // kinds listed. Motion 4 gives key 8 with or without combat mode. Key 0 stands for no pose row.
  const struct {
    int motion;
    bool combat;
    int weapon_kind;
    int key;
  } cases[] = {
      {3, true, 6, 7}, {3, true, 0, 6}, {3, true, 5, 6}, {8, true, 6, 7}, {8, true, 1, 6},
      {3, false, 6, 0}, {8, false, 0, 0}, {4, false, 0, 8}, {4, true, 6, 8}, {1, true, 6, 0},
      {6, true, 0, 0}, {0, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.motion << " " << c.combat << " " << c.weapon_kind);
    EXPECT_EQ(attack_pose_key(c.motion, c.combat, c.weapon_kind), c.key);
    const RiderPoseRow* row = attack_pose_row(c.motion, c.combat, c.weapon_kind);
    if (c.key == 0) {
      EXPECT_EQ(row, nullptr);
    } else {
      // A null row must end the test here, since the next lines read through the pointer.
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->key, c.key);
      EXPECT_EQ(row->steps, c.key == 8 ? 16 : 8);
    }
  }
}

TEST(MountAnimation, SteppedFramesSpreadTheStepsOverTheMountFrames) {
  // The frame is (motion_frame + progress) * frames / steps, rounded down: 3.5 * 8 / 4 = 7. The
  // motion frame is first clamped to 0..steps-1, not wrapped: 50 of 4 steps counts as 3 and gives
  // 6, where a wrap to 2 would give 4.
  const struct {
    int motion_frame, steps;
    float progress;
    int frames, out;
  } cases[] = {
      {3, 4, 0.5f, 8, 7},  {0, 4, 0.0f, 8, 0},  {1, 4, 0.0f, 8, 2}, {3, 4, 0.999f, 8, 7},
      {50, 4, 0.0f, 8, 6}, {-9, 4, 0.5f, 8, 1}, {7, 8, 0.9f, 6, 5}, {2, 8, 0.5f, 16, 5},
      {0, 0, 0.0f, 0, 0},  // nothing to divide by
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mount_step_frame(c.motion_frame, c.steps, c.progress, c.frames), c.out)
        << c.motion_frame << "/" << c.steps << " p " << c.progress << " of " << c.frames;
  }
}

TEST(MountAnimation, StateAndFrameFollowTheMotion) {
  // A steps value of 0 marks a frame taken from the clock: 1125 / 125 = 9, which wraps to 1 of 8.
  // Otherwise the motion drives it, as in (3 + 0.5) * 8 / 4 = 7 for the knock-back. A mount
  // without the wanted state falls back to WAIT and its 125 ms, so walking with one state at 250
  // shows frame 2, the same frame that 100 ms per walking frame would give.
  const struct {
    const char* what;
    int anims, frames, motion, motion_frame;
    float progress;
    bool pose;
    std::int64_t now;
    int state, frame, steps;
  } cases[] = {
      {"waiting: clock / 125", 6, 8, 0, 0, 0.0f, false, 375, kMountWait, 3, 0},
      {"waiting wraps", 6, 8, 0, 0, 0.0f, false, 1125, kMountWait, 1, 0},
      {"walking: clock / 100", 6, 8, 1, 0, 0.0f, false, 250, kMountWalk, 2, 0},
      {"running: clock / 83", 6, 8, 2, 0, 0.0f, false, 830, kMountRun, 2, 0},
      {"attack with a pose row", 6, 8, 3, 2, 0.5f, true, 375, kMountAttack, 2, 8},
      {"attack without a pose row waits", 6, 8, 3, 2, 0.5f, false, 375, kMountWait, 3, 0},
      {"three states: attack keeps WAIT timing", 3, 8, 3, 2, 0.5f, true, 375, kMountWait, 3, 0},
      {"magic keeps WAIT", 6, 8, 4, 9, 0.5f, true, 375, kMountWait, 3, 0},
      {"hit: DAMAGE in 8 steps", 6, 8, 6, 3, 0.0f, false, 375, kMountDamage, 3, 8},
      {"knocked back: DAMAGE in 4 steps", 6, 8, 7, 3, 0.5f, false, 375, kMountDamage, 7, 4},
      {"four states: no DAMAGE", 4, 8, 7, 3, 0.5f, false, 375, kMountWait, 3, 0},
      {"16 frames", 6, 16, 0, 0, 0.0f, false, 125 * 21, kMountWait, 5, 0},
      {"one state: walking shows WAIT", 1, 8, 1, 0, 0.0f, false, 250, kMountWait, 2, 0},
      {"two states: running shows WAIT", 2, 8, 2, 0, 0.0f, false, 250, kMountWait, 2, 0},
      {"a clock before zero", 6, 8, 0, 0, 0.0f, false, -500, kMountWait, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MountDef def = mount(c.anims, c.frames);
    const MountFrame f = choose_mount_frame(def, c.motion, c.motion_frame, c.progress, c.pose, c.now);
    EXPECT_EQ(f.state, c.state);
    EXPECT_EQ(f.frame, c.frame);
    EXPECT_EQ(f.steps, c.steps);
  }
}

TEST(MountAnimation, FrameTimesAndCountsFromABrokenDefinitionStayUsable) {
  // Nine animations exceed the six states, and zero frames or a zero frame time would end in a
  // division by zero. The counts are therefore limited to 6 and 1, and the time to at least 1 ms.
  MountDef def = mount(9, 0);
  def.frame_ms[0] = 0;
  EXPECT_EQ(mount_anim_count(def), 6);
  EXPECT_EQ(mount_frame_count(def), 1);
  EXPECT_EQ(mount_frame_ms(def, kMountWait), 1);
  EXPECT_EQ(mount_frame_ms(def, 40), 271);  // clamped to DEAD
  // With one frame of 1 ms, any clock value wraps to frame 0.
  const MountFrame f = choose_mount_frame(def, 0, 0, 0.0f, false, 12345);
  EXPECT_EQ(f.frame, 0);
}

TEST(MountAnimation, RiderPhaseRunsOncePerCycleOfEightFrames) {
  for (int frame = 0; frame < 8; ++frame) {
    // The previous progress of 0.6 has no effect without a pose row; the sub-frame comes from the
    // mount frame alone.
    const RiderPhase p = rider_phase(frame, 8, false, 0.6f);
    EXPECT_EQ(p.phase, frame);
    EXPECT_FLOAT_EQ(p.hd_subframe, 0.0f);
  }
}

// Sixteen frames cover the same eight phases, so frame 5 stands at 5 * 8 / 16 = 2.5: phase 2,
// sub-frame 0.5.
TEST(MountAnimation, RiderPhaseAdvancesEverySecondFrameOfSixteen) {
  for (int frame = 0; frame < 16; ++frame) {
    const RiderPhase p = rider_phase(frame, 16, false, 0.0f);
    EXPECT_EQ(p.phase, frame / 2) << frame;
    EXPECT_FLOAT_EQ(p.hd_subframe, frame % 2 == 0 ? 0.0f : 0.5f) << frame;
  }
}

TEST(MountAnimation, RiderPhaseOfOtherFrameCountsAndPoseRows) {
  // The position is frame * 8 / frames, its fraction rounded down to a quarter: frame 1 of 6 is
  // 1.33, so phase 1 and 0.25. A frame outside the count is clamped, so 20 of 8 gives phase 7.
  // With a pose row the phase is 0 and the sub-frame comes from the previous progress, held within
  // 0..0.75: 0.6 becomes 0.5 and 1.5 becomes 0.75.
  const struct {
    int frame, frames;
    bool pose;
    float previous;
    int phase;
    float hd;
  } cases[] = {
      {1, 6, false, 0.0f, 1, 0.25f},  {3, 6, false, 0.0f, 4, 0.0f},  {5, 6, false, 0.0f, 6, 0.5f},
      {0, 1, false, 0.0f, 0, 0.0f},   {0, 0, false, 0.0f, 0, 0.0f},  {20, 8, false, 0.0f, 7, 0.0f},
      {-3, 8, false, 0.0f, 0, 0.0f},  {1, 16, true, 0.6f, 0, 0.5f},  {1, 16, true, 0.99f, 0, 0.75f},
      {1, 16, true, 1.5f, 0, 0.75f},  {1, 16, true, -1.0f, 0, 0.0f}, {1, 16, true, 0.25f, 0, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << "/" << c.frames << " pose " << c.pose << " "
                                    << c.previous);
    const RiderPhase p = rider_phase(c.frame, c.frames, c.pose, c.previous);
    EXPECT_EQ(p.phase, c.phase);
    EXPECT_FLOAT_EQ(p.hd_subframe, c.hd);
  }
}

TEST(MountAnimation, SpriteSlotsOfTheBodyAndTheDeath) {
  // The slot is base + state * 8 + direction - 1, so state 2 facing 8 is 40000 + 16 + 7. State 9
  // is clamped to 5, the death row, which is why both slots agree in that case.
  const struct {
    int state, direction, slot, death;
  } cases[] = {
      {0, 1, 40000, 40040}, {2, 8, 40023, 40047}, {1, 0, 40008, 40040},
      {9, 3, 40042, 40042}, {-2, 99, 40007, 40047},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mount_sprite_slot(kMountSpriteBase, c.state, c.direction), c.slot)
        << c.state << " " << c.direction;
    EXPECT_EQ(mount_death_slot(kMountSpriteBase, c.direction), c.death) << c.direction;
  }
}

TEST(MountAnimation, SeatOffsetsAreReadOnlyInsideTheTable) {
  // Directions run from 1 but the table from 0, so direction 3 reads index 2. The filled corners
  // show that each index is clamped by itself: 99, 99, 99 lands on [5][7][15] and -1, -1, -1 on
  // [0][0][0].
  MountDef def = mount(6, 16);
  def.saddle[0][0][0] = {1.0f, 2.0f};
  def.saddle[5][7][15] = {3.0f, 4.0f};
  def.saddle[1][2][4] = {-5.0f, -6.0f};
  const struct {
    int state, direction, frame;
    float x, y;
  } cases[] = {
      {1, 3, 4, -5.0f, -6.0f}, {99, 99, 99, 3.0f, 4.0f}, {-1, -1, -1, 1.0f, 2.0f},
      {5, 8, 15, 3.0f, 4.0f},  {0, 1, 0, 1.0f, 2.0f},
  };
  for (const auto& c : cases) {
    const SeatOffset seat = saddle_offset(def, c.state, c.direction, c.frame);
    EXPECT_FLOAT_EQ(seat.x, c.x) << c.state << " " << c.direction << " " << c.frame;
    EXPECT_FLOAT_EQ(seat.y, c.y) << c.state << " " << c.direction << " " << c.frame;
  }
}

TEST(MountAnimation, OnlyPlayerLooksRide) {
  // The pairs 0 and 1, and 6 and 7, lie on either side of the two limits.
  const struct {
    int owner;
    bool rides;
  } cases[] = {{0, false}, {1, true}, {4, true}, {6, true}, {7, false}, {10, false}, {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(rides_with_owner_type(c.owner), c.rides) << c.owner;
}

}  // namespace
