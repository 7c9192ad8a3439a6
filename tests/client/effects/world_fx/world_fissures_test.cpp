// Ground fissures: the seeded shape, the list and its limit, the life curves
// and the fire particles.
#include "client/effects/world_fx/world_fissures.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/effects/world_fx/effect_clock.h"
#include "tests/support/fresh_statics.h"
#include "tests/client/effects/world_fx/world_fx_test_support.h"
#include "tests/support/rand_script.h"

namespace {

namespace effects = qm::shared::effects;
using effects::FireParticle;
using effects::FissureRecord;
using effects::FissureState;

using Fissures = qm::test::EffectClockTest;

// Checks ground fissures from the shape drawn from a seeded position, through the limited list and
// the life curves, to the motion of their fire particles. Shapes come from make_fissure and
// make_fissure_shape, spawn_fissure adds them to the shared list, fissure_state_at turns an age
// into opening, burning and alpha, and update_fissure_particles spawns and moves particles by that
// state. Expected values are worked out again inside the tests, mostly with the same constants and
// in the same order of operations. Random draws are scripted or seeded where a test depends on
// them.
bool same_points(const std::vector<effects::FissurePoint>& a,
                 const std::vector<effects::FissurePoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

// Compares the drawn shape exactly and leaves position, strength and times out, so two fissures at
// different places that share a seed count as the same. List sizes are checked first, which keeps
// the index loops below inside both lists.
bool same_fissure(const FissureRecord& a, const FissureRecord& b) {
  if (a.scale != b.scale || !same_points(a.upper, b.upper) || !same_points(a.lower, b.lower) ||
      !same_points(a.centre, b.centre) || a.cracks.size() != b.cracks.size() ||
      a.stones.size() != b.stones.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.cracks.size(); ++i) {
    if (a.cracks[i].width != b.cracks[i].width || !same_points(a.cracks[i].points, b.cracks[i].points)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.stones.size(); ++i) {
    const auto& s = a.stones[i];
    const auto& t = b.stones[i];
    if (s.x != t.x || s.y != t.y || s.size != t.size || s.angle != t.angle || s.tint != t.tint) {
      return false;
    }
  }
  return true;
}

TEST_F(Fissures, TheRoundedPositionDecidesTheShape) {
  struct Case {
    float ax, ay, bx, by;
    bool same;
  };
  const Case cases[] = {
      {100.2f, 50.4f, 99.6f, 49.5f, true},  // both (100, 50)
      {16.5f, 0.0f, 17.0f, 0.0f, true},     // halves away from zero
      {-16.5f, 8.0f, -17.0f, 8.0f, true},
      {16.4f, 0.0f, 16.6f, 0.0f, false},    // 16 and 17
      {300.0f, 300.0f, 300.0f, 301.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ax << "," << c.ay << " vs " << c.bx << "," << c.by);
    const FissureRecord a = effects::make_fissure(c.ax, c.ay, 2.0f, 1.0f);
    const FissureRecord b = effects::make_fissure(c.bx, c.by, 2.0f, 1.0f);
    EXPECT_EQ(same_fissure(a, b), c.same);
    // The generator left behind by the shape is compared as well, so equal shapes must also have
    // reached the same random state.
    EXPECT_EQ(effects::make_fissure_shape(c.ax, c.ay).generator ==
                  effects::make_fissure_shape(c.bx, c.by).generator,
              c.same);
    // At strength 1 nothing is thinned out, so the full 37 edge points are there.
    ASSERT_EQ(a.upper.size(), 37u);
    EXPECT_GE(a.cracks.size(), 3u);
    EXPECT_LE(a.cracks.size(), 5u);
    for (const auto& crack : a.cracks) EXPECT_EQ(crack.points.size(), 9u);
    EXPECT_EQ(a.stones.size(), 16u);
  }
}

// The scale drawn from seed round(x), or 0.85 for a large cell at
// 32·round(x/32): worked out here with 64-bit products cut to 32 bits.
float expected_scale(std::int64_t rx, std::int64_t ry, std::int64_t cx, std::int64_t cy) {
  const auto mix = [](std::int64_t x, std::int64_t y) {
    // A negative coordinate wraps modulo 2^64. Its low 32 bits are those that a 32-bit product
    // would give, and only these survive the cut below.
    const std::uint64_t ux = static_cast<std::uint64_t>(x) * 73856093u;
    const std::uint64_t uy = static_cast<std::uint64_t>(y) * 19349663u;
    return static_cast<std::uint32_t>((ux ^ uy ^ 0x9E3779B9u) & 0xFFFFFFFFu);
  };
  const std::uint32_t h = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(mix(cx, cy)) * 2654435761u) & 0xFFFFFFFFu);
  // A cell whose mixed hash is divisible by 15 is a large one, and the scale is then fixed without
  // a draw.
  if (((h ^ (h >> 15)) >> 8) % 15 == 0) return 0.85f;
  std::uint32_t s = mix(rx, ry);
  s = s * 1664525u + 1013904223u;  // discarded
  s = s * 1664525u + 1013904223u;
  // Dropping 8 bits leaves 24, which a float holds exactly, so u lies from 0 up to but not
  // including 1. The scale then lies between 0.16 and 0.64, and the floor of 0.1 does not come
  // into play.
  const float u = static_cast<float>(s >> 8) / 16777216.0f;
  return std::max(0.1f, ((2.0f * u - 1.0f) * 0.6f + 1.0f) * 0.4f);
}

// The seed and the cell are rounded separately: 16.5 becomes 17 for the seed, while 16.5 / 32
// rounds to 1 and so to cell 32. The negative side mirrors this with -17 and -32.
TEST_F(Fissures, XOf16Point5SeedsWith17AndTestsCell32) {
  int large = 0;
  // Each y is an odd multiple of 16 and so lies exactly halfway between two cells, which tests
  // that halves round away from zero: 16 goes to cell 32 and -16 to cell -32.
  for (int y = -2000; y <= 2000; y += 32) {
    const float fy = static_cast<float>(y);
    const std::int64_t cy = 32 * static_cast<std::int64_t>(std::round(fy / 32.0f));
    const float want = expected_scale(17, y, 32, cy);
    EXPECT_FLOAT_EQ(effects::make_fissure_shape(16.5f, fy).scale, want) << y;
    EXPECT_FLOAT_EQ(effects::make_fissure_shape(-16.5f, fy).scale, expected_scale(-17, y, -32, cy))
        << y;
    // The exact comparison is enough, since ordinary scales stay below 0.64.
    if (want == 0.85f) ++large;
  }
  EXPECT_GT(large, 0);  // the cell test was exercised
}

// A duration of 1000 is raised to the minimum of 1500, while 4000 is kept. Strength gains a factor
// of 1.3, and depth grows with twice the third argument: 0.5 gives the factor 1 and 1.5 gives 3.
TEST_F(Fissures, SpawnedFissuresAreTimedAndStronger) {
  advance(777);
  effects::spawn_fissure(40.0f, 50.0f, 0.5f, 0.77f, 1000);
  effects::spawn_fissure(40.0f, 50.0f, 1.5f, 2.0f, 4000);
  const auto& list = effects::world_fissures();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].duration, 1500u);
  EXPECT_EQ(list[1].duration, 4000u);
  EXPECT_EQ(list[0].created, 777u);
  EXPECT_FLOAT_EQ(list[0].strength, 0.77f * 1.3f);
  EXPECT_FLOAT_EQ(list[1].strength, 2.0f * 1.3f);
  EXPECT_FLOAT_EQ(list[0].depth, (list[0].scale + 0.6f) * 1.0f * 60.0f);
  EXPECT_FLOAT_EQ(list[1].depth, (list[1].scale + 0.6f) * 3.0f * 60.0f);
  EXPECT_FALSE(list[0].simplified);
}

