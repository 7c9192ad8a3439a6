// The grass pass's decisions without GL: a trail's points as a character
// walks, jumps or pauses; the trails staged for a frame and how long a
// silent character keeps pressing; which trails reach a chunk; the merged
// multi-draw ranges; and the program's push on one blade.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/query/character_trails.h"
#include "client/map3d/render/grass_trails.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::character_trail;
using map3d::push_trail;

// One metre is 20 px at this scale, so the 0.15 m spacing below is 3 px.
constexpr float kScale = 0.05f;           // metres per map pixel
constexpr float kSpacingPx = 0.15f / kScale;  // one stored point per 0.15 m
// Time stamp of an unused point. It lies so far in the past that any real clock value can be told
// from it.
constexpr float kEmpty = -1.0e9f;

// Counts the ring's used slots. The threshold sits well above kEmpty and well below any time the
// tests use, so no exact float comparison is needed.
int stored_points(const push_trail& trail) {
  int n = 0;
  for (const push_trail::point_t& p : trail.points) n += p.t > -1.0e8f ? 1 : 0;
  return n;
}

// Settings in file order: unused, ao, saturation, darkening, wind, wind
// speed, push radius, push strength, recovery, brightness.
std::array<float, 10> settings_with_recovery(float recovery) {
  // Only slot 8 varies; the other values are fixed so that the derived lengths can be worked out
  // by hand.
  return {0.0f, 0.4f, 0.8f, 0.2f, 2.0f, 1.5f, 0.5f, 0.6f, recovery, 1.1f};
}

// The recovery time exists twice in the result: the floored one in recovery, and the untouched one
// in recovery_s. The staging functions take a recovery time of their own as an argument.
TEST(Map3dGrassParams, RecoveryBelowAFiftiethIsSentAsAFiftiethAndLengthsComeInPixels) {
  struct recovery_case {
    float given;
    float sent;
  };
  // The floor is 0.05 s: 0.049 is raised to it, 0.05 passes unchanged, and zero and negative
  // values are raised as well.
  const recovery_case cases[] = {{0.0f, 0.05f}, {0.01f, 0.05f}, {0.049f, 0.05f}, {0.05f, 0.05f}, {0.8f, 0.8f},
                                 {-3.0f, 0.05f}};
  for (const recovery_case& c : cases) {
    const map3d::grass_params p = map3d::grass_params_of(settings_with_recovery(c.given), kScale);
    EXPECT_FLOAT_EQ(p.recovery, c.sent) << c.given;
    EXPECT_FLOAT_EQ(p.recovery_s, c.given) << "the trail table keeps the map's own value";
  }
  const map3d::grass_params p = map3d::grass_params_of(settings_with_recovery(0.8f), kScale);
  // Lengths are divided by the scale to become pixels: wind 2 * 0.1 / 0.05 = 4 px, push radius 0.5
  // / 0.05 = 10 px, push 0.6 * 0.5 / 0.05 = 6 px. The wind speed is passed on as it is.
  EXPECT_FLOAT_EQ(p.wind, 2.0f * 0.1f / kScale);
  EXPECT_FLOAT_EQ(p.wind_speed, 1.5f);
  EXPECT_FLOAT_EQ(p.push_radius, 0.5f / kScale);
  EXPECT_FLOAT_EQ(p.push, 0.6f * 0.5f / kScale);
  EXPECT_FLOAT_EQ(p.ao, 0.4f * 0.75f);
  EXPECT_FLOAT_EQ(p.saturation, 0.8f);
  EXPECT_FLOAT_EQ(p.brightness, 1.1f);
}

