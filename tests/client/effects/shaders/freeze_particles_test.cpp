/*
 * Follows the particles of the freeze effect without drawing resources, by moving a fake clock and
 * inspecting the entries. Some tests go through the registry, where touch creates or refreshes an
 * entry and tick removes stale ones. Others build a bare state_t and pass it straight to update,
 * which ages, moves, emits and expires particles. The last two tests join these parts: a tick
 * opens a new frame, and the overlay draw then steps the entry at most once in it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/character/character_effects_pass.h"
#include "client/effects/shaders/character_shader_fx.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/world/render/entity_render_state.h"
#include "tests/support/fresh_statics.h"

namespace {

using freeze_fx::particle_t;
using freeze_fx::state_t;

class FreezeParticlesTest : public ::testing::Test {
 protected:
  FreezeParticlesTest() {
    qm::shared::set_time_ms_source([this] { return now_; });
  }
  // The clock source captures this and has to go before the members it reads.
  ~FreezeParticlesTest() override { qm::shared::set_time_ms_source({}); }

  // An entry frozen at `start`, stepped once there.
  static state_t frozen_at(std::uint32_t start) {
    // This state lives outside the registry. Its last_step_ms is set to the start, so the first
    // update counts as a real step and not as the first sight of a new entry.
    state_t st;
    st.start_ms = start;
    st.thaw_ms = 0;
    st.last_step_ms = start;
    st.last_seen_ms = start;
    st.x = 200.0f;
    st.y = 300.0f;
    return st;
  }
  static std::size_t count_kind(const state_t& st, std::uint8_t kind) {
    std::size_t n = 0;
    for (const particle_t& p : st.particles) n += p.kind == kind ? 1 : 0;
    return n;
  }
  // Sets the fake clock and passes the same time along, so code reading either one sees the same
  // moment. The entry is always object 7, the one has_entry looks for.
  state_t* touch(bool frozen, std::uint32_t at) {
    now_ = at;
    CEntityRenderState rs;
    rs.object_id = 7;
    rs.frozen = frozen ? 1 : 0;
    return freeze_fx::touch(*game_, rs, 50, 60, at);
  }
  void tick_at(std::uint32_t at) {
    now_ = at;
    freeze_fx::tick(*game_);
  }
  bool has_entry() const { return freeze_fx::registry().count(7) != 0; }

  qm::test::FreshStatics fresh_;
  std::unique_ptr<CGame> game_ = std::make_unique<CGame>(0, qm::client::kIconResourceId);
  std::int64_t now_ = 1000;
};

TEST_F(FreezeParticlesTest, EntryUnseenForThreeSecondsIsRemoved) {
  ASSERT_NE(touch(true, 1000), nullptr);
  // Exactly 3000 ms unseen is still kept; the limit is passed only at 3001.
  tick_at(4000);
  EXPECT_TRUE(has_entry());
  tick_at(4001);
  EXPECT_FALSE(has_entry());
}

TEST_F(FreezeParticlesTest, ThawedEntryGoesOnceItsLastParticleExpires) {
  ASSERT_NE(touch(true, 1000), nullptr);
  state_t* st = touch(false, 2000);
  ASSERT_NE(st, nullptr);
  ASSERT_FALSE(st->particles.empty());  // the shatter
  // Past the thaw but shards still falling: kept.
  tick_at(2500);
  ASSERT_TRUE(has_entry());
  // Touching at each step keeps the entry seen, which rules out the three-second removal as the
  // reason it goes. Steps are 100 ms because one update never counts more than that.
  for (std::uint32_t t = 2100; t <= 4000 && !st->particles.empty(); t += 100) {
    touch(false, t);
    freeze_fx::update(*st, t);
  }
  ASSERT_TRUE(st->particles.empty());
  tick_at(static_cast<std::uint32_t>(now_));
  EXPECT_FALSE(has_entry());
}

TEST_F(FreezeParticlesTest, ThawedEntryWithoutParticlesStaysForTheThaw) {
  ASSERT_NE(touch(true, 1000), nullptr);
  state_t* st = touch(false, 2000);
  // Without the shards only the fade holds the entry: 450 ms after the thaw it stays, at 451 it
  // goes.
  st->particles.clear();
  tick_at(2450);
  EXPECT_TRUE(has_entry());
  tick_at(2451);
  EXPECT_FALSE(has_entry());
}

TEST_F(FreezeParticlesTest, TouchBurstsOnFreezeAndShattersOnThaw) {
  state_t* st = touch(true, 1000);
  ASSERT_NE(st, nullptr);
  // One particle of kind 3, placed first, and six shards of kind 4.
  ASSERT_EQ(st->particles.size(), 7u);
  EXPECT_EQ(st->particles[0].kind, 3);
  EXPECT_FLOAT_EQ(st->particles[0].y, st->y - 3.0f);
  for (std::size_t i = 1; i < st->particles.size(); ++i) {
    const particle_t& p = st->particles[i];
    EXPECT_EQ(p.kind, 4);
    EXPECT_GE(p.frame, 32);
    EXPECT_LE(p.frame, 47);
    // Screen y grows downwards, so an upward throw has a negative vy and each shard's ground lies
    // 3 to 8 below the body's position.
    EXPECT_LE(p.vy, 0.0f);  // thrown upwards
    EXPECT_GE(p.ground_y, st->y + 3.0f);
    EXPECT_LE(p.ground_y, st->y + 8.0f);
  }
  // Drops the burst of the freeze, so that the count below holds the thaw's twelve shards alone.
  st->particles.clear();
  touch(false, 1500);
  EXPECT_EQ(count_kind(*st, 4), 12u);
}

TEST_F(FreezeParticlesTest, FirstStepOfANewEntryEmitsNothing) {
  state_t st = frozen_at(1000);
  // Zero stands for never stepped. The accumulators are already well above one, so only that rule
  // can keep the first update from emitting; it stamps the time and the next update emits.
  st.last_step_ms = 0;
  st.glint_acc = 3.0f;
  st.snow_acc = 3.0f;
  freeze_fx::update(st, 2000);
  EXPECT_TRUE(st.particles.empty());
  EXPECT_EQ(st.last_step_ms, 2000u);
  freeze_fx::update(st, 2050);
  EXPECT_FALSE(st.particles.empty());
}

TEST_F(FreezeParticlesTest, LongGapActsAsOneHundredMilliseconds) {
  state_t shared = frozen_at(1000);
  // Both accumulators sit just below one, so the compared step also emits and draws random
  // numbers.
  shared.glint_acc = 0.95f;
  shared.breath_acc = 0.99f;
  particle_t shard;
  shard.kind = 4;
  shard.vx = 20.0f;
  shard.life_ms = 10000.0f;
  // Ground far below keeps the shard from bouncing, which leaves its x as plain speed times time.
  shard.ground_y = 1000.0f;
  shared.particles.push_back(shard);

  const std::uint32_t seed = freeze_fx::random_state();
  state_t capped = shared;
  freeze_fx::update(capped, 6000);
  // random_state returns a reference, so the generator can be rewound. Without this the second run
  // would draw other numbers and its new particles would differ.
  freeze_fx::random_state() = seed;
  state_t reference = shared;
  freeze_fx::update(reference, 1100);

  ASSERT_EQ(capped.particles.size(), reference.particles.size());
  EXPECT_GT(capped.particles.size(), 1u);
  for (std::size_t i = 0; i < capped.particles.size(); ++i) {
    EXPECT_EQ(capped.particles[i].kind, reference.particles[i].kind);
    EXPECT_FLOAT_EQ(capped.particles[i].x, reference.particles[i].x);
    EXPECT_FLOAT_EQ(capped.particles[i].y, reference.particles[i].y);
    EXPECT_FLOAT_EQ(capped.particles[i].age_ms, reference.particles[i].age_ms);
  }
  // Five seconds went by, yet the shard aged 100 ms and moved 20 * 0.1 = 2.
  EXPECT_FLOAT_EQ(capped.particles[0].age_ms, 100.0f);
  EXPECT_FLOAT_EQ(capped.particles[0].x, 2.0f);
}

TEST_F(FreezeParticlesTest, EmissionIsCappedPerUpdate) {
  state_t st = frozen_at(1000);
  // Particles of kind 5 are emitted only by a moving body, so the flag is needed to reach their
  // cap.
  st.moving = 1;
  st.glint_acc = 50.0f;
  st.snow_acc = 50.0f;
  st.breath_acc = 50.0f;
  st.step_acc = 50.0f;
  freeze_fx::update(st, 1100);
  EXPECT_EQ(count_kind(st, 0), 10u);
  EXPECT_EQ(count_kind(st, 1), 10u);
  EXPECT_EQ(count_kind(st, 2), 4u);
  EXPECT_EQ(count_kind(st, 5), 4u);
  // The rest waits for later steps.
  EXPECT_GT(st.glint_acc, 39.0f);
}

TEST_F(FreezeParticlesTest, FrostStepsFollowTheGait) {
  struct Case {
    const char* name;
    std::uint8_t moving;
    std::uint8_t running;
    float period_ms;  // 0: no steps
  };
  const Case cases[] = {
      {"running", 1, 1, 185.0f},
      {"walking", 1, 0, 335.0f},
      {"standing", 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state_t st = frozen_at(1000);
    st.moving = c.moving;
    st.running = c.running;
    std::vector<std::uint32_t> times;
    std::vector<float> xs;
    // One-millisecond steps let each emission be timed to the millisecond. The 1400 ms covered
    // hold four walking periods of 335 ms, enough for the three required below.
    for (std::uint32_t t = 1001; t <= 2400; ++t) {
      const std::size_t before = count_kind(st, 5);
      freeze_fx::update(st, t);
      if (count_kind(st, 5) > before) {
        times.push_back(t);
        // New particles are appended, so the first of kind 5 from the back is the one just
        // emitted.
        for (auto it = st.particles.rbegin(); it != st.particles.rend(); ++it) {
          if (it->kind == 5) {
            xs.push_back(it->x);
            EXPECT_FLOAT_EQ(it->y, st.y + 2.0f);
            break;
          }
        }
      }
    }
    if (c.period_ms == 0.0f) {
      EXPECT_TRUE(times.empty());
      continue;
    }
    ASSERT_GE(times.size(), 3u);
    EXPECT_NEAR(static_cast<float>(times[0] - 1000), c.period_ms, 1.5f);
    for (std::size_t i = 1; i < times.size(); ++i) {
      EXPECT_NEAR(static_cast<float>(times[i] - times[i - 1]), c.period_ms, 1.5f);
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
      // Steps alternate between the two sides of the body, beginning at -3.5.
      EXPECT_FLOAT_EQ(xs[i], st.x + (i % 2 == 0 ? -3.5f : 3.5f));
    }
  }
}

TEST_F(FreezeParticlesTest, ShardBouncesOnItsGround) {
  // A default state is not frozen, so the two particles below stay the only ones.
  state_t st;  // thawed long ago: nothing is emitted
  st.last_step_ms = 1000;
  particle_t shard;
  shard.kind = 4;
  shard.vx = 10.0f;
  shard.vy = 100.0f;
  shard.spin = 2.0f;
  shard.ground_y = 5.0f;
  shard.life_ms = 1000.0f;
  particle_t flake = shard;
  flake.kind = 1;
  // The flake differs from the shard in kind alone, so any difference in motion comes from the
  // kind.
  st.particles = {shard, flake};
  freeze_fx::update(st, 1100);
  ASSERT_EQ(st.particles.size(), 2u);
  const particle_t& s = st.particles[0];
  EXPECT_FLOAT_EQ(s.x, 1.0f);
  EXPECT_FLOAT_EQ(s.y, 5.0f);
  // Over 0.1 s gravity adds 45, taking vy from 100 to 145. The move would pass the ground at 5, so
  // y is held there and vy turns into -36.25.
  EXPECT_FLOAT_EQ(s.vy, -0.25f * 145.0f);  // gravity first, then a quarter back up
  // The bounce slows the shard only after it has moved: x gained 10 * 0.1 = 1 before vx fell to 6,
  // and rotation gained 0.2 before spin was halved.
  EXPECT_FLOAT_EQ(s.vx, 6.0f);
  EXPECT_FLOAT_EQ(s.spin, 1.0f);
  EXPECT_FLOAT_EQ(s.rotation, 0.2f);
  // Only shards fall and bounce.
  const particle_t& f = st.particles[1];
  // The flake goes straight through the same ground: 100 * 0.1 = 10, with its speed unchanged.
  EXPECT_FLOAT_EQ(f.y, 10.0f);
  EXPECT_FLOAT_EQ(f.vy, 100.0f);
}

TEST_F(FreezeParticlesTest, ExpiredParticlesGoKeepingTheOrder) {
  state_t st;
  st.last_step_ms = 1000;
  for (int i = 0; i < 4; ++i) {
    particle_t p;
    p.kind = 1;
    p.phase = static_cast<float>(i);
    // Particles 0 and 2 reach their full 50 ms of life in the single step and must go at that very
    // age. The phase serves as a label to recognise the survivors, 1 and 3.
    p.life_ms = i % 2 == 0 ? 50.0f : 500.0f;
    st.particles.push_back(p);
  }
  freeze_fx::update(st, 1050);
  ASSERT_EQ(st.particles.size(), 2u);
  EXPECT_FLOAT_EQ(st.particles[0].phase, 1.0f);
  EXPECT_FLOAT_EQ(st.particles[1].phase, 3.0f);
}

TEST_F(FreezeParticlesTest, OverlayStepsTheEntryOncePerFrameWithoutResources) {
  ASSERT_NE(touch(true, 1000), nullptr);
  state_t& st = freeze_fx::registry().at(7);
  tick_at(1040);
  freeze_fx::draw_overlay(*game_, 7, 50, 60);
  EXPECT_EQ(st.last_step_ms, 1040u);
  // The clock moves on without a tick, so this is still the same frame and the second overlay draw
  // must not step the entry again.
  now_ = 1080;
  freeze_fx::draw_overlay(*game_, 7, 50, 60);
  EXPECT_EQ(st.last_step_ms, 1040u);
  tick_at(1080);
  freeze_fx::draw_overlay(*game_, 7, 50, 60);
  EXPECT_EQ(st.last_step_ms, 1080u);
  // Unknown objects get no entry.
  freeze_fx::draw_overlay(*game_, 8, 50, 60);
  EXPECT_EQ(freeze_fx::registry().count(8), 0u);
}

TEST_F(FreezeParticlesTest, CharacterPassTicksAndTheGlowDrawSteps) {
  ASSERT_NE(touch(true, 1000), nullptr);
  // The counter is compared relative to this reading, so the test doesn't depend on where it
  // starts.
  const std::uint32_t frame = freeze_fx::frame_counter();
  now_ = 1030;
  qm::effects::tick_character_effects(*game_);
  EXPECT_EQ(freeze_fx::frame_counter(), frame + 1);

  CEntityRenderState rs;
  rs.object_id = 7;
  rs.frozen = 1;
  // The rim glow draw is the route into the overlay: it steps the entry and records the current
  // frame in overlay_frame.
  draw_rim_glow_sprite(*game_, rs, 0, 50, 60, 0);
  const state_t& st = freeze_fx::registry().at(7);
  EXPECT_EQ(st.overlay_frame, frame + 1);
  EXPECT_EQ(st.last_step_ms, 1030u);

  // A test hook still wins over the effect.
  int hooked = 0;
  CharacterShaderFxHooks hooks;
  hooks.over_body = [&hooked](int, const CEntityRenderState&, int, int, int, int) { ++hooked; };
  set_character_shader_fx_hooks(hooks);
  now_ = 1060;
  qm::effects::tick_character_effects(*game_);
  draw_rim_glow_sprite(*game_, rs, 0, 50, 60, 0);
  EXPECT_EQ(hooked, 1);
  // The hook took the overlay's place, so the entry still carries the time of the previous frame's
  // step.
  EXPECT_EQ(st.last_step_ms, 1030u);
}

}  // namespace