TEST_F(Fissures, UnusablePositionsStartNothing) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  // 2^24, up to which a float holds every whole number. The limit itself is still accepted; the
  // next float above it, 16777218, is refused.
  constexpr float kEdge = 16777216.0f;
  struct Case {
    float x, y;
    bool usable;
  };
  const Case cases[] = {{kNan, 0.0f, false}, {0.0f, kInf, false},      {-kInf, 0.0f, false},
                        {3e7f, 0.0f, false},  {0.0f, -3e7f, false},     {kEdge, -kEdge, true},
                        {0.0f, 0.0f, true},   {std::nextafter(kEdge, kInf), 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    // The list is emptied for each case, so its size afterwards tells whether this one spawn was
    // accepted.
    effects::world_fissures().clear();
    EXPECT_EQ(effects::usable_world_position(c.x, c.y), c.usable);
    effects::spawn_fissure(c.x, c.y, 1.0f, 1.0f, 2000);
    EXPECT_EQ(effects::world_fissures().size(), c.usable ? 1u : 0u);
  }
  // The shape itself never rounds a non-finite value.
  EXPECT_EQ(effects::make_fissure_shape(kNan, kInf).generator,
            effects::make_fissure_shape(0.0f, 0.0f).generator);
}

TEST_F(Fissures, TheThirteenthPlainFissureRemovesTheOldestPlainOne) {
  auto& list = effects::world_fissures();
  for (int k = 0; k < 2; ++k) {
    FissureRecord ring = effects::make_fissure(-100.0f * (k + 1), 0.0f, 0.9f, 0.52f);
    // A nonzero appear time is what marks a fissure as belonging to a ring. The rings are pushed
    // directly, without spawn_fissure, and do not count towards the limit of twelve.
    ring.appear = 5;
    list.push_back(ring);
  }
  for (int i = 0; i < 12; ++i) effects::spawn_fissure(10.0f * i, 0.0f, 1.0f, 1.0f, 2000);
  ASSERT_EQ(list.size(), 14u);
  effects::spawn_fissure(500.0f, 0.0f, 1.0f, 1.0f, 2000);
  ASSERT_EQ(list.size(), 14u);
  EXPECT_FLOAT_EQ(list[0].x, -100.0f);  // ring fissures stay, in place
  EXPECT_FLOAT_EQ(list[1].x, -200.0f);
  // The plain fissure at x = 0 is gone and the others moved up by one place, so the list now holds
  // 10 to 110 and then the new one at 500.
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(list[2 + i].x, 10.0f * (i + 1));
  EXPECT_FLOAT_EQ(list.back().x, 500.0f);
}