TEST(Map3dPushTrail, AWalkStoresOnePointPerFifteenCentimetresAndExportsThemNewestFirst) {
  push_trail trail;
  // The first update only sets the start position. It returns a distance of 0 and stores no point,
  // so every slot still holds the empty time.
  const float first = trail.update(100.0f, 50.0f, 1.0f, kScale);
  EXPECT_TRUE(trail.started);
  EXPECT_FLOAT_EQ(first, 0.0f);
  EXPECT_EQ(stored_points(trail), 0);
  for (const push_trail::point_t& p : trail.points) EXPECT_EQ(p.t, kEmpty);

  // 1 m/s eastward in 60 frames a second for 3 s: 20 px a second.
  float t = 1.0f;
  float x = 100.0f;
  std::vector<float> stored_x;
  for (int frame = 0; frame < 180; ++frame) {
    t += 1.0f / 60.0f;
    x += 20.0f / 60.0f;
    const int before = stored_points(trail);
    // The slot has to be read before the update, because a stored point goes into the slot that
    // next named beforehand.
    const std::int32_t slot = trail.next;
    const float d = trail.update(x, 50.0f, t, kScale);
    // Once the ring is full the count stays at 14, so a store then shows only in next having
    // moved; checking both covers the filling and the full ring.
    if (trail.next != slot || stored_points(trail) != before) {
      EXPECT_GT(d, kSpacingPx) << "a point is stored only past the spacing";
      stored_x.push_back(trail.points[static_cast<std::size_t>(slot)].x);
    } else {
      EXPECT_LE(d, kSpacingPx);
    }
  }
  // 3 m walked, a point every 0.15 m and a frame's step, less the
  // smoothing's lag: 17 points, of which the ring keeps 14.
  ASSERT_GE(stored_x.size(), 16u);
  // A range is accepted because smoothing delays the first points, and rounding can shift a store
  // by a frame.
  ASSERT_LE(stored_x.size(), 20u);
  for (std::size_t i = 1; i < stored_x.size(); ++i) {
    EXPECT_GT(stored_x[i] - stored_x[i - 1], kSpacingPx) << i;
    // A frame moves the walker a third of a pixel, so a point can overshoot the 3 px spacing by at
    // most that step: gaps lie between 3 and about 3.33 px. The last 0.01 absorbs rounding.
    EXPECT_LT(stored_x[i] - stored_x[i - 1], kSpacingPx + 20.0f / 60.0f + 0.01f) << i;
  }
  EXPECT_EQ(stored_points(trail), 14);

  map3d::trail_export out;
  // An export has 16 entries: the current smoothed position stamped with the last update's time,
  // the 14 stored points from newest to oldest, and an empty entry that ends the list.
  map3d::trail_points(trail, out);
  EXPECT_FLOAT_EQ(out[0].x, trail.smooth_x);
  EXPECT_FLOAT_EQ(out[0].y, trail.smooth_y);
  EXPECT_FLOAT_EQ(out[0].z, t);
  for (int i = 0; i < 14; ++i) {
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i) + 1].x, stored_x[stored_x.size() - 1 - static_cast<std::size_t>(i)])
        << "newest first, " << i;
  }
  EXPECT_EQ(out[15], sf::Vector3f(0.0f, 0.0f, kEmpty)) << "the terminator";
  EXPECT_LT(out[0].x, x) << "the smoothed position trails the reported one";
}

