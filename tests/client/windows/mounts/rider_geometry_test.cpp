// A seated rider's numbers without any drawing: the tables, the leg model's
// projection, torso lean and placement, picture bounds, the leg measurement
// on small alpha images and the two measurement caches.
#include "client/windows/mounts/rider_geometry.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace qm::mounts;

constexpr float kNear = 1e-3f;

// A rider canvas (140 x 112) with nothing drawn.
AlphaImage rider_canvas() {
  // The measurements accept just this size, and with alpha 0 throughout, a test sees nothing but
  // the pixels it fills in itself.
  AlphaImage image;
  image.width = kSmallCanvasWidth;
  image.height = kSmallCanvasHeight;
  image.alpha.assign(static_cast<std::size_t>(image.width * image.height), 0);
  return image;
}

// Columns x0..x1 and rows y0..y1, both inclusive.
void fill(AlphaImage& image, int x0, int x1, int y0, int y1, std::uint8_t alpha = 255) {
  // Overwrites instead of blending, so a later fill with a lower alpha carves a dent or a gap into
  // an earlier one. There is no bounds check: columns have to stay within 0 to 139 and rows within
  // 0 to 111.
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      image.alpha[static_cast<std::size_t>(y * image.width + x)] = alpha;
    }
  }
}

void expect_point(const Affine& t, float x, float y, float want_x, float want_y) {
  float got_x = 0.0f;
  float got_y = 0.0f;
  apply(t, x, y, got_x, got_y);
  EXPECT_NEAR(got_x, want_x, kNear) << "from (" << x << ", " << y << ")";
  EXPECT_NEAR(got_y, want_y, kNear) << "from (" << x << ", " << y << ")";
}

// ---- tables

TEST(RiderTables, DirectionRowsAreClampedAndMirrorTheTurnedSides) {
  // Comparing addresses shows that an out-of-range direction gets the very row of the nearest
  // valid one, not a copy or a default.
  EXPECT_EQ(&mount_direction_row(0), &mount_direction_row(1));
  EXPECT_EQ(&mount_direction_row(-7), &mount_direction_row(1));
  EXPECT_EQ(&mount_direction_row(9), &mount_direction_row(8));
  struct Case {
    int direction, view, leg_direction;
    bool mirror;
  };
  // Turned sides borrow the legs of another direction and flip them: 6 and 7 use those of 4
  // mirrored, and 2 uses those of 8. The directions with view 2, which are 1 and 5, are the ones
  // for which leg_records below gives two legs.
  const Case cases[] = {{1, 2, 1, false}, {2, 1, 8, true},  {3, 1, 4, false}, {4, 1, 4, false},
                        {5, 2, 5, false}, {6, 1, 4, true},  {7, 1, 4, true},  {8, 1, 8, false}};
  for (const Case& c : cases) {
    const MountDirectionRow& row = mount_direction_row(c.direction);
    EXPECT_EQ(row.view, c.view) << c.direction;
    EXPECT_EQ(row.leg_direction, c.leg_direction) << c.direction;
    EXPECT_EQ(row.mirror, c.mirror) << c.direction;
    EXPECT_EQ(row.cut_offset, 0) << c.direction;
  }
}

// The pose frame is read from the row and need not equal the motion frame: in row 6, motion frame
// 3 gives 2 and frame 4 jumps to 6. The index is clamped to 0 and steps - 1 before the lookup, so
// -3 reads the first entry and 40 the eighth. An unknown pose has no row, and callers have to
// check for null.
TEST(RiderTables, PoseRowsGiveTheirFramesWithTheMotionFrameClamped) {
  ASSERT_EQ(find_rider_pose_row(9), nullptr);
  const RiderPoseRow* swing = find_rider_pose_row(6);
  ASSERT_NE(swing, nullptr);
  EXPECT_EQ(swing->pivot_offset, 8);
  EXPECT_EQ(swing->lean_percent, 35);
  EXPECT_EQ(swing->steps, 8);
  EXPECT_EQ(rider_pose_frame(*swing, 3), 2);
  EXPECT_EQ(rider_pose_frame(*swing, 4), 6);
  EXPECT_EQ(rider_pose_frame(*swing, -3), 0);
  EXPECT_EQ(rider_pose_frame(*swing, 40), 7);
  const RiderPoseRow* cast = find_rider_pose_row(8);
  ASSERT_NE(cast, nullptr);
  EXPECT_EQ(cast->steps, 16);
  EXPECT_EQ(rider_pose_frame(*cast, 13), 13);
  EXPECT_EQ(rider_pose_frame(*cast, 99), 15);
  EXPECT_EQ(rider_pose_frame(*find_rider_pose_row(7), 5), 5);
}

// Owners 4 to 6 have the hip 26 rows above the feet, the others 29. With the feet at row 94 the
// hip row is therefore 68 or 65, which is what torso_placement uses below. Owner types 0, 7 and 8
// fall back to the larger numbers.
TEST(RiderTables, FemaleLooksSitLower) {
  for (int owner = 0; owner <= 8; ++owner) {
    const RiderProportions p = rider_proportions(owner);
    const bool female = owner >= 4 && owner <= 6;
    EXPECT_EQ(p.hip, female ? 26 : 29) << owner;
    EXPECT_EQ(p.knee, female ? 13 : 15) << owner;
  }
}

// ---- the leg model