// Below a strength of 0.75 the edges keep every second point, 37 becoming 19 with both ends
// included, and the depth steps drop from 6 to 3. Points and scale are multiplied by the strength,
// but the widths are copied unscaled. Exactly 0.75 still counts as full.
TEST_F(Fissures, SmallFissuresAreSimplified) {
  const FissureRecord full = effects::make_fissure(64.0f, 96.0f, 0.9f, 1.0f);
  const FissureRecord small = effects::make_fissure(64.0f, 96.0f, 0.9f, 0.52f);
  ASSERT_EQ(small.upper.size(), 19u);
  EXPECT_EQ(small.lower.size(), 19u);
  EXPECT_EQ(small.centre.size(), 19u);
  ASSERT_EQ(small.widths.size(), 19u);
  EXPECT_EQ(small.depth_steps, 3);
  EXPECT_TRUE(small.simplified);
  EXPECT_FLOAT_EQ(small.scale, full.scale * 0.52f);
  for (std::size_t i = 0; i < 19; ++i) {
    EXPECT_FLOAT_EQ(small.upper[i].x, full.upper[2 * i].x * 0.52f);
    EXPECT_FLOAT_EQ(small.lower[i].y, full.lower[2 * i].y * 0.52f);
    EXPECT_FLOAT_EQ(small.widths[i], full.widths[2 * i]);
  }
  // Widths are relative: narrow at the tip and full at the middle point, index 18 of 0 to 36.
  EXPECT_FLOAT_EQ(full.widths[0], 0.12f);
  EXPECT_FLOAT_EQ(full.widths[18], 1.0f);
  const FissureRecord edge = effects::make_fissure(64.0f, 96.0f, 0.9f, 0.75f);
  EXPECT_FALSE(edge.simplified);
  EXPECT_EQ(edge.upper.size(), 37u);
  EXPECT_EQ(edge.depth_steps, 6);
}

// Ages are milliseconds after the fissure's creation; the other three are the values expected at
// that age.
struct CurveCase {
  std::uint32_t age;
  float open, burn, alpha;
};

void expect_curves(const FissureRecord& f, const CurveCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const CurveCase& c = cases[i];
    SCOPED_TRACE(::testing::Message() << "age " << c.age);
    // The sum may wrap past 32 bits. The age is an unsigned difference, so it comes out right all
    // the same.
    const FissureState s = effects::fissure_state_at(f, f.created + c.age);
    EXPECT_EQ(s.age, c.age);
    EXPECT_NEAR(s.open, c.open, 1e-4f);
    EXPECT_NEAR(s.burn, c.burn, 1e-4f);
    EXPECT_NEAR(s.alpha, c.alpha, 1e-4f);
  }
}