TEST(Map3dPushTrail, AJumpOrABreakInTimeStartsTheTrailAfresh) {
  struct restart_case {
    const char* what;
    float dx;  // metres
    float dt;
    bool restarts;
  };
  // Each limit is bracketed. Distances of 2.9 m (58 px) and 3.2 m (64 px) fall on either side of
  // the jump limit; pauses of 1.0 s and 1.2 s fall on either side of the time limit. A negative
  // step restarts the trail however short the way.
  const restart_case cases[] = {
      {"a step", 0.5f, 0.1f, false},           {"just under 3 m", 2.9f, 0.5f, false},
      {"a teleport of 3.2 m", 3.2f, 0.1f, true}, {"a second's pause", 0.2f, 1.0f, false},
      {"longer than a second", 0.2f, 1.2f, true}, {"time running back", 0.2f, -0.1f, true},
  };
  for (const restart_case& c : cases) {
    push_trail trail;
    trail.update(100.0f, 100.0f, 5.0f, kScale);
    // Ten steps of 4 px, 0.1 s apart, end at time 6.0 and leave stored points behind, so that a
    // restart has something to clear.
    for (int i = 1; i <= 10; ++i) trail.update(100.0f + 4.0f * static_cast<float>(i), 100.0f, 5.0f + 0.1f * i, kScale);
    ASSERT_GT(stored_points(trail), 0) << c.what;
    // The offset is taken from the smoothed position, not the last reported one, so that the
    // smoothing's lag doesn't add to the distance under test.
    const float x = trail.smooth_x + c.dx / kScale;
    trail.update(x, 100.0f, 6.0f + c.dt, kScale);
    if (c.restarts) {
      EXPECT_EQ(stored_points(trail), 0) << c.what;
      EXPECT_EQ(trail.next, 0) << c.what;
      // A restart takes the new position without smoothing. A trail that continues moves only part
      // of the way, which is why the other branch expects smooth_x below x.
      EXPECT_FLOAT_EQ(trail.smooth_x, x) << c.what << ": the trail starts where the character now is";
    } else {
      EXPECT_GT(stored_points(trail), 0) << c.what;
      EXPECT_LT(trail.smooth_x, x) << c.what;
    }
  }
}

// Staging works on a character table shared across the program, so each test has to leave it
// empty. The grass must be marked present before any character is noted, since reports are ignored
// without it.
class Map3dGrassStaging : public ::testing::Test {
 protected:
  void SetUp() override { map3d::state().grass.present = true; }
  void TearDown() override { map3d::state().release(); }

  // The x of every staged trail's current position, in staged order.
  std::vector<float> staged_x() const {
    // Each staged trail takes 16 consecutive points, the first being the current position, so
    // trail k starts at index 16 * k.
    std::vector<float> xs;
    for (int k = 0; k < stage_.count; ++k) xs.push_back(stage_.points[static_cast<std::size_t>(k) * 16].x);
    return xs;
  }

  qm::test::FreshStatics fresh_;
  map3d::trail_stage stage_;
};

constexpr float kRecovery = 0.6f;

TEST_F(Map3dGrassStaging, OfTenCharactersNearThePlayerOnlyTheSevenNearestPush) {
  // Characters 1 to 10 px * id east of the player, reported out of order.
  for (const int id : {7, 2, 10, 5, 1, 9, 3, 8, 4, 6}) {
    map3d::note_character(id, 500.0f + 10.0f * static_cast<float>(id), 300.0f);
  }
  // Eight trails fit in a stage and the player takes the first. Characters 8, 9 and 10, at 80 to
  // 100 px, get no place in it but stay in the table, so they can be staged later if they come
  // nearer.
  map3d::stage_grass_trails(500.0f, 300.0f, 2.0f, kScale, kRecovery, map3d::character_trails(), stage_);
  EXPECT_EQ(stage_.count, 8);
  const std::vector<float> expected = {500, 510, 520, 530, 540, 550, 560, 570};
  EXPECT_EQ(staged_x(), expected) << "the player first, then the nearest seven";
  EXPECT_EQ(map3d::character_trails().size(), 10u) << "the others keep their trails";
  for (int k = 0; k < 8; ++k) {
    // Every character has been seen once, so its box shrinks to a single point. Had the empty
    // entries at (0, 0) been counted, min_x and min_y would be 0.
    const map3d::trail_box& b = stage_.boxes[static_cast<std::size_t>(k)];
    EXPECT_FLOAT_EQ(b.min_x, expected[static_cast<std::size_t>(k)]) << "a box over the live points only";
    EXPECT_FLOAT_EQ(b.max_x, expected[static_cast<std::size_t>(k)]);
    EXPECT_FLOAT_EQ(b.min_y, 300.0f);
  }
  EXPECT_FLOAT_EQ(stage_.boxes[0].max_y, 300.0f);
}

