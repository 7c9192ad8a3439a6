// The Viderid's eyes, flames and fire jet: what each hook builds, on a fake
// clock and scripted draws, and the hooks reached through the monster pass.
#include "client/effects/sprite_fx/viderid_fire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/effects/sprite_fx/viderid_skulls.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"

namespace {

namespace fx = qm::client::viderid_fx;

constexpr int kType = 81;
constexpr int kBlock = 16440 + kType * 56;
constexpr int kIdle = kBlock;          // action 0
constexpr int kAttack = kBlock + 16;   // action 2
// Ids 1 and 2 do not flare for the next 1.4 s (see quiet()).
constexpr std::int64_t kQuiet = 10600;

// A time at which the periodic flare of `id` is off.
bool quiet(std::int64_t now, std::uint16_t id) {
  return (static_cast<std::uint32_t>(now) + id * 7919u) % 2000u > 400u;
}

class VideridFire : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    saved_frames = fx::aura_frames();
    fx::BossAuraFrames& frames = fx::aura_frames();
    frames.tried = true;
    // Only the pointer's presence counts: the game has no renderer, so the
    // atlas is never touched (a real texture would need a GL context).
    frames.atlas = reinterpret_cast<const sf::Texture*>(atlas_stand_in);
    frames.flame = {0.0f, 0.0f, 256.0f, 256.0f};
    frames.spark = {256.0f, 0.0f, 32.0f, 32.0f};
    frames.glow = {288.0f, 0.0f, 64.0f, 64.0f};
    boss.object_id = 1;
    boss.owner_type = kType;
    boss.direction = 5;
    boss.motion = 0;
    qm::shared::sprite::hd_subframe_phase = 0.0f;
  }
  void TearDown() override {
    fx::aura_frames() = saved_frames;
    qm::shared::sprite::hd_subframe_phase = 0.0f;
    qm::shared::set_time_ms_source(nullptr);
  }

  // Draws the back hook at effect frame `m` of the attack (16 effect frames
  // over 8 body frames).
  void draw_attack_frame(int m) {
    qm::shared::sprite::hd_subframe_phase = (m % 2) * 0.5f;
    fx::draw_fire_back(game, boss, kAttack, 100, 200, m / 2);
  }
  fx::VideridFireState& state(std::uint16_t id = 1) { return fx::fire_states().at(id); }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  alignas(std::max_align_t) unsigned char atlas_stand_in[sizeof(sf::Texture)] = {};
  fx::BossAuraFrames saved_frames;
  std::int64_t now = kQuiet;
  CEntityRenderState boss;
};

TEST_F(VideridFire, TheQuietTimesOfTheFixtureHaveNoFlare) {
  for (std::int64_t t = kQuiet; t <= kQuiet + 1400; t += 10) {
    EXPECT_TRUE(quiet(t, 1)) << t;
    EXPECT_TRUE(quiet(t, 2)) << t;
  }
}

TEST_F(VideridFire, FacingNorthShowsNoEyesAndPutsTheJetBehindTheBody) {
  qm::test::SeededRand rand(3);
  boss.direction = 1;
  boss.motion = 3;
  for (int m = 0; m <= 6; ++m) {
    now += 20;
    draw_attack_frame(m);
  }
  const fx::VideridFireState& s = state();
  EXPECT_EQ(s.eyes.count, 0);
  EXPECT_TRUE(s.flames.empty());
  EXPECT_TRUE(s.sparks.empty());
  ASSERT_FALSE(s.breath.empty());

  sf::VertexArray back;
  fx::build_fire_back(s, fx::aura_frames(), back, 100, 200);
  EXPECT_EQ(back.getVertexCount(), 6 * s.breath.size());
  EXPECT_EQ(back.getPrimitiveType(), sf::Triangles);
  // In front only the mouth's glow: the jet is not drawn twice.
  sf::VertexArray front;
  fx::build_fire_front(s, fx::aura_frames(), 10.0, front, 100, 200);
  EXPECT_EQ(front.getVertexCount(), 6u);

  // Facing south the jet goes in front of the body instead.
  fx::VideridFireState south = s;
  south.direction = 5;
  south.eyes = {};
  sf::VertexArray south_back;
  fx::build_fire_back(south, fx::aura_frames(), south_back, 100, 200);
  EXPECT_EQ(south_back.getVertexCount(), 0u);
  sf::VertexArray south_front;
  fx::build_fire_front(south, fx::aura_frames(), 10.0, south_front, 100, 200);
  EXPECT_EQ(south_front.getVertexCount(), 6 * s.breath.size() + 6);
}