TEST(RiderLegModel, ProjectsTheSameVectorForEveryDirection) {
  // (1, 2, 3) turned by the direction's yaw, tilted 35 degrees, scaled 0.4722222.
  struct Case {
    int direction;
    float x, y, depth;
  };
  // Facing 5 has no turn, which makes it the easiest to check: x = 1 x 0.47222 and y = -(2 sin 35
  // + 3 cos 35) x 0.47222 = -1.70218. The depth is 2 cos 35 - 3 sin 35 = -0.08243 and is not
  // scaled. Each further direction turns the vector by 45 degrees; for 6, x becomes (1 + 2) x
  // 0.70711 x 0.47222 = 1.00173.
  const Case cases[] = {
      {1, -0.47222f, -0.61875f, -3.35903f}, {2, -1.00173f, -0.96894f, -2.29996f},
      {3, -0.94444f, -1.43132f, -0.90158f}, {4, -0.33391f, -1.73504f, 0.01695f},
      {5, 0.47222f, -1.70218f, -0.08243f},  {6, 1.00173f, -1.35199f, -1.14150f},
      {7, 0.94444f, -0.88961f, -2.53988f},  {8, 0.33391f, -0.58589f, -3.45841f},
      // No direction and out-of-range values turn by 0 degrees.
      {0, 0.47222f, -1.70218f, -0.08243f},  {9, 0.47222f, -1.70218f, -0.08243f},
      {-2, 0.47222f, -1.70218f, -0.08243f},
  };
  for (const Case& c : cases) {
    const ScreenPoint p = project_direction(c.direction, 1.0f, 2.0f, 3.0f);
    EXPECT_NEAR(p.x, c.x, kNear) << c.direction;
    EXPECT_NEAR(p.y, c.y, kNear) << c.direction;
    EXPECT_NEAR(p.depth, c.depth, kNear) << c.direction;
  }
}

// The loop runs past both ends on purpose: 0 and 9 are no directions and get the ordinary pose.
TEST(RiderLegModel, ThighsRiseSteeplyOnlyForTheBackDiagonals) {
  for (int direction = 0; direction <= 9; ++direction) {
    const ThighPose pose = thigh_pose(direction);
    const bool steep = direction == 2 || direction == 8;
    EXPECT_FLOAT_EQ(pose.angle_degrees, steep ? 70.0f : 30.0f) << direction;
    EXPECT_FLOAT_EQ(pose.spread, steep ? 8.0f : 34.0f) << direction;
  }
}

TEST(RiderLegModel, JointsFollowTheThighAndShinOfTheModel) {
  const LegJoints toward = leg_joint_points(5, 1, 29, 15);
  EXPECT_NEAR(toward.hip.x, -4.72222f, kNear);
  EXPECT_NEAR(toward.hip.y, 0.0f, kNear);
  EXPECT_NEAR(toward.knee.x, -15.79108f, kNear);
  EXPECT_NEAR(toward.knee.y, 11.80211f, kNear);
  EXPECT_NEAR(toward.knee.depth, -11.65429f, kNear);
  EXPECT_NEAR(toward.foot.x, -19.38228f, kNear);
  EXPECT_NEAR(toward.foot.y, 24.93431f, kNear);
  EXPECT_NEAR(toward.foot.depth, 14.27837f, kNear);

  const LegJoints back = leg_joint_points(2, 1, 29, 15);
  EXPECT_NEAR(back.hip.x, 3.33912f, kNear);
  EXPECT_NEAR(back.hip.y, 1.91524f, kNear);
  EXPECT_NEAR(back.knee.x, 9.76225f, kNear);
  EXPECT_NEAR(back.knee.y, 13.85014f, kNear);
  EXPECT_NEAR(back.foot.x, 10.53456f, kNear);
  EXPECT_NEAR(back.foot.y, 30.88576f, kNear);
}

TEST(RiderLegModel, TheCapeGoesBehindTheTorsoWhileItHangsAway) {
  for (int direction = 1; direction <= 8; ++direction) {
    const bool late = direction == 1 || direction == 2 || direction == 3 || direction == 7 ||
                      direction == 8;
    EXPECT_EQ(cape_goes_late(direction), late) << direction;
  }
}

TEST(RiderLegModel, TheCapeHangsDownAndBackFromTheSeat) {
  struct Case {
    int direction;
    float x, y;
  };
  // The offset has a part that hangs straight down, 21.65907, and a part of 10.14969 pointing
  // back, which turns with the direction. Facing 3 the back part is purely sideways. Facing 1 it
  // adds 10.14969 x sin 35 = 5.8216 to the drop, facing 5 it takes the same away, and the
  // diagonals get 0.70711 of it on both axes.
  const Case cases[] = {{1, 0.0f, 27.48069f}, {3, -10.14969f, 21.65907f}, {5, 0.0f, 15.83744f},
                        {6, 7.17691f, 17.54256f}, {8, 7.17691f, 25.77557f}};
  for (const Case& c : cases) {
    const ScreenPoint p = cape_hang_offset(c.direction, 29);
    EXPECT_NEAR(p.x, c.x, kNear) << c.direction;
    EXPECT_NEAR(p.y, c.y, kNear) << c.direction;
  }
}

// ---- transforms and bounds

