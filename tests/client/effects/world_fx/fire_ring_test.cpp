// The fire ring: how the server's start, update and stop lay and end its
// fissures, the flame rate in 3D and flat, the particle cap and the burn-out.
#include "client/effects/world_fx/fire_ring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"

namespace {

namespace effects = qm::shared::effects;
using effects::FireParticle;
using effects::FissureRecord;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Runs the ring on a clock that moves only through advance(), over a fake ground. The ring, the
// fissure list, the clock source and the 3D services are all global, so they are put back on both
// sides of each test.
class FireRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    effects::set_effect_clock_source([this] { return clock_; });
    ASSERT_EQ(effects::get_time_ms(), 0);  // the clock's origin
    // Leaving the origin gives tests room to name earlier times: now() is unsigned, and t0 - 10
    // would wrap at 0 but is 990 here.
    advance(1000);
    effects::WorldFx3d fake;
    // The ground value depends on x alone and the height on y alone, so swapped coordinates show
    // up in the results. Flames have y shifted by the value first, and the height is then read at
    // the shifted y.
    fake.ground_value = [](float x, float) { return x * 0.01f; };
    fake.ground_height = [](float, float y) { return y * 0.5f; };
    effects::world_fx_3d() = fake;
    effects::world_fissures().clear();
    effects::reset_fire_ring();
  }
  void TearDown() override {
    effects::world_fx_3d() = effects::map3d_world_fx();
    // The clock source captures this fixture, so it must be dropped before the fixture is
    // destroyed.
    effects::set_effect_clock_source({});
    effects::world_fissures().clear();
    effects::reset_fire_ring();
  }

  void advance(int ms) { clock_ += std::chrono::milliseconds(ms); }
  static std::uint32_t now() { return static_cast<std::uint32_t>(effects::get_time_ms()); }

  // A nonzero appear time is what marks a ring fissure. The pointers go into the global list, so
  // they hold only until that list is next changed.
  static std::vector<const FissureRecord*> ring_fissures() {
    std::vector<const FissureRecord*> out;
    for (const FissureRecord& f : effects::world_fissures()) {
      if (f.appear != 0) out.push_back(&f);
    }
    return out;
  }
  // Leaves appear unset, so ring_fissures() passes over it.
  static FissureRecord plain(float x) {
    FissureRecord f;
    f.x = x;
    return f;
  }
  static std::size_t count_kind(std::int32_t kind) {
    std::size_t n = 0;
    for (const FireParticle& p : effects::fire_ring().particles) n += p.kind == kind ? 1 : 0;
    return n;
  }

  qm::test::FreshStatics fresh_;
  // Members are built in declaration order and destroyed in reverse, so the game exists only while
  // fresh_ does.
  std::unique_ptr<CGame> game_ = std::make_unique<CGame>(0, qm::client::kIconResourceId);

 private:
  std::chrono::steady_clock::time_point clock_ = std::chrono::steady_clock::now();
};

// Every field is dirtied first, so the checks prove the reset and not just the initial values. The
// two batch kinds must survive a reset, while contents, ids and the batch time return to empty or
// zero.
TEST_F(FireRingTest, StartsOffWithItsTwoBatchKinds) {
  effects::FireRing& ring = effects::fire_ring();
  ring.on = true;
  ring.particles.resize(3);
  ring.batch_a.content_id = 9;
  ring.batch_b.vertices.resize(6);
  ring.batch_ms = 40;
  effects::reset_fire_ring();
  EXPECT_FALSE(ring.on);
  EXPECT_TRUE(ring.particles.empty());
  EXPECT_EQ(ring.batch_a.kind, 4);
  EXPECT_EQ(ring.batch_b.kind, 7);
  EXPECT_EQ(ring.batch_a.content_id, 0u);
  EXPECT_TRUE(ring.batch_b.vertices.empty());
  EXPECT_EQ(ring.batch_a.texture, nullptr);
  EXPECT_EQ(ring.batch_ms, 0u);
}