TEST_F(VideridFire, TheAttackLightsTheEyesAndFiresTheJetOnlyInItsFrames) {
  qm::test::SeededRand rand(5);
  boss.motion = 3;
  for (int m = 0; m < 16; ++m) {
    now += 20;
    draw_attack_frame(m);
    const fx::VideridFireState& s = state();
    const float expected = m == 0 || m > 12 ? 0.0f : (m == 1 ? 0.5f : 1.0f);
    EXPECT_FLOAT_EQ(s.eye_intensity, expected) << "effect frame " << m;
    EXPECT_EQ(s.breath_point.active != 0, m >= 3 && m <= 6) << "effect frame " << m;
    if (m == 3) {
      EXPECT_FLOAT_EQ(s.breath_point.x, fx::breath_point(3, 5).x);
    }
  }
  // The jet has stopped; what it threw keeps flying a while.
  const std::vector<fx::FlameParticle> after = state().breath;
  ASSERT_FALSE(after.empty());
  now += 20;
  draw_attack_frame(15);
  ASSERT_FALSE(state().breath.empty());
  EXPECT_NE(state().breath.front().x, after.front().x);
}

TEST_F(VideridFire, OnlyTheAttackActionWithAnAttackCodeBlazes) {
  const struct {
    int action;
    bool attacking;
    float at_frame_4;
  } cases[] = {{2, true, 1.0f}, {2, false, 0.0f}, {0, true, 0.0f}, {3, true, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(fx::eye_intensity_at(kQuiet, 1, c.action, c.attacking, 4), c.at_frame_4)
        << "action " << c.action << " attacking " << c.attacking;
  }
  // Motion 1 is a walk, not an attack: no jet either.
  boss.motion = 1;
  draw_attack_frame(4);
  EXPECT_EQ(state().breath_point.active, 0);
  EXPECT_FLOAT_EQ(state().eye_intensity, 0.0f);
  boss.motion = 8;
  now += 20;
  draw_attack_frame(4);
  EXPECT_NE(state().breath_point.active, 0);
}

TEST_F(VideridFire, TwoBossesFlareAtDifferentMomentsEveryTwoSeconds) {
  // Each id's flare peaks 120 ms into its own two-second cycle.
  const auto peak_of = [](std::uint16_t id) {
    std::uint32_t best = 0;
    float most = -1.0f;
    for (std::uint32_t t = 0; t < 2000; ++t) {
      const float v = fx::eye_intensity_at(100000 + t, id, 0, false, 0);
      if (v > most) {
        most = v;
        best = t;
      }
    }
    EXPECT_NEAR(most, 0.56f, 1e-5f);
    return best;
  };
  const std::uint32_t p1 = peak_of(1);
  const std::uint32_t p2 = peak_of(2);
  EXPECT_NE(p1, p2);
  EXPECT_EQ((100000 + p1 + 7919u) % 2000u, 120u);
  EXPECT_EQ((100000 + p2 + 2 * 7919u) % 2000u, 120u);
  EXPECT_FLOAT_EQ(fx::eye_intensity_at(100000 + p1 + 2000, 1, 0, false, 0), 0.56f);
  EXPECT_FLOAT_EQ(fx::eye_intensity_at(100000 + p1, 2, 0, false, 0),
                  fx::eye_intensity_at(100000 + p1 + 2000, 2, 0, false, 0));

  // Through the hook: at the first id's peak the two glow differently.
  now = 100000 + p1;
  fx::draw_fire_back(game, boss, kIdle, 100, 200, 0);
  CEntityRenderState other = boss;
  other.object_id = 2;
  fx::draw_fire_back(game, other, kIdle, 300, 200, 0);
  EXPECT_NEAR(state(1).eye_intensity, 0.56f, 1e-5f);
  EXPECT_NE(state(1).eye_intensity, state(2).eye_intensity);
}

TEST_F(VideridFire, ABossUnseenForOverFiveSecondsLosesItsState) {
  qm::test::SeededRand rand(9);
  boss.motion = 3;
  draw_attack_frame(3);
  now += 20;
  draw_attack_frame(4);
  ASSERT_FALSE(state().breath.empty());
  CEntityRenderState other = boss;
  other.object_id = 2;

  now += 4900;  // 4.9 s after the first boss was last drawn: kept
  fx::draw_fire_back(game, other, kIdle, 0, 0, 0);
  EXPECT_EQ(fx::fire_states().count(1), 1u);
  now += 200;  // 5.1 s
  fx::draw_fire_back(game, other, kIdle, 0, 0, 0);
  EXPECT_EQ(fx::fire_states().count(1), 0u);
  EXPECT_EQ(fx::fire_states().count(2), 1u);

  draw_attack_frame(4);
  EXPECT_TRUE(state().breath.empty());  // a fresh state: dt 0, nothing spawned
}

TEST_F(VideridFire, ActionAndFrameOutsideTheTablesUseTheLastOnes) {
  EXPECT_EQ(fx::action_of_sprite(kBlock + 8 * 5, kType), 5);
  EXPECT_EQ(fx::action_of_sprite(kBlock + 8 * 9, kType), 5);
  EXPECT_EQ(fx::action_of_sprite(kBlock + 8 * 2 + 7, kType), 2);
  EXPECT_EQ(fx::action_of_sprite(kBlock - 8, kType), 0);

  qm::shared::sprite::hd_subframe_phase = 0.9f;
  fx::draw_fire_back(game, boss, kBlock + 8 * 9, 100, 200, 7);
  const fx::EyePoints block = fx::eye_points(5, fx::effect_frame_of(5, 7, 0.9f), 5);
  EXPECT_FLOAT_EQ(state().eyes.x0, block.x0);
  EXPECT_FLOAT_EQ(state().eyes.y0, block.y0);

  // Frame 50 of an 8-frame body is its last frame: effect frame 15.
  now += 20;
  fx::draw_fire_back(game, boss, kAttack, 100, 200, 50);
  const fx::EyePoints last = fx::eye_points(2, 15, 5);
  EXPECT_FLOAT_EQ(state().eyes.x1, last.x1);
  EXPECT_FLOAT_EQ(state().eyes.y1, last.y1);
  EXPECT_EQ(state().frame, 50);
  EXPECT_EQ(state().sprite, kAttack + 4);
}

TEST_F(VideridFire, TheMonsterAuraIsOnAtThirtyPercentOrLess) {
  const struct {
    bool known;
    std::uint8_t percent;
    bool low;
  } cases[] = {{false, 0, false}, {true, 31, false}, {true, 30, true}, {true, 0, true}};
  for (const auto& c : cases) {
    game.m_hp_percent_by_object.clear();
    if (c.known) game.m_hp_percent_by_object[1] = c.percent;
    now += 20;
    fx::draw_fire_back(game, boss, kIdle, 100, 200, 0);
    EXPECT_EQ(state().low_health, c.low) << "known " << c.known << " percent " << int(c.percent);
  }
}

TEST_F(VideridFire, TheFirstFrameMovesAndSpawnsNothing) {
  qm::test::RandScript rand({}, 16000);
  boss.motion = 3;
  draw_attack_frame(4);  // eyes at full strength, jet on
  const fx::VideridFireState& s = state();
  EXPECT_FLOAT_EQ(s.eye_intensity, 1.0f);
  EXPECT_TRUE(s.flames.empty());
  EXPECT_TRUE(s.sparks.empty());
  EXPECT_TRUE(s.breath.empty());
  EXPECT_EQ(rand.draws(), 0u);

  // A long gap is simulated as 50 ms: 8 breath puffs owed, no burst.
  now += 3000;
  draw_attack_frame(4);
  EXPECT_EQ(state().breath.size(), 8u);
  // Two eyes at intensity 1 over 50 ms: 1.5 flames and 6 sparks owed.
  EXPECT_EQ(state().flames.size(), 1u);
  EXPECT_EQ(state().sparks.size(), 6u);
}

TEST_F(VideridFire, NewParticlesTakeTheirDrawsInOrder) {
  fx::VideridFireState s;
  s.eyes = fx::eye_points(2, 4, 5);
  ASSERT_EQ(s.eyes.count, 2);
  s.eye_intensity = 1.0f;
  s.flame_acc = 0.9f;  // in 10 ms 0.9 + 0.3 flames and 1.2 sparks are owed
  s.spark_acc = 0.0f;
  // Flame: eye, x, y, vx, vy, life, size, rotation, cell; then the spark.
  qm::test::RandScript rand({1, 32767, 0, 32767, 0, 32767, 0, 32767, 70, 0, 0, 0, 0, 0, 0, 0});
  s.update_flames(0.01f);
  ASSERT_EQ(s.flames.size(), 1u);
  const fx::FlameParticle& f = s.flames[0];
  EXPECT_EQ(f.eye, 1);
  // Born and moved by one 10 ms step in the next update only.
  EXPECT_FLOAT_EQ(f.x, 3.0f);
  EXPECT_FLOAT_EQ(f.y, -1.5f);
  EXPECT_FLOAT_EQ(f.vx, 0.5f * 0.35f * 41.5f);
  EXPECT_FLOAT_EQ(f.vy, -0.5f * 41.5f * 1.6f);
  EXPECT_FLOAT_EQ(f.life, 0.55f * 1.4f);
  EXPECT_FLOAT_EQ(f.size, 0.6f * 0.38f * 0.82f * 0.8f);
  EXPECT_FLOAT_EQ(f.rotation, 0.35f);
  EXPECT_EQ(f.cell, 70 % 64);
  ASSERT_EQ(s.sparks.size(), 1u);
  EXPECT_EQ(s.sparks[0].eye, 0);
}

TEST_F(VideridFire, BreathDriftsUnderDragAndDiesInOrder) {
  std::vector<fx::FlameParticle> list(3);
  for (int i = 0; i < 3; ++i) {
    list[i].vx = 100.0f;
    list[i].vy = 50.0f;
    list[i].life = 0.5f + i * 0.5f;
    list[i].cell = i;
  }
  fx::advance_flame_particles(list, 0.5f, true);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].cell, 1);
  EXPECT_EQ(list[1].cell, 2);
  const float k = std::exp(-2.2f * 0.5f);
  EXPECT_FLOAT_EQ(list[0].x, 50.0f);  // the old velocity moves it
  EXPECT_FLOAT_EQ(list[0].y, 25.0f);
  EXPECT_FLOAT_EQ(list[0].vx, 100.0f * k);
  EXPECT_FLOAT_EQ(list[0].vy, 50.0f * k - 13.0f);

  std::vector<fx::FlameParticle> plain(1);
  plain[0].vx = 10.0f;
  plain[0].life = 1.0f;
  fx::advance_flame_particles(plain, 0.5f, false);
  EXPECT_FLOAT_EQ(plain[0].vx, 10.0f);
  EXPECT_FLOAT_EQ(plain[0].x, 5.0f);
}