TEST(RiderTransforms, ComposeWithTheRightHandSideAppliedFirst) {
  constexpr float kQuarter = 1.5707963f;
  const Affine t = translate(10.0f, 5.0f) * rotate_radians(kQuarter) * scale(2.0f, 1.0f);
  // (1, 0) doubles to (2, 0), a quarter turn clockwise on screen gives (0, 2).
  expect_point(t, 1.0f, 0.0f, 10.0f, 7.0f);
  // (0, 1) turns to (-1, 0).
  expect_point(t, 0.0f, 1.0f, 9.0f, 5.0f);
  expect_point(t, 0.0f, 0.0f, 10.0f, 5.0f);
  // The other order moves first, then turns and stretches the moved point.
  const Affine other = scale(2.0f, 1.0f) * rotate_radians(kQuarter) * translate(10.0f, 5.0f);
  // The origin moves to (10, 5), a quarter turn takes that to (-5, 10), and the stretch doubles x
  // to -10. The order of the factors therefore can't be swapped when transforms are chained.
  expect_point(other, 0.0f, 0.0f, -10.0f, 10.0f);
  // Same layout as a 3x3 matrix's top rows: a b c / d e f.
  const Affine m = translate(3.0f, 4.0f) * scale(5.0f, 6.0f);
  EXPECT_FLOAT_EQ(m.a, 5.0f);
  EXPECT_FLOAT_EQ(m.b, 0.0f);
  EXPECT_FLOAT_EQ(m.c, 3.0f);
  EXPECT_FLOAT_EQ(m.d, 0.0f);
  EXPECT_FLOAT_EQ(m.e, 6.0f);
  EXPECT_FLOAT_EQ(m.f, 4.0f);
}

// Left and top are rounded down and lowered by 2, right and bottom rounded up and raised by 2,
// then all four are limited to 320 x 300. For the first case that gives 8 and 33 across, so a
// width of 25. Bounds of no size still give a small rect, whereas reversed, default or NaN bounds
// give an empty one. A value like 1e30 has to be limited before it becomes an int, as that
// conversion would be undefined.
TEST(RiderTransforms, RectsRoundOutwardByTwoAndStayOnTheResultCanvas) {
  struct Case {
    FloatBounds bounds;
    IntRect want;
  };
  const Case cases[] = {
      {{10.2f, 20.7f, 30.1f, 40.0f}, {8, 18, 25, 24}},
      {{-5.0f, -3.0f, 400.0f, 310.0f}, {0, 0, 320, 300}},
      {{1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 3, 3}},
      {{100.0f, 50.0f, 99.0f, 60.0f}, {0, 0, 0, 0}},  // left > right
      {FloatBounds{}, {0, 0, 0, 0}},
      {{std::nanf(""), 0.0f, 10.0f, 10.0f}, {0, 0, 0, 0}},
      {{319.5f, 299.5f, 1e30f, 1e30f}, {317, 297, 3, 3}},
  };
  for (const Case& c : cases) {
    const IntRect got = round_out_rect(c.bounds);
    EXPECT_EQ(got.x, c.want.x) << c.bounds.left;
    EXPECT_EQ(got.y, c.want.y) << c.bounds.left;
    EXPECT_EQ(got.width, c.want.width) << c.bounds.left;
    EXPECT_EQ(got.height, c.want.height) << c.bounds.left;
  }
  EXPECT_TRUE(round_out_rect(FloatBounds{}).empty());
}

TEST(RiderTransforms, BoundsGrowByEveryTransformedCorner) {
  // Default bounds are empty, and the first rect sets them instead of being joined with the point
  // (0, 0); otherwise left and top would be 0 here and not 100 and 50.
  FloatBounds bounds;
  EXPECT_TRUE(bounds.empty());
  transformed_bounds(bounds, translate(100.0f, 50.0f), 0.0f, 0.0f, 10.0f, 20.0f);
  EXPECT_FLOAT_EQ(bounds.left, 100.0f);
  EXPECT_FLOAT_EQ(bounds.top, 50.0f);
  EXPECT_FLOAT_EQ(bounds.right, 110.0f);
  EXPECT_FLOAT_EQ(bounds.bottom, 70.0f);
  // A quarter turn about the origin puts the rect to the left of it.
  transformed_bounds(bounds, rotate_radians(1.5707963f), 0.0f, 0.0f, 10.0f, 20.0f);
  // The quarter turn sends (x, y) to (-y, x), so the rect covers x -20 to 0 and y 0 to 10. Joined
  // with the earlier bounds it moves left and top, while right and bottom keep their values:
  // bounds grow and are never replaced.
  EXPECT_NEAR(bounds.left, -20.0f, kNear);
  EXPECT_NEAR(bounds.top, 0.0f, kNear);
  EXPECT_FLOAT_EQ(bounds.right, 110.0f);
  EXPECT_FLOAT_EQ(bounds.bottom, 70.0f);
}

TEST(RiderTransforms, TheTorsoLeansOnlyWhileTheMountMoves) {
  EXPECT_FLOAT_EQ(torso_lean_amount(kMountRun), 3.0f);
  EXPECT_FLOAT_EQ(torso_lean_amount(kMountWalk), 1.5f);
  // Standing, attacking, being hit and being dead give no lean, and neither do state numbers
  // outside the known ones.
  for (int state : {kMountWait, kMountAttack, kMountDamage, kMountDead, -1, 9}) {
    EXPECT_FLOAT_EQ(torso_lean_amount(state), 0.0f) << state;
  }
  const Affine still = torso_shear(3, 0.0f);
  expect_point(still, 7.0f, -30.0f, 7.0f, -30.0f);
  // Facing 3 the rider's up vector is seen as plain x: rows above the hip
  // slide along it by s / 34 of their height, the hip row stays.
  const Affine running = torso_shear(3, 3.0f);
  expect_point(running, 0.0f, -34.0f, 3.0f, -34.0f);
  expect_point(running, 5.0f, 0.0f, 5.0f, 0.0f);
  // Facing 5 it is seen as plain y: rows close up toward the hip.
  const Affine toward = torso_shear(5, 3.0f);
  expect_point(toward, 0.0f, -34.0f, 0.0f, -31.0f);
}