// Opening runs from 40 to 340 ms and eases out with a cube: at 190 ms half is done, giving 1 -
// 0.5^3 = 0.875. Burning rises from 150 to 600 ms, so 190 ms gives 40 / 450 = 0.0889. It falls
// again between 12000 and 13500 ms, and the alpha fades between 25500 and 27000 ms.
TEST_F(Fissures, PlainFissuresOpenBurnAndFadeOnTheirOwnClock) {
  FissureRecord f = effects::make_fissure(0.0f, 0.0f, 2.0f, 1.0f);
  f.created = 0xFFFFFF00u;  // the clock wraps during its life
  const CurveCase cases[] = {
      {0, 0.0f, 0.0f, 1.0f},        {40, 0.0f, 0.0f, 1.0f},        {190, 0.875f, 0.08889f, 1.0f},
      {340, 1.0f, 0.42222f, 1.0f},  {375, 1.0f, 0.5f, 1.0f},       {600, 1.0f, 1.0f, 1.0f},
      {11999, 1.0f, 1.0f, 1.0f},    {12750, 1.0f, 0.5f, 1.0f},     {13500, 1.0f, 0.0f, 1.0f},
      {25500, 1.0f, 0.0f, 1.0f},    {26250, 1.0f, 0.0f, 0.5f},     {27000, 1.0f, 0.0f, 0.0f},
  };
  expect_curves(f, cases, std::size(cases));
}

// Burning falls over 1200 ms and is out 600 ms before the end, while the alpha fades over the last
// 1200 ms. For a duration of 3000 that is 1200 to 2400 and 1800 to 3000. For 1500 burning is out
// at 900, so at 600 ms it is 300 / 1200 = 0.25 and the alpha is 900 / 1200 = 0.75.
TEST_F(Fissures, TimedFissuresStopBurningAndFadeBeforeTheirEnd) {
  FissureRecord f = effects::make_fissure(0.0f, 0.0f, 1.0f, 1.0f);
  f.created = 1000;
  f.duration = 3000;
  const CurveCase timed[] = {
      {100, 0.488f, 0.0f, 1.0f}, {375, 1.0f, 0.5f, 1.0f},   {1200, 1.0f, 1.0f, 1.0f},
      {1800, 1.0f, 0.5f, 1.0f},    {2400, 1.0f, 0.0f, 0.5f},  {3000, 1.0f, 0.0f, 0.0f},
  };
  expect_curves(f, timed, std::size(timed));
  f.duration = 1500;  // the shortest: burning already falls at 600 ms
  const CurveCase shortest[] = {{600, 1.0f, 0.25f, 0.75f}, {1500, 1.0f, 0.0f, 0.0f}};
  expect_curves(f, shortest, std::size(shortest));
}

// Times count from the appearance at 1000 ms. Opening takes 450 ms, and the early glow climbs to
// 0.55 over 1200 ms: at 1900 it is 0.55 * 900 / 1200 = 0.4125. Full burning comes with the ring's
// start. After the ring's end the fissure closes and fades together over 600 ms while it still
// burns.
TEST_F(Fissures, RingFissuresFollowTheirRing) {
  FissureRecord f = effects::make_fissure(0.0f, 0.0f, 0.9f, 0.52f);
  // The clock wraps 1024 ms after this, so appear is still a large number while ring_start and
  // ring_end are already small ones. Comparing them directly would put them in the wrong order.
  f.created = 0xFFFFFC00u;
  f.appear = f.created + 1000;
  f.ring_start = f.created + 2000;
  f.ring_end = f.created + 5000;
  const CurveCase cases[] = {
      {500, 0.0f, 0.0f, 1.0f},        // not yet appeared: closed, dark
      {1000, 0.0f, 0.0f, 1.0f},
      {1225, 0.875f, 0.103125f, 1.0f},
      {1900, 1.0f, 0.4125f, 1.0f},    // glowing at most 0.55 before the ring starts
      {2200, 1.0f, 1.0f, 1.0f},
      {5300, 0.5f, 1.0f, 0.5f},
      {5600, 0.0f, 1.0f, 0.0f},
  };
  expect_curves(f, cases, std::size(cases));
}

// Fully open, burning and opaque, so spawning is not held back by the life curves.
FissureState full_state() { return {0, 1.0f, 1.0f, 1.0f}; }

TEST_F(Fissures, ParticlesStopAt600AndTheOwedSpawnsAreDropped) {
  FissureRecord f = effects::make_fissure(0.0f, 0.0f, 2.0f, 1.0f);
  FireParticle lasting;
  lasting.life = 100.0f;
  // One place is left below the limit of 600. The long life keeps these particles from expiring
  // during the update and making room.
  f.particles.assign(599, lasting);
  qm::test::SeededRand rand(3);
  effects::update_fissure_particles(f, full_state(), 0.05f);
  EXPECT_EQ(f.particles.size(), 600u);
  EXPECT_EQ(f.particles.back().kind, FireParticle::kFlame);
  // What could not be spawned is dropped instead of carried over; otherwise a full fissure would
  // build up a debt and release it in a burst.
  for (float owed : f.spawn_owed) EXPECT_EQ(owed, 0.0f);

  // Closed: nothing spawns and nothing is carried over.
  FissureRecord shut = effects::make_fissure(0.0f, 0.0f, 2.0f, 1.0f);
  FissureState closed = full_state();
  closed.open = 0.0f;
  effects::update_fissure_particles(shut, closed, 0.05f);
  EXPECT_TRUE(shut.particles.empty());
  for (float owed : shut.spawn_owed) EXPECT_EQ(owed, 0.0f);

  // Below one owed particle the fraction waits for the next frame.
  FissureRecord slow = effects::make_fissure(0.0f, 0.0f, 2.0f, 1.0f);
  effects::update_fissure_particles(slow, full_state(), 0.001f);
  EXPECT_TRUE(slow.particles.empty());
  EXPECT_GT(slow.spawn_owed[0], 0.0f);
}