TEST_F(VideridFire, AGlowAboveOneStacksAWholeQuadAndTheRest) {
  sf::VertexArray a(sf::Triangles);
  fx::append_glow(a, fx::aura_frames(), {50.0f, 60.0f}, 10.0f, 1.3f, 1.0f, 0.5f, 0.0f);
  ASSERT_EQ(a.getVertexCount(), 12u);
  EXPECT_EQ(a[0].color.a, 255);
  EXPECT_EQ(a[6].color.a, fx::make_color_from_floats(1.0f, 0.5f, 0.0f, 1.3f - 1.0f).a);
  EXPECT_GT(a[6].color.a, 70);
  EXPECT_EQ(a[0].color.g, 128);
  EXPECT_FLOAT_EQ(a[0].position.x, 40.0f);
  EXPECT_FLOAT_EQ(a[2].position.y, 70.0f);
  EXPECT_FLOAT_EQ(a[0].texCoords.x, 288.0f);
  EXPECT_FLOAT_EQ(a[2].texCoords.x, 352.0f);
  sf::VertexArray none(sf::Triangles);
  fx::append_glow(none, fx::aura_frames(), {0.0f, 0.0f}, 10.0f, 0.01f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(none.getVertexCount(), 0u);
}

TEST_F(VideridFire, WithoutTheAtlasOrAsAnotherMonsterNothingStarts) {
  fx::draw_fire_front(game, boss, 100, 200);
  EXPECT_TRUE(fx::fire_states().empty());  // the front hook never creates a state
  boss.owner_type = 10;
  fx::draw_fire_back(game, boss, kIdle, 100, 200, 0);
  EXPECT_TRUE(fx::fire_states().empty());
  boss.owner_type = kType;
  boss.direction = 9;
  fx::draw_fire_back(game, boss, kIdle, 100, 200, 0);
  EXPECT_TRUE(fx::fire_states().empty());
  boss.direction = 5;
  fx::aura_frames().atlas = nullptr;
  fx::draw_fire_back(game, boss, kIdle, 100, 200, 0);
  EXPECT_TRUE(fx::fire_states().empty());
}

TEST_F(VideridFire, TheMonsterPassStartsTheBossEffectsForTheBossOnly) {
  EquipmentIndices indices;
  build_npc_equipment_indices(indices, boss, 0);
  indices.body = kIdle;
  game.draw_monster_body(indices, boss, 100, 200, false);
  EXPECT_EQ(fx::fire_states().count(1), 1u);
  EXPECT_EQ(fx::skull_states().count(1), 1u);
  EXPECT_EQ(fx::fire_states().at(1).sprite, kIdle + 4);

  CEntityRenderState other = boss;
  other.object_id = 2;
  other.owner_type = 10;
  EquipmentIndices plain;
  build_npc_equipment_indices(plain, other, 0);
  plain.body = 16440 + 10 * 56;
  game.draw_monster_body(plain, other, 100, 200, false);
  EXPECT_EQ(fx::fire_states().count(2), 0u);
  EXPECT_EQ(fx::skull_states().count(2), 0u);
}

}  // namespace