// The hip point of the rider canvas, column 70 and row 94 - hip, is what lands on the seat: row 65
// for a hip of 29 and row 68 for 26. Since the lean leaves the hip row where it is, the seat is
// hit exactly at a run too. At rest the placement is a plain shift, so the feet at (60, 94) go to
// (150, 255).
TEST(RiderTransforms, ThePlacementPutsTheRiderHipOnTheSeat) {
  const Affine p = torso_placement(180.0f, 200.0f, 3, kMountRun, 29);
  expect_point(p, 70.0f, 65.0f, 180.0f, 200.0f);
  // 34 rows above the hip, running facing 3: 3 pixels along the lean.
  expect_point(p, 70.0f, 31.0f, 183.0f, 166.0f);
  const Affine resting = torso_placement(160.0f, 229.0f, 5, kMountWait, 26);
  expect_point(resting, 70.0f, 68.0f, 160.0f, 229.0f);
  expect_point(resting, 60.0f, 94.0f, 150.0f, 255.0f);
}

// ---- attack poses

TEST(RiderAttackPose, LeanIsClampedToOnePointTwoRadians) {
  const RiderPoseRow& row = *find_rider_pose_row(6);
  const TorsoAnchor seated;
  struct Case {
    float head_x, head_y, want;
  };
  // The lean is the angle of the head seen from the pivot at column 70, row 94 - 29 - 8 = 57. For
  // the third head that is atan2(10, 57 - 34) = 0.41012. The first head is one row above the pivot
  // and 70 columns aside, about 1.56 radians, so the limit takes over; without it a stray head
  // pixel could throw the torso on its side.
  const Case cases[] = {{140.0f, 56.0f, 1.2f}, {0.0f, 56.0f, -1.2f}, {80.0f, 34.0f, 0.41012f},
                        {70.0f, 10.0f, 0.0f}};
  for (const Case& c : cases) {
    TorsoAnchor attack;
    attack.head_x = c.head_x;
    attack.head_y = c.head_y;
    const AttackTorso torso = attack_torso(seated, attack, row, 29);
    EXPECT_NEAR(torso.lean, c.want, kNear) << c.head_x;
    EXPECT_LE(std::fabs(torso.lean), 1.2f);
  }
}

// Turning about the pivot must leave the pivot in place and keep distances. The head at (80, 34)
// leans 0.41012 and ends at 0.35 of that, about 0.1435, still hypot(10, 23) away from the pivot.
TEST(RiderAttackPose, TheTorsoTurnsBackAboutThePivotKeepingPartOfTheLean) {
  const RiderPoseRow& row = *find_rider_pose_row(7);
  const TorsoAnchor seated;
  TorsoAnchor attack;
  attack.head_x = 80.0f;
  const AttackTorso torso = attack_torso(seated, attack, row, 29);
  EXPECT_EQ(torso.shift_x, 0);
  EXPECT_EQ(torso.shift_y, 0);
  EXPECT_FLOAT_EQ(torso.pivot_row, 57.0f);
  expect_point(torso.transform, 70.0f, 57.0f, 70.0f, 57.0f);
  float x = 0.0f;
  float y = 0.0f;
  apply(torso.transform, 80.0f, 34.0f, x, y);
  // 35 % of the lean is kept.
  EXPECT_NEAR(std::atan2(x - 70.0f, 57.0f - y), torso.lean * 0.35f, kNear);
  EXPECT_NEAR(std::hypot(x - 70.0f, 57.0f - y), std::hypot(10.0f, 23.0f), kNear);
}

// The shift is the rounded distance between the two hips: 70 - 67.4 = 2.6 gives 3 and 65 - 63.6 =
// 1.4 gives 1. It is applied before the lean is measured, so the head counts as (70.4, 33.6) and
// not as the raw (67.4, 32.6). The pivot row comes from the hip height passed in: 94 - 26 - 8 =
// 60.
TEST(RiderAttackPose, TheAttackHipIsShiftedOntoTheSeatedHip) {
  const RiderPoseRow& row = *find_rider_pose_row(6);
  const TorsoAnchor seated;
  TorsoAnchor attack;
  attack.hip_x = 67.4f;
  attack.hip_y = 63.6f;
  attack.head_x = 67.4f;
  attack.head_y = 32.6f;
  const AttackTorso torso = attack_torso(seated, attack, row, 26);
  EXPECT_EQ(torso.shift_x, 3);
  EXPECT_EQ(torso.shift_y, 1);
  EXPECT_FLOAT_EQ(torso.pivot_row, 60.0f);
  EXPECT_NEAR(torso.lean, std::atan2(0.4f, 60.0f - 33.6f), kNear);
  float x = 0.0f;
  float y = 0.0f;
  apply(torso.transform, 67.0f, 59.0f, x, y);
  EXPECT_NEAR(x, 70.0f, 0.01f);
  EXPECT_NEAR(y, 60.0f, 0.01f);
}