TEST_F(Map3dGrassStaging, ASilentCharacterPressesForTheRecoveryTimeAndGoesAfterOneSecondMore) {
  // The id has more than 16 bits on purpose: 0x12345 is stored under 0x2345, so two ids that agree
  // in their low 16 bits share an entry.
  map3d::note_character(0x12345, 520.0f, 300.0f);
  map3d::stage_grass_trails(500.0f, 300.0f, 2.0f, kScale, kRecovery, map3d::character_trails(), stage_);
  ASSERT_EQ(stage_.count, 2);
  ASSERT_EQ(map3d::character_trails().count(0x2345), 1u) << "keyed by the id's low 16 bits";
  const float radius = 0.5f / kScale;

  struct silence_case {
    float after;  // seconds since the last report
    bool kept;
    bool staged;
    bool presses;
  };
  // With a recovery of 0.6 s there are three limits after the last report: the press ends at 0.6
  // s, staging at 1.1 s, and the entry is erased at 1.6 s. The rows sit 0.05 s to either side of
  // each. They must stay in ascending order, because every row stages into the same table: an
  // erased entry doesn't return, and a clock that steps back drops it early.
  const silence_case cases[] = {
      {0.0f, true, true, true},
      {kRecovery - 0.05f, true, true, true},
      {kRecovery + 0.05f, true, true, false},
      {kRecovery + 0.45f, true, true, false},
      {kRecovery + 0.55f, true, false, false},
      {kRecovery + 0.95f, true, false, false},
      {kRecovery + 1.05f, false, false, false},
  };
  for (const silence_case& c : cases) {
    const float now = 2.0f + c.after;
    map3d::stage_grass_trails(500.0f, 300.0f, now, kScale, kRecovery, map3d::character_trails(), stage_);
    EXPECT_EQ(map3d::character_trails().count(0x2345), c.kept ? 1u : 0u) << c.after;
    EXPECT_EQ(stage_.count, c.staged ? 2 : 1) << c.after;
    // Only the player is staged now, so there is no second trail to probe.
    if (stage_.count < 2) continue;
    // The second trail begins at point 16. The probe stands 1 px east of the character, well
    // inside the 10 px radius, so only age can bring the press to zero.
    const map3d::grass_press p = map3d::press_at(stage_.points.data() + 16, 16, 521.0f, 300.0f, now, radius, kRecovery);
    if (c.presses) {
      EXPECT_GT(p.press, 0.0f) << c.after;
    } else {
      EXPECT_EQ(p.press, 0.0f) << c.after;
    }
  }
}

TEST_F(Map3dGrassStaging, AnEntryFromALaterTimeIsDroppedAndTheGrassOffNotesNothing) {
  map3d::note_character(4, 520.0f, 300.0f);
  // This call stamps the entry with time 5, which the next one, at time 4, finds lying in the
  // future. Without the drop its age would be negative.
  map3d::stage_grass_trails(500.0f, 300.0f, 5.0f, kScale, kRecovery, map3d::character_trails(), stage_);
  ASSERT_EQ(map3d::character_trails().size(), 1u);
  // The animation clock went back (a new session): the entry goes.
  map3d::stage_grass_trails(500.0f, 300.0f, 4.0f, kScale, kRecovery, map3d::character_trails(), stage_);
  EXPECT_TRUE(map3d::character_trails().empty());
  EXPECT_EQ(stage_.count, 1);

  // The table is already empty here, so it stays empty only if the report is ignored.
  map3d::state().grass.present = false;
  map3d::note_character(4, 520.0f, 300.0f);
  EXPECT_TRUE(map3d::character_trails().empty());
}