TEST_F(Fissures, AFlameTakesItsDrawsInTheWrittenOrder) {
  FissureRecord f = effects::make_fissure(200.0f, 100.0f, 2.0f, 1.0f);
  // The first of the three kinds, the flame, is a hair short of one owed particle, and the tiny
  // time step pushes it over. The other two start at zero and stay below one, so exactly one
  // particle is spawned.
  f.spawn_owed = {0.9999f, 0.0f, 0.0f};
  // index 5 -> point 7, v 0.8, z factor 0.75, phase 0.25, a -0.5, vz 3.4,
  // life 0.8, size at 1, angle -0.2, cell 130 mod 64.
  qm::test::RandScript rand({5, 32767, 16383, 8191, 0, 32767, 0, 32767, 0, 130});
  FissureState s = full_state();
  s.open = 0.5f;
  // A new particle is moved in the same update, so the step has to be small enough for that motion
  // to vanish in the tolerances.
  constexpr float dt = 1e-5f;
  effects::update_fissure_particles(f, s, dt);
  ASSERT_EQ(f.particles.size(), 1u);
  // Counting the draws catches an added or missing one, which would shift the meaning of every
  // draw after it.
  EXPECT_EQ(rand.draws(), 10u);
  const FireParticle& p = f.particles[0];
  const auto& up = f.upper[7];
  const auto& low = f.lower[7];
  const auto& mid = f.centre[7];
  // The point lies 0.8 of the way from the upper to the lower edge and is then drawn in to 0.83 of
  // its distance from the centre line. Below, the half-open state halves this offset.
  const float px = mid.x + (up.x + (low.x - up.x) * 0.8f - mid.x) * 0.83f;
  const float py = mid.y + (up.y + (low.y - up.y) * 0.8f - mid.y) * 0.83f;
  EXPECT_NEAR(p.x, 200.0f + px * 0.5f, 1e-3f);
  EXPECT_NEAR(p.y, 100.0f + py * 0.5f, 1e-3f);
  EXPECT_NEAR(p.z, -f.depth * 0.5f * f.widths[7] * (0.4f * 16383.0f / 32767.0f + 0.55f),
              5e-3f);  // less the rise of one tiny step
  EXPECT_NEAR(p.phase, 6.283f * 8191.0f / 32767.0f, 1e-5f);
  EXPECT_FLOAT_EQ(p.vx, -0.15f);
  EXPECT_FLOAT_EQ(p.vz, 3.4f);
  EXPECT_FLOAT_EQ(p.life, 0.8f);
  // The scale is kept at 0.25 or more under the root, so flames of very small fissures do not
  // shrink away.
  EXPECT_FLOAT_EQ(p.size, 0.65f * 0.38f * 0.82f * 2.6f * std::sqrt(std::max(f.scale, 0.25f)));
  EXPECT_FLOAT_EQ(p.angle, -0.2f);
  EXPECT_EQ(p.cell, 2);
}

// With all draws at zero the position falls on its lower limits: the first point used is index 2,
// not the tip, and the share across the gap is 0.2. Together with the flame test, where the
// largest draw gave 0.8, this shows that both edges are kept clear.
TEST_F(Fissures, TheFifthOfTheWayRuleAtVOf0Point2) {
  FissureRecord f = effects::make_fissure(0.0f, 0.0f, 2.0f, 1.0f);
  f.spawn_owed = {0.0f, 0.0f, 0.9999f};  // one glow
  qm::test::RandScript rand({0, 0}, 0);
  effects::update_fissure_particles(f, full_state(), 1e-5f);
  ASSERT_EQ(f.particles.size(), 1u);
  const FireParticle& p = f.particles[0];
  EXPECT_EQ(p.kind, FireParticle::kGlow);
  const float target_x = f.upper[2].x + 0.2f * (f.lower[2].x - f.upper[2].x);
  const float target_y = f.upper[2].y + 0.2f * (f.lower[2].y - f.upper[2].y);
  EXPECT_NEAR(p.x, f.centre[2].x + 0.83f * (target_x - f.centre[2].x), 1e-3f);
  EXPECT_NEAR(p.y, f.centre[2].y + 0.83f * (target_y - f.centre[2].y), 1e-3f);
}