// ---- alpha images

TEST(RiderAlphaImage, ReadsTheTopLeftPixelOfEveryScaleBlock) {
  // A 4 x 2 logical picture at scale 2: 8 x 4 pixels, alpha = 10 y + x.
  std::vector<std::uint8_t> rgba(8 * 4 * 4, 0);
  // With alpha = 10 y + x each pixel tells where it was read. Sampling every second column and row
  // gives 0, 2, 4, 6 from row 0 and 20, 22, 24, 26 from row 2; averaging the blocks would give
  // other numbers.
  for (unsigned y = 0; y < 4; ++y) {
    for (unsigned x = 0; x < 8; ++x) rgba[(y * 8 + x) * 4 + 3] = static_cast<std::uint8_t>(10 * y + x);
  }
  const AlphaImage image = alpha_from_rgba(rgba.data(), 8, 4, 2, 4, 2);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 2);
  const std::vector<std::uint8_t> want = {0, 2, 4, 6, 20, 22, 24, 26};
  EXPECT_EQ(image.alpha, want);
  EXPECT_EQ(image.at(3, 1), 26);
  EXPECT_EQ(image.at(4, 1), 0);
  EXPECT_EQ(image.at(-1, 0), 0);

  // The picture has to be exactly the logical size times the scale. Here 4 x 2 at scale 1 and 4 x
  // 3 at scale 2 don't match 8 x 4, and a null pointer has nothing to read; all three give an
  // empty image instead of a partial one.
  EXPECT_TRUE(alpha_from_rgba(rgba.data(), 8, 4, 1, 4, 2).empty());
  EXPECT_TRUE(alpha_from_rgba(rgba.data(), 8, 4, 2, 4, 3).empty());
  EXPECT_TRUE(alpha_from_rgba(nullptr, 8, 4, 2, 4, 2).empty());
  const AlphaImage plain = alpha_from_rgba(rgba.data(), 8, 4, 1, 8, 4);
  EXPECT_EQ(plain.at(5, 3), 35);
  // Scale below one reads as one.
  EXPECT_EQ(alpha_from_rgba(rgba.data(), 8, 4, 0, 8, 4).at(7, 2), 27);
}

// ---- leg measurement

TEST(RiderLegMeasure, AGapBetweenTheLegsIsCutAtItsCentre) {
  AlphaImage legs = rider_canvas();
  fill(legs, 55, 63, 60, 100);
  fill(legs, 72, 85, 60, 100);
  // The gap's centre is (64 + 71) / 2 = 67.5 and rounds up to 68. The pivots are the mean columns
  // on either side: 55 to 63 give 59 and 72 to 85 give 78.5.
  const LegMeasurement m = measure_rider_legs(legs, 29, 15, 0);
  EXPECT_TRUE(m.valid);
  EXPECT_EQ(m.cut, 68);  // gap 64..71
  EXPECT_NEAR(m.left_pivot, 59.0f, kNear);
  EXPECT_NEAR(m.right_pivot, 78.5f, kNear);
  EXPECT_EQ(m.long_bits, 0);
  EXPECT_EQ(m.measured_ms, 0u);
  // The direction row's offset moves the cut, and the pivots are split there.
  const LegMeasurement moved = measure_rider_legs(legs, 29, 15, 5);
  // With the cut moved from 68 to 73, column 72 now belongs to the left leg, whose mean becomes
  // (59 x 9 + 72) / 10 = 60.3. The right one keeps 73 to 85 with a mean of 79. The cut column
  // itself counts to the right.
  EXPECT_EQ(moved.cut, 73);
  EXPECT_NEAR(moved.left_pivot, (59.0f * 9 + 72.0f) / 10.0f, kNear);
  EXPECT_NEAR(moved.right_pivot, 79.0f, kNear);
}

TEST(RiderLegMeasure, TouchingLegsAreCutAtTheLowestRunNearestTheMiddle) {
  AlphaImage legs = rider_canvas();
  fill(legs, 55, 85, 60, 100);
  fill(legs, 60, 61, 60, 100, 10);  // low, far from the middle (70)
  fill(legs, 66, 66, 60, 100, 100); // a dent, but not among the lowest
  fill(legs, 72, 73, 60, 100, 10);  // low, near the middle
  // Both low runs are equally deep, so the distance to column 70 decides: centre 60.5 is 9.5 away
  // and 72.5 only 2.5. The dent at 66 is nearer to the middle but not as low, so it is left out.
  // The chosen centre rounds up to 73.
  EXPECT_EQ(measure_rider_legs(legs, 29, 15, 0).cut, 73);  // centre 72.5

  AlphaImage even = rider_canvas();
  fill(even, 55, 85, 60, 100);
  fill(even, 65, 65, 60, 100, 0);
  fill(even, 75, 75, 60, 100, 0);
  EXPECT_EQ(measure_rider_legs(even, 29, 15, 0).cut, 65);  // equal distance: the first
}