TEST_F(FireRingTest, ModeZeroLays24FissuresAroundTheCircleOpeningOverTheDelay) {
  effects::world_fissures().push_back(plain(7.0f));
  // The first fissure's jitter is the lowest, the second's the highest.
  qm::test::RandScript rand({0, qm::shared::kRandMax}, qm::shared::kRandMax / 2);
  const std::uint32_t t0 = now();
  effects::start_fire_ring(0, 1000.0f, 2000.0f, 64.0f, 32.0f, 500, 3000);

  const effects::FireRing& ring = effects::fire_ring();
  EXPECT_TRUE(ring.on);
  EXPECT_EQ(ring.start, t0 + 500);
  // The duration counts from the delayed start: 500 + 3000.
  EXPECT_EQ(ring.end, t0 + 3500);
  EXPECT_FLOAT_EQ(ring.width, 32.0f);
  ASSERT_EQ(effects::world_fissures().size(), 25u);
  EXPECT_FLOAT_EQ(effects::world_fissures()[0].x, 7.0f) << "the plain fissure stays first";
  const auto ring_list = ring_fissures();
  ASSERT_EQ(ring_list.size(), 24u);
  for (int k = 0; k < 24; ++k) {
    const FissureRecord& f = *ring_list[static_cast<std::size_t>(k)];
    // One draw r per fissure gives a jitter of 0.6 * r - 0.3 steps: -0.3 for the lowest draw, 0.3
    // for the highest and almost 0 for the middle value the script falls back on.
    const float jitter = k == 0 ? -0.3f : k == 1 ? 0.3f : 0.6f * (16383.0f / 32767.0f) - 0.3f;
    // A step is 360 / 24 = 15 degrees, so the jitter is at most 4.5 degrees either way. Neighbours
    // stay at least 6 degrees apart and keep their order.
    const float theta = (jitter + static_cast<float>(k)) / 24.0f * kTwoPi;
    const float x = 1000.0f + 64.0f * std::cos(theta);
    const float y0 = 2000.0f + 64.0f * std::sin(theta);
    EXPECT_NEAR(f.x, x, 1e-3) << k;
    EXPECT_NEAR(f.y, y0 + x * 0.01f, 1e-3) << k << ": shifted by the ground value";
    EXPECT_FLOAT_EQ(f.strength, 1.001f);
    // The fissures open one after another over the first 60% of the delay, here 12.5 ms apart and
    // cut to whole milliseconds: 0 for the first, 12 for the second and 287 for the last. The
    // added 1 keeps appear nonzero even at clock time 0, where the fissure would otherwise not
    // count as part of the ring.
    EXPECT_EQ(f.appear, t0 + 1 + static_cast<std::uint32_t>(500 * 0.6 * k / 24)) << k;
    EXPECT_EQ(f.ring_start, ring.start);
    EXPECT_EQ(f.ring_end, ring.end);
  }

  // Mode 0 again, or any start while off, replaces the ring fissures only.
  effects::world_fissures().push_back(plain(8.0f));
  advance(100);
  effects::start_fire_ring(0, 0.0f, 0.0f, 10.0f, 0.0f, 0, 100);
  // Two plain fissures and 24 new ones; had the old ring been kept there would be 50.
  ASSERT_EQ(effects::world_fissures().size(), 26u);
  EXPECT_FLOAT_EQ(effects::world_fissures()[0].x, 7.0f);
  EXPECT_FLOAT_EQ(effects::world_fissures()[1].x, 8.0f);
  for (const FissureRecord* f : ring_fissures()) EXPECT_EQ(f->ring_start, t0 + 100);
}