TEST_F(Fissures, AFissureWithoutEdgesSpawnsNothing) {
  // A default record has no edge points to pick from, so the update must leave before it draws an
  // index.
  FissureRecord bare;
  effects::update_fissure_particles(bare, full_state(), 0.05f);
  EXPECT_TRUE(bare.particles.empty());
}

TEST_F(Fissures, ParticlesAdvanceAndSpentOnesGoInOrder) {
  FireParticle spark;
  spark.kind = FireParticle::kSpark;
  spark.vx = 1.0f;
  spark.vz = 2.0f;
  spark.life = 5.0f;
  FireParticle spent;
  // Spent within the one step of 0.1 s. It sits between the two survivors, so the checks show that
  // the order is kept when it is removed.
  spent.life = 0.05f;
  FireParticle flame;
  flame.vx = 0.5f;
  flame.vz = 1.0f;
  flame.life = 5.0f;
  flame.y = 7.0f;
  constexpr float dt = 0.1f;

  std::vector<FireParticle> ring{spark, spent, flame};
  effects::update_fire_particles(ring, dt);
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0].kind, FireParticle::kSpark);
  EXPECT_FLOAT_EQ(ring[0].phase, 0.9f);
  // The phase advances first, by 9 * 0.1 = 0.9, and the sway uses the new phase. The position in
  // turn uses the new speed, so changing the order of these steps would change the path.
  const float ring_vx = 1.0f + 3.5f * std::sin(0.9f) * dt;
  EXPECT_FLOAT_EQ(ring[0].vx, ring_vx);
  EXPECT_FLOAT_EQ(ring[0].x, 41.5f * dt * ring_vx);
  EXPECT_FLOAT_EQ(ring[0].z, 41.5f * dt * 2.0f);
  EXPECT_FLOAT_EQ(ring[1].x, 41.5f * dt * 0.5f);
  EXPECT_FLOAT_EQ(ring[1].y, 7.0f);
  EXPECT_FLOAT_EQ(ring[1].age, dt);

  // The fissure's sparks are also damped and lifted by their phase.
  FissureRecord f;
  f.particles = {spark, spent, flame};
  FissureState dark;
  effects::update_fissure_particles(f, dark, dt);
  ASSERT_EQ(f.particles.size(), 2u);
  // The sway is added before the damping, so the damping acts on both together.
  const float vx = (3.5f * std::sin(0.9f) * dt + 1.0f) * (1.0f - 1.2f * dt);
  const float vz = (2.0f - 2.0f * std::cos(1.3f * 0.9f) * dt) * (1.0f - 0.6f * dt);
  EXPECT_FLOAT_EQ(f.particles[0].vx, vx);
  EXPECT_FLOAT_EQ(f.particles[0].vz, vz);
  EXPECT_FLOAT_EQ(f.particles[0].z, 41.5f * dt * vz);
  EXPECT_FLOAT_EQ(f.particles[1].vx, 0.5f);
}