// Two columns are too few to look for a gap and the cut stays at the default 70, though the
// measurement counts as valid. Three columns are enough for their centre, 61. Validity depends on
// pixels in the band near the feet: an image filled down to row 80 has none there.
TEST(RiderLegMeasure, NarrowProfilesCutAtTheDefaultOrTheirCentre) {
  AlphaImage two = rider_canvas();
  fill(two, 60, 61, 80, 100);
  const LegMeasurement narrow = measure_rider_legs(two, 29, 15, 0);
  EXPECT_TRUE(narrow.valid);
  EXPECT_EQ(narrow.cut, 70);

  AlphaImage three = rider_canvas();
  fill(three, 60, 62, 80, 100);
  EXPECT_EQ(measure_rider_legs(three, 29, 15, 0).cut, 61);

  // Pixels outside the profile band count for nothing.
  AlphaImage high = rider_canvas();
  fill(high, 55, 85, 10, 80);
  EXPECT_FALSE(measure_rider_legs(high, 29, 15, 0).valid);
}

// The third image is fully opaque but has the size of a canvas at scale 2. It is refused because
// of its size, not read at the wrong places. The defaults put the cut and both pivots on the
// middle column, so a caller still gets usable numbers along with valid = false.
TEST(RiderLegMeasure, AnEmptyOrWrongSizedImageIsInvalidWithTheDefaults) {
  AlphaImage wrong;
  wrong.width = 280;
  wrong.height = 224;
  wrong.alpha.assign(280 * 224, 255);
  for (const AlphaImage& image : {rider_canvas(), AlphaImage{}, wrong}) {
    const LegMeasurement m = measure_rider_legs(image, 29, 15, 0);
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.cut, 70);
    EXPECT_FLOAT_EQ(m.left_pivot, 70.0f);
    EXPECT_FLOAT_EQ(m.right_pivot, 70.0f);
  }
}

TEST(RiderLegMeasure, ARobeOverTheCutColumnsCoversTheCrotchAtTheThreshold) {
  // Knee 15: the band is rows 85..94 (e = 9), true once count * 5 >= 30.
  AlphaImage robe = rider_canvas();
  fill(robe, 69, 71, 89, 94);  // 60 % of the band's rows in all three columns
  EXPECT_TRUE(garment_covers_crotch(robe, 70, 15));
  EXPECT_FALSE(garment_covers_crotch(robe, 90, 15));

  // Three columns by ten rows make 30 pixels, and a fifth of them is enough: 6 x 5 = 30 passes, 5
  // x 5 = 25 does not.
  AlphaImage at = rider_canvas();
  fill(at, 69, 71, 93, 94);  // 6 pixels
  EXPECT_TRUE(garment_covers_crotch(at, 70, 15));
  AlphaImage below = rider_canvas();
  fill(below, 69, 71, 94, 94);
  fill(below, 69, 70, 93, 93);  // 5 pixels
  EXPECT_FALSE(garment_covers_crotch(below, 70, 15));
  // Alpha 40 is not opaque enough; rows above the band do not count.
  AlphaImage faint = rider_canvas();
  fill(faint, 69, 71, 85, 94, 40);
  fill(faint, 69, 71, 60, 84);
  EXPECT_FALSE(garment_covers_crotch(faint, 70, 15));
  // The columns stay on the canvas at its edges.
  AlphaImage edge = rider_canvas();
  // At cut 0 the column to the left of it is off the canvas. Two columns by three rows still make
  // 6 pixels, which meets the threshold of a full band; the right edge is checked the same way.
  fill(edge, 0, 1, 92, 94);
  EXPECT_TRUE(garment_covers_crotch(edge, 0, 15));
  AlphaImage right = rider_canvas();
  fill(right, 138, 139, 92, 94);
  EXPECT_TRUE(garment_covers_crotch(right, 139, 15));
  EXPECT_FALSE(garment_covers_crotch(AlphaImage{}, 70, 15));
}

TEST(RiderLegMeasure, ColumnCentroidIsTheAlphaWeightedMeanColumn) {
  AlphaImage image = rider_canvas();
  // Without any alpha in the range there is no mean, and the middle of the range, (10 + 30) / 2 =
  // 20, is returned instead of a division by zero.
  EXPECT_FLOAT_EQ(column_centroid(image, 10, 30, 0, 112), 20.0f);
  fill(image, 20, 20, 50, 50, 255);
  fill(image, 40, 40, 50, 50, 85);
  // Column 20 weighs 255 and column 40 weighs 85: (20 x 255 + 40 x 85) / 340 = 25. A range ending
  // at 30 leaves the second column out.
  EXPECT_NEAR(column_centroid(image, 0, 140, 0, 112), 25.0f, kNear);
  EXPECT_NEAR(column_centroid(image, 0, 30, 0, 112), 20.0f, kNear);
  // Rows and columns are clamped to the canvas.
  EXPECT_NEAR(column_centroid(image, -50, 500, -9, 900), 25.0f, kNear);
  // The end is clamped to 140 before the middle is taken: (100 + 140) / 2 = 120, where the
  // unclamped range would give 200, a column off the canvas.
  EXPECT_FLOAT_EQ(column_centroid(image, 100, 300, 0, 112), 120.0f);
}