TEST_F(FireRingTest, ModeOneWhileOnKeepsTheFissuresAndMovesTheStartToNow) {
  effects::start_fire_ring(1, 100.0f, 200.0f, 48.0f, 16.0f, 500, 3000);
  const std::uint32_t t0 = now();
  const effects::FireRing& ring = effects::fire_ring();
  EXPECT_EQ(ring.start, t0) << "mode 1 ignores the delay";
  ASSERT_EQ(ring_fissures().size(), 24u);
  // Without a delay there is nothing to spread the opening over, so all 24 share one appear time.
  for (const FissureRecord* f : ring_fissures()) EXPECT_EQ(f->appear, t0 + 1);
  const float first_x = ring_fissures()[0]->x;

  advance(700);
  // The ring is on, so this start changes only its own centre, radius, width and times. The delay
  // of 500 is ignored again and the end is 700 + 1000 after t0.
  effects::start_fire_ring(1, 300.0f, 400.0f, 20.0f, 8.0f, 500, 1000);
  EXPECT_EQ(ring.start, t0 + 700);
  EXPECT_EQ(ring.end, t0 + 1700);
  EXPECT_FLOAT_EQ(ring.centre_x, 300.0f);
  EXPECT_FLOAT_EQ(ring.radius, 20.0f);
  ASSERT_EQ(ring_fissures().size(), 24u);
  EXPECT_FLOAT_EQ(ring_fissures()[0]->x, first_x) << "the same fissures";
  // The ring's own end is now t0 + 1700, so the fissures outlast the flames by 1300 ms.
  EXPECT_EQ(ring_fissures()[0]->ring_end, t0 + 3000) << "they keep their own times";
}

TEST_F(FireRingTest, ModeTwoEndsTheRunningRingFissuresAndLetsTheFlamesBurnOut) {
  effects::start_fire_ring(1, 0.0f, 0.0f, 10.0f, 10.0f, 0, 5000);
  const std::uint32_t t0 = now();
  FissureRecord over = plain(1.0f);
  // A nonzero appear time makes this a ring fissure, so only its past end keeps the stop from
  // touching it. Moving that end to now would bring a finished fissure back.
  over.appear = 5;
  over.ring_end = t0 - 10;  // already ended
  effects::world_fissures().push_back(over);
  FissureRecord timed = plain(2.0f);
  timed.ring_end = t0 + 9000;  // not a ring fissure
  effects::world_fissures().push_back(timed);
  effects::FireRing& ring = effects::fire_ring();
  FireParticle flame;
  flame.life = 0.5f;
  ring.particles.assign(3, flame);

  advance(2500);
  // Only the mode matters for a stop, so the other arguments are zero.
  effects::start_fire_ring(2, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0);
  EXPECT_FALSE(ring.on);
  ASSERT_EQ(effects::world_fissures().size(), 26u);
  // The 24 fissures were due to end at t0 + 5000 and are cut to the present time. The two pushed
  // by hand follow them in the list and keep their ends.
  for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(effects::world_fissures()[i].ring_end, t0 + 2500);
  EXPECT_EQ(effects::world_fissures()[24].ring_end, t0 - 10);
  EXPECT_EQ(effects::world_fissures()[25].ring_end, t0 + 9000);

  // Off, the update only ages what is left.
  game_->update_fire_ring(0.3f, now(), true);
  EXPECT_EQ(ring.particles.size(), 3u);
  // The ages add up to 0.6 s, past the life of 0.5 s; after the first step they stood at 0.3 s.
  game_->update_fire_ring(0.3f, now(), true);
  EXPECT_TRUE(ring.particles.empty());
}

TEST_F(FireRingTest, ServerValuesThatCannotBePlacedStartNothing) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Not only NaN and infinity are refused but also finite values far outside the world, such as a
  // y of 1e30 or a radius of 3e7. Each row spoils one of centre, radius and width.
  const float bad[][4] = {{kNaN, 0, 10, 10}, {0, 1e30f, 10, 10}, {0, 0, kNaN, 10},
                          {0, 0, 10, std::numeric_limits<float>::infinity()}, {0, 0, 3e7f, 1}};
  for (const auto& b : bad) {
    effects::start_fire_ring(0, b[0], b[1], b[2], b[3], 0, 1000);
    EXPECT_FALSE(effects::fire_ring().on) << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
    EXPECT_TRUE(effects::world_fissures().empty());
  }
}