// Sparks among flames and glows over 150 frames, against the motion written
// out with the library's sines each frame: the same particles survive in the
// same order, and their paths agree to float rounding. A phase set from
// outside between frames is swayed from as it is.
TEST_F(Fissures, SparksSwayAsTheirSinesSayOverTheirLifeAndFromAPhaseSetAnew) {
  constexpr float dt = 0.016f;
  std::vector<FireParticle> start;
  for (int i = 0; i < 40; ++i) {
    FireParticle p;
    p.kind = i % 3 == 0 ? FireParticle::kFlame : i % 3 == 1 ? FireParticle::kSpark : FireParticle::kGlow;
    // The motion touches only x and z, so y stays as it was and identifies the particle.
    p.y = static_cast<float>(i);  // tells the particles apart
    p.vx = 0.1f * static_cast<float>(i % 5) - 0.2f;
    p.vz = 2.0f + 0.05f * static_cast<float>(i);
    // Lives run from 0.3 to 2.64 s and the run lasts 2.4 s, so most particles go and the last few
    // remain, among them spark 37.
    p.life = 0.3f + 0.06f * static_cast<float>(i);  // spent over the run, a few at a time
    p.phase = 0.37f * static_cast<float>(i);
    start.push_back(p);
  }
  struct Case {
    const char* name;
    bool lift;  // the fissures' sparks are also damped and lifted
  };
  for (const Case& c : {Case{"fissure", true}, Case{"ring", false}}) {
    SCOPED_TRACE(c.name);
    std::vector<FireParticle> expected = start;
    FissureRecord f;
    f.particles = start;
    std::vector<FireParticle>& got = f.particles;
    // The plain reference: it takes each particle by value, calls the library's sines for each
    // spark and copies the survivors to a new list in their old order.
    const auto step = [&c](std::vector<FireParticle>& list, float dt_now) {
      std::vector<FireParticle> out;
      for (FireParticle p : list) {
        p.age += dt_now;
        if (p.kind == FireParticle::kSpark) {
          p.phase += 9.0f * dt_now;
          if (c.lift) {
            p.vx = (3.5f * std::sin(p.phase) * dt_now + p.vx) * (1.0f - 1.2f * dt_now);
            p.vz = (p.vz - 2.0f * std::cos(1.3f * p.phase) * dt_now) * (1.0f - 0.6f * dt_now);
          } else {
            p.vx += 3.5f * std::sin(p.phase) * dt_now;
          }
        }
        p.x += 41.5f * dt_now * p.vx;
        p.z += 41.5f * dt_now * p.vz;
        if (p.age < p.life) out.push_back(p);
      }
      list = out;
    };
    const auto update = [&c, &f](float dt_now) {
      if (c.lift) {
        // The record has no edges and the state is a default one, so nothing new is spawned and
        // the list only shrinks.
        effects::update_fissure_particles(f, FissureState{}, dt_now);
      } else {
        effects::update_fire_particles(f.particles, dt_now);
      }
    };
    for (int frame = 0; frame < 150; ++frame) {
      step(expected, dt);
      update(dt);
      // Has to stop the test on a difference, since the loop below indexes both lists by the same
      // number.
      ASSERT_EQ(got.size(), expected.size()) << frame;
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].y, expected[i].y) << frame << " " << i;
        EXPECT_NEAR(got[i].phase, expected[i].phase, 1e-4f);
        EXPECT_NEAR(got[i].vx, expected[i].vx, 4e-6f) << frame << " " << i;
        EXPECT_NEAR(got[i].vz, expected[i].vz, 4e-6f) << frame << " " << i;
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-3f) << frame << " " << i;
        EXPECT_NEAR(got[i].z, expected[i].z, 1e-3f) << frame << " " << i;
      }
    }
    ASSERT_FALSE(got.empty());
    ASSERT_LT(got.size(), start.size());

    // Takes the last spark in the list, number 37. Its life is 2.52 s and the extra step brings
    // its age to about 2.5 s, so it is still there afterwards.
    FireParticle* spark = nullptr;
    for (FireParticle& p : got) {
      if (p.kind == FireParticle::kSpark) spark = &p;
    }
    ASSERT_NE(spark, nullptr);
    // Only the phase is changed, not the sines kept for the old one. The update has to notice that
    // they no longer belong together and work them out from the new phase.
    spark->phase = 2.0f;
    spark->vx = 1.0f;
    spark->vz = 2.0f;
    // A copy, because the update may move particles within the list and the pointer need not lead
    // to the same one afterwards. The spark is found again by its y.
    const FireParticle before = *spark;
    update(0.1f);
    std::vector<FireParticle> one{before};
    step(one, 0.1f);
    const FireParticle* after = nullptr;
    for (const FireParticle& p : got) {
      if (p.y == before.y) after = &p;
    }
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(after->phase, one[0].phase);
    EXPECT_FLOAT_EQ(after->vx, one[0].vx);
    EXPECT_FLOAT_EQ(after->vz, one[0].vz);
  }
}