TEST(RiderLegMeasure, TorsoAnchorsComeFromTheFirstOpaqueRows) {
  // Blank and missing images both fall back to the ordinary seated anchor, hip (70, 65) and head
  // (70, 34), so an attack pose without pixels causes no lean or shift.
  const TorsoAnchor none = torso_anchor_from(rider_canvas(), rider_canvas());
  EXPECT_FLOAT_EQ(none.hip_x, 70.0f);
  EXPECT_FLOAT_EQ(none.hip_y, 65.0f);
  EXPECT_FLOAT_EQ(none.head_x, 70.0f);
  EXPECT_FLOAT_EQ(none.head_y, 34.0f);
  const TorsoAnchor missing = torso_anchor_from(AlphaImage{}, AlphaImage{});
  EXPECT_FLOAT_EQ(missing.hip_y, 65.0f);
  EXPECT_FLOAT_EQ(missing.head_y, 34.0f);

  AlphaImage underwear = rider_canvas();
  fill(underwear, 66, 70, 62, 62);      // first row 62
  fill(underwear, 80, 80, 70, 70);      // counted in the mean too
  fill(underwear, 10, 10, 20, 20, 40);  // too faint
  AlphaImage body = rider_canvas();
  fill(body, 60, 62, 30, 30);
  fill(body, 64, 64, 32, 32);
  fill(body, 66, 66, 35, 35);
  fill(body, 130, 130, 50, 50);  // the fourth row with pixels is past the head
  // The two anchors are read differently. The hip takes its row from the first opaque row of the
  // underwear, but its column from all opaque pixels. The head uses the first three rows that hold
  // pixels, here 30, 32 and 35, skipping empty rows between them; the mean is 313 / 5 = 62.6, and
  // column 130 in the fourth such row doesn't pull it aside.
  const TorsoAnchor anchor = torso_anchor_from(underwear, body);
  EXPECT_NEAR(anchor.hip_x, (66 + 67 + 68 + 69 + 70 + 80) / 6.0f, kNear);
  EXPECT_FLOAT_EQ(anchor.hip_y, 62.0f);
  EXPECT_NEAR(anchor.head_x, (60 + 61 + 62 + 64 + 66) / 5.0f, kNear);
  EXPECT_FLOAT_EQ(anchor.head_y, 30.0f);
}

// ---- leg records, bend strips, segments

TEST(RiderLegRecords, FrontAndBackViewsDrawBothLegsSideViewsOne) {
  LegMeasurement m;
  m.cut = 68;
  m.left_pivot = 60.0f;
  m.right_pivot = 77.0f;
  struct Case {
    int direction;
    std::vector<LegRecord> want;
  };
  // A record is a column range that excludes its end, the side of the model leg that moves it, and
  // the pivot of that half. The cut splits the canvas into 0 to 67 and 68 to 139. Facing 1 the
  // sides are swapped compared with facing 5, because the rider is seen from behind and the left
  // half of the picture shows the other leg.
  const Case cases[] = {
      {5, {{0, 68, 1, 60.0f}, {68, 140, -1, 77.0f}}},
      {1, {{0, 68, -1, 60.0f}, {68, 140, 1, 77.0f}}},
      {3, {{0, 68, 1, 60.0f}}},
      {4, {{0, 68, 1, 60.0f}}},
      {2, {{68, 140, 1, 77.0f}}},
      {6, {{68, 140, -1, 77.0f}}},
      {7, {{68, 140, -1, 77.0f}}},
      {8, {{0, 68, -1, 60.0f}}},
  };
  for (const Case& c : cases) {
    const std::vector<LegRecord> got = leg_records(c.direction, m, 29, 15);
    ASSERT_EQ(got.size(), c.want.size()) << c.direction;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.want[i].first) << c.direction;
      EXPECT_EQ(got[i].end, c.want[i].end) << c.direction;
      EXPECT_EQ(got[i].side, c.want[i].side) << c.direction;
      EXPECT_FLOAT_EQ(got[i].pivot, c.want[i].pivot) << c.direction;
    }
  }
}

// The limit itself is excluded: 0.35 gives no strips and 0.3501 gives four. NaN also gives none,
// so a broken angle draws nothing. The second strip has half the thigh's angle and the fourth lies
// midway between the third and the thigh, (1.097509 + 0.5) / 2 = 0.798754. A negative angle
// mirrors all of them.
TEST(RiderLegRecords, BendStripsFillOnlyThighsLeaningPastPointThreeFive) {
  EXPECT_TRUE(bend_strip_angles(0.35f).empty());
  EXPECT_TRUE(bend_strip_angles(-0.35f).empty());
  EXPECT_TRUE(bend_strip_angles(0.0f).empty());
  EXPECT_TRUE(bend_strip_angles(std::nanf("")).empty());
  const std::vector<float> up = bend_strip_angles(0.5f);
  ASSERT_EQ(up.size(), 4u);
  EXPECT_FLOAT_EQ(up[0], 0.0f);
  EXPECT_FLOAT_EQ(up[1], 0.25f);
  EXPECT_NEAR(up[2], 1.097509f, kNear);
  EXPECT_NEAR(up[3], 0.798754f, kNear);
  const std::vector<float> down = bend_strip_angles(-0.5f);
  ASSERT_EQ(down.size(), 4u);
  EXPECT_FLOAT_EQ(down[1], -0.25f);
  EXPECT_NEAR(down[2], -1.097509f, kNear);
  EXPECT_NEAR(down[3], -0.798754f, kNear);
  EXPECT_EQ(bend_strip_angles(0.3501f).size(), 4u);
}