TEST_F(FireRingTest, A3dRingOfRadius10StillSpawns117FlamesASecondAfterItsRamp) {
  effects::start_fire_ring(1, 500.0f, 600.0f, 10.0f, 8.0f, 0, 10000);
  // Every r is 1: the angle is a full turn, the flames live 1.1 s, no sparks
  // or smoke.
  qm::test::RandScript rand({}, qm::shared::kRandMax);
  const effects::FireRing& ring = effects::fire_ring();
  // The step length and the time are separate arguments: the time places the update on the ramp
  // and the step says how many seconds of flames are due. At 150 of 300 ms that is 117 / 2 = 58.5;
  // 58 are spawned and the half is carried over in owed.
  game_->update_fire_ring(1.0f, ring.start + 150, true);
  EXPECT_EQ(ring.particles.size(), 58u) << "half way up the 300 ms ramp: 58.5";
  EXPECT_FLOAT_EQ(ring.owed, 0.5f);
  // The first flames live 1.1 s and could still be counted after the next step, so both they and
  // the carried half are removed.
  effects::fire_ring().particles.clear();
  effects::fire_ring().owed = 0.0f;
  game_->update_fire_ring(1.0f, ring.start + 300, true);
  ASSERT_EQ(ring.particles.size(), 117u);
  EXPECT_EQ(count_kind(FireParticle::kFlame), 117u);

  const FireParticle& p = ring.particles[0];
  // A new flame already moves in the update that spawns it. It starts at x = 500 + 10 + 2 = 512,
  // where the 2 is the spread at the highest draw, and ends the second at 512 + 6.225 = 518.225.
  const float x = 500.0f + 10.0f * std::cos(kTwoPi) + 2.0f;
  const float y = 600.0f + 10.0f * std::sin(kTwoPi) + 2.0f + x * 0.01f;
  EXPECT_NEAR(p.x, x + 41.5f * 0.15f, 1e-3) << "moved by vx 0.15 over the second";
  EXPECT_NEAR(p.y, y, 1e-3);
  // The height is taken from the ground at the spawn point, y = 602 + 5.12 = 607.12, which gives
  // 303.56; the rise over one second then adds about 77.6.
  EXPECT_NEAR(p.z, y * 0.5f + 41.5f * 2.2f * 0.85f, 1e-2);
  EXPECT_FLOAT_EQ(p.life, 1.1f);
  EXPECT_FLOAT_EQ(p.size, 0.72f * 0.38f * 0.82f * 2.3f * 1.2f * 0.85f);
  EXPECT_FLOAT_EQ(p.angle, 0.2f);
  // The highest draw, 32767, leaves 63, the last of the 64 cells.
  EXPECT_EQ(p.cell, qm::shared::kRandMax % 64);
}

