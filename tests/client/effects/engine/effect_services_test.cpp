// The small services effects call: colour pulses of hit objects, the in-world
// particle bursts and the sprite shader highlight records.
#include <climits>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/effects/world_fx/effect_particles.h"
#include "client/effects/world_fx/hit_pulse_fx.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/world/player/player_record.h"
#include "tests/client/effects/engine/procedural_fixture.h"

namespace {

using qm::shared::effects::add_world_particle_burst;
using qm::shared::effects::add_world_particle_burst_small;
using qm::shared::effects::effect_particle_systems;

class HitPulses : public qm::test::ProceduralFixture {
 protected:
  HitPulses() {
    HitPulseFx::clear();
    game.now_ms = 10000;
    hit.dst_x = 90;
    hit.dst_y = 91;
    hit.frame_interval = 70;
  }
  ~HitPulses() override { HitPulseFx::clear(); }
  CEffect hit;
};

TEST_F(HitPulses, NeedsMapDataAndAnObjectOnTheDestination) {
  HitPulseFx::add(&game, hit);
  HitPulseFx::add(nullptr, hit);
  make_map();
  HitPulseFx::add(&game, hit);
  hit.dst_x = INT_MAX;
  HitPulseFx::add(&game, hit);
  EXPECT_TRUE(HitPulseFx::pulses(10000).empty());
}

TEST_F(HitPulses, RecordsOnePulsePerObjectUntilItExpires) {
  make_map();
  place_object(12, 90, 91);
  place_object(500, 70, 70);
  CPlayer player;
  player.object_id = 500;
  game.player = &player;

  HitPulseFx::add(&game, hit);
  ASSERT_EQ(HitPulseFx::pulses(10000).size(), 1u);
  const HitPulseFx::Pulse first = HitPulseFx::pulses(10000)[0];
  EXPECT_EQ(first.object_id, 12);
  EXPECT_EQ(first.start_ms, 10070u);
  EXPECT_FALSE(first.is_player);

  // A second hit on the same object replaces its pulse.
  game.now_ms = 10500;
  HitPulseFx::add(&game, hit);
  hit.dst_x = 70;
  hit.dst_y = 70;
  HitPulseFx::add(&game, hit);
  const auto& both = HitPulseFx::pulses(10500);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].start_ms, 10570u);
  EXPECT_TRUE(both[1].is_player);
  game.player = nullptr;

  EXPECT_EQ(HitPulseFx::pulses(10570 + 1300).size(), 2u);
  EXPECT_TRUE(HitPulseFx::pulses(10570 + 1301).empty());
}

TEST_F(HitPulses, ThePulseListStaysBounded) {
  make_map();
  for (int i = 0; i < 2000; ++i) {
    place_object(1 + i, 60 + i % 81, 60 + (i / 81) % 81);
    hit.dst_x = 60 + i % 81;
    hit.dst_y = 60 + (i / 81) % 81;
    HitPulseFx::add(&game, hit);
  }
  const auto& pulses = HitPulseFx::pulses(game.now_ms);
  EXPECT_LE(pulses.size(), 256u);
  ASSERT_FALSE(pulses.empty());
  EXPECT_EQ(pulses.back().object_id, 2000);
}

class ParticleBursts : public ::testing::Test {
 protected:
  ParticleBursts() {
    qm::shared::set_time_ms_source([this] { return now; });
    effect_particle_systems().clear();
  }
  ~ParticleBursts() override {
    effect_particle_systems().clear();
    qm::shared::set_time_ms_source(nullptr);
  }
  std::int64_t now = 5000;
};

TEST_F(ParticleBursts, SizeDoubledIntensityRaisedAndLifeAtLeast1500) {
  add_world_particle_burst(10.0f, 20.0f, 1.5f, 2.0f, 400);
  add_world_particle_burst(30.0f, 40.0f, 1.0f, 1.0f, 4000);
  add_world_particle_burst_small(50.0f, 60.0f);
  const auto& systems = effect_particle_systems();
  ASSERT_EQ(systems.size(), 3u);
  EXPECT_FLOAT_EQ(systems[0].x, 10.0f);
  EXPECT_FLOAT_EQ(systems[0].y, 20.0f);
  EXPECT_FLOAT_EQ(systems[0].scale, 3.0f);
  EXPECT_FLOAT_EQ(systems[0].parameter, 2.6f);
  EXPECT_EQ(systems[0].start_ms, 5000);
  EXPECT_EQ(systems[0].end_ms, 6500);
  EXPECT_EQ(systems[1].end_ms, 9000);
  EXPECT_FLOAT_EQ(systems[2].scale, 2.0f);
  EXPECT_TRUE(systems[2].active);
}

TEST_F(ParticleBursts, TheListStaysBounded) {
  for (int i = 0; i < 3000; ++i) {
    now = 5000 + i;
    add_world_particle_burst(static_cast<float>(i), 0.0f, 1.0f, 1.0f, INT_MAX);
  }
  const auto& systems = effect_particle_systems();
  EXPECT_LE(systems.size(), 512u);
  EXPECT_FLOAT_EQ(systems.back().x, 2999.0f);
  EXPECT_EQ(systems.back().end_ms, INT_MAX);
}

class ShaderHighlights : public ::testing::Test {
 protected:
  ShaderHighlights() {
    qm::shared::set_time_ms_source([this] { return now; });
  }
  ~ShaderHighlights() override { qm::shared::set_time_ms_source(nullptr); }
  qm::test::FreshStatics statics;
  std::int64_t now = 100;
};

TEST_F(ShaderHighlights, DrawnOnlyInTheFrameItWasMarked) {
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  SpriteShaderFx::mark_drawn(7);  // no record: nothing to mark
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  SpriteShaderFx::trigger(7);
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  SpriteShaderFx::mark_drawn(7);
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(7));
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(8));
  SpriteShaderFx::begin_frame();
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
}

TEST_F(ShaderHighlights, TriggerDoesNotRestartOneYoungerThan9000Ms) {
  SpriteShaderFx::trigger(7);
  SpriteShaderFx::mark_drawn(7);
  now = 100 + 8999;
  SpriteShaderFx::trigger(7);  // still running: the record and its mark stay
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(7));
  now = 100 + 9000;
  SpriteShaderFx::trigger(7);  // restarted: not drawn yet
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
}

TEST_F(ShaderHighlights, OldRecordsAreDroppedWhenAddingOthers) {
  SpriteShaderFx::trigger(7);
  SpriteShaderFx::mark_drawn(7);
  now = 100 + 9000;
  SpriteShaderFx::trigger(8);
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  SpriteShaderFx::mark_drawn(7);  // gone: the mark finds nothing
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  SpriteShaderFx::mark_drawn(8);
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(8));
}

}  // namespace
