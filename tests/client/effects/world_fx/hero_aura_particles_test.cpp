/*
 * Runs the aura's particle simulation on a solid body and checks births, motion and deaths by
 * reading the lists in an AuraState. Most tests go through HeroAura::step, which adds the camera
 * to the draw point to get world pixels and measures time from its previous call, so a first step
 * just sets the starting point. Others call emit or advance directly with a chosen time slice, or
 * put particles in the lists by hand. Random draws come from a fixed seed, except in one test that
 * scripts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace effects = qm::shared::effects;
using effects::AuraParticle;
using effects::AuraPoint;
using effects::AuraShape;
using effects::AuraState;
using effects::HeroAura;

constexpr int kSheet = 7;

// Anchor and position coincide and no velocity is set, so a later change comes from the code under
// test. The default life of 100 seconds outlasts every step taken here.
AuraParticle still(float x, float y, float life = 100.0f) {
  AuraParticle p;
  p.x = p.anchor_x = x;
  p.y = p.anchor_y = y;
  p.life = life;
  return p;
}

class HeroAuraParticlesTest : public ::testing::Test {
 protected:
  HeroAuraParticlesTest() {
    // A solid 20 x 60 body drawn with its top-left corner at the draw point.
    auto* sheet = new qm::test::RecordingSprite(4, 20, 60);
    // Every pixel is solid, so the silhouette spans columns 0 to 19 and rows 0 to 59. There are
    // four frames, which makes frame 4 the first missing one.
    for (int f = 0; f < 4; ++f) sheet->set_opacity_mask(f, std::vector<bool>(20 * 60, true));
    game_->sprites.set(kSheet, sheet);
    // The camera is far from zero so that screen and world values cannot be confused: screen (100,
    // 50) is world (1100, 2050).
    game_->camera.x = 1000;
    game_->camera.y = 2000;
  }

  void step(int kind, float alpha, int x, int y, std::uint32_t now, bool emit = true) {
    HeroAura::step(*game_, state_, kind, alpha, emit, x, y, kSheet, 0, now, 1.0f, 0.0f);
  }
  std::size_t total() const {
    std::size_t n = 0;
    for (const auto& list : state_.particles.lists) n += list.size();
    return n;
  }
  // Returns a reference, so tests can seed a list as well as read it.
  auto& list(int i) { return state_.particles.lists[static_cast<std::size_t>(i)]; }

  // Members are built in this order and destroyed in reverse, so the statics guard and the random
  // source outlive the game.
  qm::test::FreshStatics fresh_;
  qm::test::SeededRand rand_{17};
  std::unique_ptr<CGame> game_ = std::make_unique<CGame>(0, qm::client::kIconResourceId);
  AuraState state_;
};

TEST_F(HeroAuraParticlesTest, StepsEmitInWorldPixelsOnTheSilhouette) {
  step(1, 1.0f, 100, 50, 1000);
  EXPECT_EQ(total(), 0u) << "the first step has no time to emit over";
  EXPECT_EQ(state_.particles.last_update, 1000u);
  EXPECT_FLOAT_EQ(state_.particles.last_x, 1100.0f);
  EXPECT_FLOAT_EQ(state_.particles.last_y, 2050.0f);
  step(1, 1.0f, 100, 50, 1100);
  ASSERT_FALSE(list(0).empty());
  // Births must fall within the body's 20 columns, and every anchor lies on its lowest row, 59
  // below the draw point, whichever pixel was picked.
  for (const AuraParticle& p : list(0)) {
    EXPECT_GE(p.anchor_x, 1100.0f);
    EXPECT_LT(p.anchor_x, 1120.0f);
    EXPECT_FLOAT_EQ(p.anchor_y, 2050.0f + 59.0f);
  }
  // Both steps used the same sprite frame, so its silhouette was stored once.
  EXPECT_EQ(HeroAura::shape_cache_size(), 1u);
}

// The limits are 250 ms and 160 pixels, and exactly reaching one is still accepted. The jump cases
// use 50 ms, so distance alone can clear the lists.
TEST_F(HeroAuraParticlesTest, ALongPauseOrABigJumpClearsAndEmitsNothing) {
  const struct {
    const char* what;
    int dx, dy;
    std::uint32_t dt_ms;
    bool clears;
  } cases[] = {
      {"251 ms later", 0, 0, 251, true},
      {"250 ms later", 0, 0, 250, false},
      {"161 px right", 161, 0, 50, true},
      {"161 px up", 0, -161, 50, true},
      {"160 px down", 0, 160, 50, false},
  };
  for (const auto& c : cases) {
    HeroAura::clear_particles(state_);
    step(1, 1.0f, 100, 50, 1000);
    step(1, 1.0f, 100, 50, 1100);
    // Without particles to lose, the check for empty lists below would prove nothing.
    ASSERT_GT(total(), 0u);
    step(1, 1.0f, 100 + c.dx, 50 + c.dy, 1100 + c.dt_ms);
    if (c.clears) {
      EXPECT_EQ(total(), 0u) << c.what;
      EXPECT_EQ(state_.particles.last_update, 1100 + c.dt_ms) << c.what << ": the step still counts";
    } else {
      EXPECT_GT(total(), 0u) << c.what;
    }
  }
}

// The particle is added after the first step, so it ages by just the 100 ms of the second. It
// moves 0.5 x 0.1 x 41.5 = 2.075 pixels right and 4.15 up.
TEST_F(HeroAuraParticlesTest, WithAlphaZeroParticlesAgeAndMoveButNoneAreBorn) {
  step(1, 1.0f, 100, 50, 1000);
  AuraParticle p = still(1110.0f, 2060.0f);
  p.vx = 0.5f;
  p.vy = -1.0f;
  list(0).push_back(p);
  step(1, 0.0f, 100, 50, 1100);
  ASSERT_EQ(total(), 1u);
  const AuraParticle& moved = list(0)[0];
  EXPECT_FLOAT_EQ(moved.age, 0.1f);
  EXPECT_NEAR(moved.x, 1110.0f + 0.5f * 0.1f * 41.5f, 1e-3f);
  EXPECT_NEAR(moved.y, 2060.0f - 0.1f * 41.5f, 1e-3f);
}

// The end of life is inclusive: the particle in list 2 reaches age 0.1 with life 0.1 and goes.
// Survivors keep their order, which a swap with the last element would not guarantee.
TEST_F(HeroAuraParticlesTest, ParticlesAtTheEndOfTheirLifeAreDroppedInOrder) {
  list(0) = {still(1, 0, 1.0f), still(2, 0, 0.05f), still(3, 0, 1.0f)};
  list(2) = {still(4, 0, 0.1f)};
  HeroAura::advance(state_, 0.1f);
  ASSERT_EQ(list(0).size(), 2u);
  EXPECT_FLOAT_EQ(list(0)[0].x, 1.0f);
  EXPECT_FLOAT_EQ(list(0)[1].x, 3.0f);
  EXPECT_TRUE(list(2).empty());
}

// The cap grows with scale: 400 at 1, 600 at 1.5, 800 at 2. Debt beyond it is discarded, since
// keeping it would cause a burst of births once places came free.
TEST_F(HeroAuraParticlesTest, AListAtItsCapDropsTheUnitsItOwes) {
  const AuraShape& shape = *HeroAura::shape_for(game_->sprites.get(kSheet), 0);
  effects::AuraKindParams params = effects::aura_kind_params(1);
  // The other lists get rate 0, so list 0 is the one that emits.
  params.rate = {100.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  // 20 units per unit of scale are owed, more than the five places left.
  const struct {
    float scale;
    std::size_t start, cap;
  } cases[] = {{1.0f, 395u, 400u}, {2.0f, 795u, 800u}, {1.5f, 595u, 600u}};
  for (const auto& c : cases) {
    list(0).assign(c.start, still(0, 0));
    state_.particles.owed = {};
    HeroAura::emit(state_, params, shape, 0.2f, 0, 0, c.scale, 0.0f);
    EXPECT_EQ(list(0).size(), c.cap) << c.scale;
    EXPECT_LT(state_.particles.owed[0], 1.0f) << c.scale << ": the dropped units are not kept";
  }
}

TEST_F(HeroAuraParticlesTest, KindOneHasNoSmokeNorFlickersKindThreeHasFlickers) {
  for (const int kind : {1, 2, 3}) {
    HeroAura::clear_particles(state_);
    // Steps of 50 ms stay under the pause limit, giving a full second of emission without a clear.
    for (std::uint32_t t = 1000; t <= 2000; t += 50) step(kind, 1.0f, 100, 50, t);
    EXPECT_TRUE(list(1).empty()) << kind;
    EXPECT_FALSE(list(0).empty()) << kind;
    EXPECT_FALSE(list(2).empty()) << kind;
    EXPECT_FALSE(list(4).empty()) << kind;
    // List 3 must be empty for kind 1 and filled for kinds 2 and 3, while list 1 stays empty for
    // all three.
    EXPECT_EQ(list(3).empty(), kind == 1) << kind;
    for (int i = 0; i < effects::kAuraLists; ++i) {
      EXPECT_LE(list(i).size(), static_cast<std::size_t>(effects::kAuraListCaps[static_cast<std::size_t>(i)]));
    }
  }
}

// The order of the update matters: phase advances first, the new phase bends the velocity, damping
// follows, and the position uses the result. Here phase becomes 0.75, vx about 0.300 and x about
// 10.62.
TEST_F(HeroAuraParticlesTest, SparksWanderOnTheirPhaseAndSlowDown) {
  AuraParticle p = still(10.0f, 20.0f);
  p.vx = 0.2f;
  p.vy = -0.5f;
  p.phase = 0.3f;
  list(2).push_back(p);
  AuraParticle flame = p;
  // The same particle in list 0 is a control: it must show neither the wander nor the damping.
  list(0).push_back(flame);
  const float dt = 0.05f;
  HeroAura::advance(state_, dt);

  const float phase = 0.3f + 9.0f * dt;
  const float vx = (0.2f + std::sin(phase) * 3.5f * dt) * (1.0f - 1.2f * dt);
  const float vy = (-0.5f + std::cos(1.3f * phase) * 2.0f * dt) * (1.0f - 1.2f * dt);
  const AuraParticle& spark = list(2)[0];
  EXPECT_NEAR(spark.phase, phase, 1e-5f);
  EXPECT_NEAR(spark.vx, vx, 1e-5f);
  EXPECT_NEAR(spark.vy, vy, 1e-5f);
  EXPECT_NEAR(spark.x, 10.0f + vx * dt * 41.5f, 1e-4f);
  EXPECT_NEAR(spark.y, 20.0f + vy * dt * 41.5f, 1e-4f);
  // Other lists keep their velocity and phase.
  EXPECT_FLOAT_EQ(list(0)[0].vx, 0.2f);
  EXPECT_FLOAT_EQ(list(0)[0].phase, 0.3f);
}

// Emission is off and the particles have no velocity, so any movement is the character's own step
// of (10, -5). Kind 3 adds it to both position and anchor in list 3; list 0 stays fixed in the
// world.
TEST_F(HeroAuraParticlesTest, FlickersFollowTheCharacterOnlyWhereTheKindSaysSo) {
  for (const int kind : {1, 3}) {
    HeroAura::clear_particles(state_);
    step(kind, 1.0f, 100, 50, 1000, false);
    list(3) = {still(1500.0f, 2500.0f)};
    list(0) = {still(1500.0f, 2500.0f)};
    step(kind, 1.0f, 110, 45, 1050, false);
    const float shift_x = kind == 3 ? 10.0f : 0.0f, shift_y = kind == 3 ? -5.0f : 0.0f;
    ASSERT_EQ(list(3).size(), 1u);
    EXPECT_FLOAT_EQ(list(3)[0].x, 1500.0f + shift_x) << kind;
    EXPECT_FLOAT_EQ(list(3)[0].y, 2500.0f + shift_y) << kind;
    EXPECT_FLOAT_EQ(list(3)[0].anchor_x, 1500.0f + shift_x) << kind;
    EXPECT_FLOAT_EQ(list(3)[0].anchor_y, 2500.0f + shift_y) << kind;
    EXPECT_FLOAT_EQ(list(0)[0].x, 1500.0f) << kind;
  }
}

// One draw settles how the point is chosen: 0 falls in the 0.42 share for regions, 0.45 lies past
// it and takes the outline, and with a bias of 0.5 the same 0.45 takes any body pixel. The draws
// after it pick the region and the point.
TEST_F(HeroAuraParticlesTest, EmissionChoosesItsPointByBiasRegionOrOutline) {
  AuraShape shape;
  shape.pixels = {{0, 0}, {1, 1}};
  shape.outline = {{5, 5}};
  shape.weights = {1.0f};
  shape.regions[effects::kRegionHead] = {{7, -30}};
  shape.regions[effects::kRegionFeet] = {{3, 0}};
  shape.bottom = 2.0f;
  effects::AuraKindParams params = effects::aura_kind_params(1);  // regions 0.42
  // One unit per second over one second owes exactly one particle, so each script describes a
  // single birth.
  params.rate = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  constexpr int kMax = qm::shared::kRandMax;
  const struct {
    const char* what;
    std::vector<int> script;
    float bias;
    AuraPoint expected;
  } cases[] = {
      {"region, first weight", {0, 0, 0}, 0.0f, {7, -30}},
      {"region, last weight", {0, kMax, 0}, 0.0f, {3, 0}},
      {"outline", {kMax * 45 / 100, 0}, 0.0f, {5, 5}},
      {"uniform under the bias", {kMax * 45 / 100, 1}, 0.5f, {1, 1}},
  };
  for (const auto& c : cases) {
    HeroAura::clear_particles(state_);
    state_.particles.owed = {};
    qm::test::RandScript rand(c.script);
    HeroAura::emit(state_, params, shape, 1.0f, 100.0f, 200.0f, 1.0f, c.bias);
    ASSERT_EQ(list(0).size(), 1u) << c.what;
    const AuraParticle& p = list(0)[0];
    EXPECT_FLOAT_EQ(p.x, 100.0f + c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(p.anchor_x, p.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, 200.0f + c.expected.y) << c.what;
    // The anchor uses the shape's bottom, 200 + 2, and not the height of the chosen point.
    EXPECT_FLOAT_EQ(p.anchor_y, 202.0f) << c.what;
    // Every later draw is 0: the low end of each range.
    EXPECT_FLOAT_EQ(p.vx, -0.125f) << c.what;
    EXPECT_FLOAT_EQ(p.vy, -0.5f) << c.what;
    EXPECT_FLOAT_EQ(p.life, 0.3f) << c.what;
    EXPECT_FLOAT_EQ(p.size, 0.6f * 0.38f * 0.82f) << c.what;
    EXPECT_FLOAT_EQ(p.angle, -0.35f) << c.what;
    EXPECT_FLOAT_EQ(p.age, 0.0f) << c.what;
  }
}

TEST_F(HeroAuraParticlesTest, AMissingSpriteOrFrameDoesNothing) {
  HeroAura::step(*game_, state_, 1, 1.0f, true, 0, 0, 99, 0, 1000, 1.0f, 0.0f);
  HeroAura::step(*game_, state_, 1, 1.0f, true, 0, 0, kSheet, 4, 1000, 1.0f, 0.0f);
  HeroAura::step(*game_, state_, 1, 1.0f, true, 0, 0, -1, 0, 1000, 1.0f, 0.0f);
  // A step without a usable frame returns before recording its time, so it does not count as the
  // first step.
  EXPECT_EQ(state_.particles.last_update, 0u);
  EXPECT_EQ(total(), 0u);
}

// Two seconds fill the lists; two more must leave their storage at the same addresses, so births
// and deaths cause no reallocation. Lists without storage at the halfway point have no address to
// compare and are skipped.
TEST_F(HeroAuraParticlesTest, ASteadyAuraKeepsItsListsInPlace) {
  for (std::uint32_t t = 1000; t <= 3000; t += 40) step(3, 1.0f, 100, 50, t);
  std::vector<const AuraParticle*> data;
  for (const auto& l : state_.particles.lists) data.push_back(l.data());
  for (std::uint32_t t = 3040; t <= 5000; t += 40) step(3, 1.0f, 100, 50, t);
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != nullptr) {
      EXPECT_EQ(state_.particles.lists[i].data(), data[i]) << i;
    }
  }
}

}  // namespace