// The script is tied to the order in which the code draws: 3 values for the place, 6 for the
// flame, 5 for the spark and 4 for the smoke, 18 in all. The 5 in ninth place is the flame's cell.
// A draw added, dropped or moved in the spawning code shifts the later values.
TEST_F(FireRingTest, FlamesBringSparksAndSmokeOnLowDraws) {
  effects::start_fire_ring(1, 0.0f, 0.0f, 100.0f, 0.0f, 0, 10000);
  // angle, x and y spread; flame vx, vz, life, size, angle, cell; spark test
  // and its vx, vz, life, phase; smoke test and its vx, life, size.
  qm::test::RandScript rand({0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                            qm::shared::kRandMax);
  effects::FireRing& ring = effects::fire_ring();
  // A step of 0 s adds nothing to owed and moves nothing, so the value set here alone decides the
  // spawns, and the particles can be checked just as they were spawned.
  ring.owed = 0.5f;
  game_->update_fire_ring(0.0f, ring.start + 300, true);
  ASSERT_EQ(ring.particles.size(), 0u) << "nothing owed yet";
  ring.owed = 1.0f;
  game_->update_fire_ring(0.0f, ring.start + 300, true);
  ASSERT_EQ(ring.particles.size(), 3u);
  // Guards against a skipped draw, which would leave values in the script.
  EXPECT_TRUE(rand.used_up());
  const FireParticle& flame = ring.particles[0];
  const FireParticle& spark = ring.particles[1];
  const FireParticle& smoke = ring.particles[2];
  EXPECT_EQ(flame.kind, FireParticle::kFlame);
  EXPECT_EQ(flame.cell, 5);
  // The lowest draw gives the opposite drift to the 0.15 that the highest one gives.
  EXPECT_FLOAT_EQ(flame.vx, -0.15f);
  EXPECT_EQ(spark.kind, FireParticle::kSpark);
  EXPECT_FLOAT_EQ(spark.z, flame.z + 4.0f);
  EXPECT_FLOAT_EQ(spark.vz, 2.0f);
  EXPECT_FLOAT_EQ(spark.life, 1.0f);
  EXPECT_EQ(smoke.kind, FireParticle::kSmoke);
  EXPECT_FLOAT_EQ(smoke.z, flame.z + 23.8f);
  EXPECT_FLOAT_EQ(smoke.vz, 0.39f);
  EXPECT_FLOAT_EQ(smoke.life, 1.8f);
  EXPECT_FLOAT_EQ(smoke.size, 13.0f * 0.85f);
}

TEST_F(FireRingTest, SpawningStopsAt2600ParticlesAndDropsWhatIsOwed) {
  effects::start_fire_ring(1, 0.0f, 0.0f, 100.0f, 0.0f, 0, 10000);
  qm::test::RandScript rand({}, qm::shared::kRandMax);
  effects::FireRing& ring = effects::fire_ring();
  FireParticle lasting;
  // No particle may die during the test, so that the count changes only through spawning.
  lasting.life = 100.0f;
  ring.particles.assign(effects::kFireRingParticleCap - 1, lasting);
  game_->update_fire_ring(0.5f, ring.start + 1000, true);
  EXPECT_EQ(ring.particles.size(), effects::kFireRingParticleCap) << "one more, then the cap";
  // The flames that found no room are forgotten. Kept, the debt would grow while the ring is full
  // and burst out as soon as places came free.
  EXPECT_EQ(ring.owed, 0.0f);
  game_->update_fire_ring(0.5f, ring.start + 1500, true);
  EXPECT_EQ(ring.particles.size(), effects::kFireRingParticleCap);
}

TEST_F(FireRingTest, AFlatRingOfRadius320AddsAbout69EffectsASecond) {
  // Flat flames go into the manager's slots and not into the ring's particle list, so this test
  // needs a manager.
  game_->effects = std::make_unique<EffectManager>(game_.get());
  effects::start_fire_ring(1, 3200.0f, 1600.0f, 320.0f, 40.0f, 0, 10000);
  const effects::FireRing& ring = effects::fire_ring();
  game_->update_fire_ring(1.0f, ring.start + 400, false);
  int added = 0;
  for (int i = 0; i < EffectManager::kSlots; ++i) {
    const CEffect* e = game_->effects->slot(i);
    if (e == nullptr) continue;
    ++added;
    EXPECT_EQ(e->type, 61);
    // The draws are not scripted here, so the place is checked as a band of half the ring's width
    // of 40 to either side. The fake ground value near x = 3200 is about 32, more than the band
    // allows, so a flat flame shifted like a 3D one would be noticed at the top or bottom of the
    // circle.
    EXPECT_NEAR(std::hypot(e->src_x - 3200.0f, e->src_y - 1600.0f), 320.0f, 20.0f) << i;
  }
  EXPECT_EQ(added, 69);
  EXPECT_TRUE(ring.particles.empty()) << "flat flames are effects";

  // Without a manager the ring still runs and adds nothing.
  game_->effects.reset();
  game_->update_fire_ring(1.0f, ring.start + 1400, false);
  EXPECT_TRUE(ring.on);
}

TEST_F(FireRingTest, TheRingGoesOffAtItsEnd) {
  effects::start_fire_ring(0, 0.0f, 0.0f, 100.0f, 0.0f, 200, 1000);
  const effects::FireRing& ring = effects::fire_ring();
  qm::test::RandScript rand({}, qm::shared::kRandMax);
  // The ring counts as on from the moment it is ordered, but one millisecond before its delayed
  // start it spawns nothing.
  game_->update_fire_ring(1.0f, ring.start - 1, true);
  EXPECT_TRUE(ring.particles.empty()) << "nothing before the start";
  EXPECT_TRUE(ring.on);
  // The end itself no longer belongs to the ring: an update at exactly that time turns it off and
  // spawns nothing, although a full second of flames would be due.
  game_->update_fire_ring(1.0f, ring.end, true);
  EXPECT_FALSE(ring.on);
  EXPECT_TRUE(ring.particles.empty());
}

}  // namespace