// Bit k of the returned mask stands for trail k. The chunk spans 5 to 100 on both axes.
TEST(Map3dGrassChunks, TrailsCountForAChunkWhenTheirBoxComesWithinThePushRadius) {
  map3d::trail_stage stage;
  stage.count = 4;
  stage.boxes[0] = {0.0f, 0.0f, 10.0f, 10.0f};     // overlaps
  stage.boxes[1] = {109.9f, 50.0f, 130.0f, 60.0f};  // 9.9 px east of the chunk
  stage.boxes[2] = {50.0f, 110.1f, 60.0f, 130.0f};  // 10.1 px south
  stage.boxes[3] = {107.0f, 107.0f, 120.0f, 120.0f};  // 7 px off on both axes: 9.9 px diagonally
  map3d::grass_chunk_t chunk;
  chunk.min_x = 5.0f;
  chunk.min_y = 5.0f;
  chunk.max_x = 100.0f;
  chunk.max_y = 100.0f;
  // Trails 0, 1 and 3 are within 10 px; trail 2 misses by 0.1 px.
  EXPECT_EQ(map3d::trails_near_chunk(stage, chunk, 10.0f), 0b1011u);
  // At 9 px trail 3 drops out although it is only 7 px off on each axis, so the distance is the
  // straight line to the box, not the larger of the two offsets.
  EXPECT_EQ(map3d::trails_near_chunk(stage, chunk, 9.0f), 0b0001u);

  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 16; ++i) {
      // Each point carries its trail number in x and its index in y, so its origin can be read off
      // after the copy.
      stage.points[static_cast<std::size_t>(k * 16 + i)] = {static_cast<float>(k), static_cast<float>(i), 0.0f};
    }
  }
  // Room for all eight trails of 16 points each.
  std::array<sf::Vector3f, 128> upload{};
  // Mask 0b1010 selects trails 1 and 3, which are packed without a gap: trail 3 fills entries 16
  // to 31. The result counts points, not trails.
  EXPECT_EQ(map3d::gather_trails(stage, 0b1010u, upload), 32);
  EXPECT_EQ(upload[0], sf::Vector3f(1.0f, 0.0f, 0.0f)) << "ascending trail order";
  EXPECT_EQ(upload[16], sf::Vector3f(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(upload[31], sf::Vector3f(3.0f, 15.0f, 0.0f));
  EXPECT_EQ(map3d::gather_trails(stage, 0u, upload), 0);
}

// A range is given as a start in bytes and a count of indices, 4 bytes each. Six indices from 0
// end at byte 24, where the next range begins, so the two become 18 indices; likewise 120 + 6 * 4
// = 144 joins the 3 to make 9. Only the last entry is considered for merging, so draw order is
// kept.
TEST(Map3dGrassChunks, AdjacentIndexRangesMergeIntoOneEntryOfTheMultiDraw) {
  map3d::pending_ranges ranges;
  ranges.add(0, 6);
  ranges.add(24, 12);   // starts where the first ends
  ranges.add(120, 6);   // a gap
  ranges.add(144, 3);
  ranges.add(100, 3);   // before the last: a new range
  EXPECT_EQ(ranges.counts, (std::vector<std::int32_t>{18, 9, 3}));
  EXPECT_EQ(ranges.starts, (std::vector<std::uint64_t>{0, 120, 100}));
  ranges.clear();
  EXPECT_TRUE(ranges.empty());
}

// A distance of 1.0e9 is what comes back when no live point was found.
TEST(Map3dGrassPress, ShortSegmentsAreSkippedWhileTheirLastPointStillCounts) {
  const float now = 3.0f;
  const float radius = 10.0f;
  const float recovery = 0.6f;
  struct segment_case {
    const char* what;
    std::vector<sf::Vector3f> points;
    float x, y;
    float distance;
  };
  // A segment counts only if its squared length exceeds a limit between 0.25 and 0.36. The first
  // two rows differ by about 0.01 px in distance, 3.0104 against 3, which the tolerance of 1e-4
  // can tell apart. An empty entry at the front doesn't hide the points after it.
  const segment_case cases[] = {
      // 0.5 px: squared length 0.25, skipped; the end point stands alone.
      {"a 0.5 px segment", {{10.0f, 10.0f, now}, {10.5f, 10.0f, now}, {0.0f, 0.0f, kEmpty}}, 10.25f, 13.0f,
       std::hypot(0.25f, 3.0f)},
      {"a 0.6 px segment", {{10.0f, 10.0f, now}, {10.6f, 10.0f, now}, {0.0f, 0.0f, kEmpty}}, 10.25f, 13.0f, 3.0f},
      {"the far point alone", {{0.0f, 0.0f, now}, {0.0f, 0.0f, kEmpty}}, 3.0f, 4.0f, 5.0f},
      {"an empty first point", {{0.0f, 0.0f, kEmpty}, {20.0f, 0.0f, now}, {0.0f, 0.0f, kEmpty}}, 20.0f, 2.0f, 2.0f},
      {"a point past the recovery", {{0.0f, 0.0f, now - 0.7f}, {0.0f, 0.0f, kEmpty}}, 1.0f, 0.0f, 1.0e9f},
      {"no points at all", {}, 0.0f, 0.0f, 1.0e9f},
  };
  for (const segment_case& c : cases) {
    const map3d::grass_press p =
        map3d::press_at(c.points.data(), static_cast<int>(c.points.size()), c.x, c.y, now, radius, recovery);
    EXPECT_NEAR(p.distance, c.distance, 1e-4f) << c.what;
    // There is a press exactly when the nearest live point is closer than the radius; the 1.0e9 of
    // the rows without one fails that by itself.
    EXPECT_EQ(p.press > 0.0f, c.distance < radius) << c.what;
  }
}

TEST(Map3dGrassPress, ThePressFadesWithDistanceAndAgeAndPushesAwayFromTheTrail) {
  const float now = 3.0f;
  // One segment along the x axis, fresh at the origin and 0.3 s old at its far end, so moving the
  // probe along x changes age and moving it along y changes distance.
  const std::vector<sf::Vector3f> trail = {{0.0f, 0.0f, now}, {100.0f, 0.0f, now - 0.3f}, {0.0f, 0.0f, kEmpty}};
  const map3d::grass_press on = map3d::press_at(trail.data(), 3, 0.0f, 0.2f, now, 10.0f, 0.6f);
  EXPECT_FLOAT_EQ(on.press, 1.0f) << "fresh and within a third of the radius";
  EXPECT_EQ(on.dir_x, 0.0f) << "too near to have a side";
  EXPECT_EQ(on.dir_y, 0.0f);
  // At 5 px, half the radius, the press is past its full zone and not yet zero. The probe lies on
  // the negative y side, so the push points that way.
  const map3d::grass_press side = map3d::press_at(trail.data(), 3, 0.0f, -5.0f, now, 10.0f, 0.6f);
  EXPECT_GT(side.press, 0.0f);
  EXPECT_LT(side.press, 1.0f);
  EXPECT_FLOAT_EQ(side.dir_y, -1.0f) << "pushed away from the trail";
  // Halfway along the segment the age is halfway between its ends: 0.15 s.
  const map3d::grass_press older = map3d::press_at(trail.data(), 3, 50.0f, 0.2f, now, 10.0f, 0.6f);
  const float t = 0.15f / 0.6f;
  // The fade is a smoothstep of age over recovery: t = 0.15 / 0.6 = 0.25 gives 0.15625, leaving a
  // press of about 0.844.
  EXPECT_NEAR(older.press, 1.0f - t * t * (3.0f - 2.0f * t), 1e-4f);
  const map3d::grass_press beyond = map3d::press_at(trail.data(), 3, 0.0f, 10.5f, now, 10.0f, 0.6f);
  EXPECT_EQ(beyond.press, 0.0f) << "past the push radius";
}

}  // namespace