TEST(RiderLegRecords, ASegmentPutsItsAnchorOnFromAndItsBottomOnTo) {
  // Strip rows 50..70 of columns 60..80, anchor (70, 50), 20 pixels long.
  struct Case {
    float from_x, from_y, to_x, to_y;
  };
  // The strip is stretched along its length only. In the first case 40 pixels from a source of 20
  // means a factor of 2. The last target is hypot(2, 3) = 3.606 long, a factor of 0.18, just above
  // the lower limit of 0.15 tested below.
  const Case cases[] = {{100, 100, 100, 140}, {100, 100, 130, 100}, {50, 60, 20, 80},
                        {10, 10, 12, 13}};
  for (const Case& c : cases) {
    const Affine t = segment_transform(60.0f, 50.0f, 70.0f, 50.0f, 20.0f, c.from_x, c.from_y,
                                       c.to_x, c.to_y);
    // The strip's own coordinates start at its top-left corner (60, 50).
    expect_point(t, 10.0f, 0.0f, c.from_x, c.from_y);
    expect_point(t, 10.0f, 20.0f, c.to_x, c.to_y);
    // The strip's width stays.
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    apply(t, 0.0f, 0.0f, ax, ay);
    apply(t, 20.0f, 0.0f, bx, by);
    EXPECT_NEAR(std::hypot(bx - ax, by - ay), 20.0f, kNear);
  }
  // No length: upright and squeezed to 0.15 of the source.
  const Affine none = segment_transform(60.0f, 50.0f, 70.0f, 50.0f, 20.0f, 5.0f, 5.0f, 5.0f, 5.005f);
  expect_point(none, 10.0f, 0.0f, 5.0f, 5.0f);
  expect_point(none, 10.0f, 20.0f, 5.0f, 8.0f);
  // A short target is still at least 0.15 of the source long.
  const Affine short_one = segment_transform(60.0f, 50.0f, 70.0f, 50.0f, 20.0f, 0.0f, 0.0f, 1.0f, 0.0f);
  expect_point(short_one, 10.0f, 20.0f, 3.0f, 0.0f);
}

// ---- caches

TEST(RiderCaches, TheLegKeyListsTheLayersThenMirrorTranslucencyAndHip) {
  LegKeyParts parts;
  parts.body = 12;
  parts.underwear = 3;
  parts.boots = 7;
  parts.leg_direction = 8;
  parts.mirrored = true;
  parts.translucent = true;
  parts.hip = rider_proportions(1).hip;
  EXPECT_EQ(legs_cache_key(parts), "12/3/-1/7/-1/0/8mi/29");
  parts.mirrored = false;
  parts.skirt = true;
  parts.armour = 40;
  parts.pants = 2;
  EXPECT_EQ(legs_cache_key(parts), "12/3/2/7/40/1/8i/29");
  parts.translucent = false;
  parts.hip = rider_proportions(5).hip;
  EXPECT_EQ(legs_cache_key(parts), "12/3/2/7/40/1/8/26");
  EXPECT_EQ(torso_anchor_key(12, -1, 3, 5, 16), "12/-1/3/5/16");
}

// The age limit applies to invalid entries alone: at 10500 the failed one is 500 ms old and still
// returned, at 10501 it is treated as missing. Storing under the same key leaves one entry, and
// the valid one is found however late the lookup comes.
TEST(RiderCaches, AnInvalidMeasurementIsMeasuredAgainAfter500Ms) {
  LegsCache cache;
  LegMeasurement empty = measure_rider_legs(rider_canvas(), 29, 15, 0);
  empty.measured_ms = 10000;
  cache.store("a", empty);
  EXPECT_TRUE(cache.find("a", 10000).has_value());
  EXPECT_TRUE(cache.find("a", 10500).has_value());
  EXPECT_FALSE(cache.find("a", 10501).has_value());
  EXPECT_FALSE(cache.find("b", 10000).has_value());

  // Measured again: the stale entry makes room for the new one.
  LegMeasurement good;
  good.valid = true;
  good.cut = 66;
  good.measured_ms = 10501;
  cache.store("a", good);
  EXPECT_EQ(cache.size(), 1u);
  const auto kept = cache.find("a", 4000000000u);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->cut, 66);
}

TEST(RiderCaches, TheLegCacheClearsWhenItHoldsMoreThan512) {
  LegsCache cache;
  LegMeasurement good;
  good.valid = true;
  // The size is checked before an entry is added, so 513 entries fit: the last of them arrives
  // while the cache holds 512, which is not more than the limit. The next store finds 513, empties
  // the cache and then adds its own entry, leaving one.
  for (int i = 0; i <= 512; ++i) cache.store(std::to_string(i), good);
  EXPECT_EQ(cache.size(), 513u);
  EXPECT_TRUE(cache.find("0", 0).has_value());
  cache.store("next", good);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_FALSE(cache.find("0", 0).has_value());
  EXPECT_TRUE(cache.find("next", 0).has_value());
}

TEST(RiderCaches, TheTorsoAnchorCacheClearsWhenItHoldsMoreThan1024) {
  TorsoAnchorCache cache;
  TorsoAnchor anchor;
  anchor.hip_x = 61.0f;
  EXPECT_FALSE(cache.find("x").has_value());
  // Same rule as in the leg cache with a limit of 1024: the loop stores 1025 entries without a
  // clear, and one more store leaves itself alone. Anchors carry no time or validity, so a lookup
  // needs the key only.
  for (int i = 0; i <= 1024; ++i) cache.store(std::to_string(i), anchor);
  EXPECT_EQ(cache.size(), 1025u);
  ASSERT_TRUE(cache.find("7").has_value());
  EXPECT_FLOAT_EQ(cache.find("7")->hip_x, 61.0f);
  cache.store("next", anchor);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_FALSE(cache.find("7").has_value());
}

}  // namespace