// The kept sines of a spark are turned by the frame's rotation exactly as
// written out one product and sum at a time, whichever lane of the list a
// spark is in and whatever its phase; the flames beside it keep theirs.
TEST_F(Fissures, SparkSinesTurnByTheFramesRotationBitForBit) {
  // Comparing the bit patterns tells apart values that compare equal as floats, such as the two
  // zeros.
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  // The zero step is the identity: the rotation is cosine 1 and sine 0.
  for (const float dt : {0.016f, 0.05f, 0.0f}) {
    SCOPED_TRACE(dt);
    std::vector<FireParticle> list;
    // Thirteen is no multiple of four, so lists handled several at a time also have a remainder.
    // Each fourth particle is a flame, which mixes the kinds within a group.
    for (int i = 0; i < 13; ++i) {
      FireParticle p;
      p.kind = i % 4 == 3 ? FireParticle::kFlame : FireParticle::kSpark;
      // Long enough that nothing is removed, so the same index refers to the same particle before
      // and after.
      p.life = 10.0f;
      p.vx = 0.01f * static_cast<float>(i) - 0.05f;
      p.vz = 2.0f;
      p.phase = -3.0f + 1.7f * static_cast<float>(i);  // negative, small and large phases
      // Marks the kept sines as belonging to this phase, so the update turns them instead of
      // working them out anew.
      p.swayed = p.phase;
      // Slightly off on purpose: if the update called the library again, the result would differ
      // from the turned value.
      p.sin_1 = std::sin(p.phase) * 0.999f;  // kept values need not be the library's
      p.cos_1 = std::cos(p.phase);
      p.sin_13 = std::sin(1.3f * p.phase);
      p.cos_13 = std::cos(1.3f * p.phase) * 1.001f;
      list.push_back(p);
    }
    const std::vector<FireParticle> before = list;
    for (const bool lift : {false, true}) {
      SCOPED_TRACE(lift);
      FissureRecord f;
      f.particles = before;
      if (lift) {
        effects::update_fissure_particles(f, FissureState{}, dt);
      } else {
        effects::update_fire_particles(f.particles, dt);
      }
      ASSERT_EQ(f.particles.size(), before.size());
      const float step = 9.0f * dt;
      const float tc1 = std::cos(step), ts1 = std::sin(step);
      const float tc13 = std::cos(1.3f * step), ts13 = std::sin(1.3f * step);
      for (std::size_t i = 0; i < before.size(); ++i) {
        const FireParticle& b = before[i];
        const FireParticle& g = f.particles[i];
        if (b.kind != FireParticle::kSpark) {
          // The sines of a flame have to come through untouched, even when it shares a group with
          // sparks.
          EXPECT_EQ(bits(g.sin_1), bits(b.sin_1)) << i;
          EXPECT_EQ(bits(g.cos_13), bits(b.cos_13)) << i;
          continue;
        }
        const float phase = b.phase + step;
        // Adding the step to a float phase rounds, so the phase really moves by step + e. The
        // rotation is corrected by that error to first order, as in cos(step + e) = cos(step) -
        // sin(step) * e, which keeps the sines in line with the stored phase.
        const float e = (phase - b.phase) - step;
        const float c1 = tc1 - ts1 * e;
        const float s1 = ts1 + tc1 * e;
        // The second pair runs at 1.3 times the phase, so its error is 1.3 times as large.
        const float e13 = 1.3f * e;
        const float c13 = tc13 - ts13 * e13;
        const float s13 = ts13 + tc13 * e13;
        // The angle addition formulas. Both new values need the old sine and cosine, so neither
        // may be overwritten before the other is computed.
        const float sin_1 = b.sin_1 * c1 + b.cos_1 * s1;
        const float cos_1 = b.cos_1 * c1 - b.sin_1 * s1;
        const float sin_13 = b.sin_13 * c13 + b.cos_13 * s13;
        const float cos_13 = b.cos_13 * c13 - b.sin_13 * s13;
        EXPECT_EQ(bits(g.phase), bits(phase)) << i;
        EXPECT_EQ(bits(g.swayed), bits(phase)) << i;
        EXPECT_EQ(bits(g.sin_1), bits(sin_1)) << i;
        EXPECT_EQ(bits(g.cos_1), bits(cos_1)) << i;
        EXPECT_EQ(bits(g.sin_13), bits(sin_13)) << i;
        EXPECT_EQ(bits(g.cos_13), bits(cos_13)) << i;
        // The grouping matters: another order of the products and sums, or a fused multiply-add,
        // may round differently and break the comparison of bits.
        const float vx = lift ? (3.5f * sin_1 * dt + b.vx) * (1.0f - 1.2f * dt) : b.vx + 3.5f * sin_1 * dt;
        EXPECT_EQ(bits(g.vx), bits(vx)) << i;
        if (lift) {
          EXPECT_EQ(bits(g.vz), bits((b.vz - 2.0f * cos_13 * dt) * (1.0f - 0.6f * dt))) << i;
        }
      }
    }
  }
}

// Results are 16-bit whole numbers divided by 65535, and the key 0 stays 0. The fixed values
// matter because another mix would yield other numbers for the same keys.
TEST(FissureHash, MixesTheKeyInto0To1) {
  EXPECT_EQ(effects::hash01(0), 0.0f);
  EXPECT_FLOAT_EQ(effects::hash01(1), 54416.0f / 65535.0f);
  EXPECT_FLOAT_EQ(effects::hash01(0xDEADBEEFu), 46189.0f / 65535.0f);
}

}  // namespace
