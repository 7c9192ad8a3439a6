// The icebound monsters' mist: its clock, spawning, caps, fade, the
// generated puff, the 3D placement of a particle and the world pass wiring.
#include "client/effects/shaders/mob_fx.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderStates.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/render/view_projection.h"
#include "client/effects/world_fx/mob_smoke.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace render = qm::shared::render;

// Covers the particle bookkeeping alone, on local slots where possible so that tests do not share
// particles.
class MobFxTest : public ::testing::Test {
 protected:
  // No GL texture is made in these tests, so the puff is declared ready by hand.
  void SetUp() override { MobFx::set_puff_ready_for_test(true); }

  // A slot that belongs to the caller, in its starting state. Initialising also sets the random
  // generator to a fixed state, which the repeatability test depends on.
  static MobFx::Slot fresh_slot() {
    MobFx::Slot s;
    mob_smoke_slot_init(s);
    return s;
  }

  qm::test::FreshStatics statics_;
};

TEST_F(MobFxTest, TheClockStepsAtMostFiftyMillisecondsAndNeverBack) {
  MobFx::Slot s = fresh_slot();
  // The -10 is the upward speed in pixels a second, and the particle starts at age 0 with a life
  // of 10 s so it cannot expire during the test.
  s.smoke.push_back({0, 0, 0, -10, 0.5f, 0, 0, 0, 10, 0});
  s.advance(5000);
  EXPECT_EQ(s.last_ms, 5000u);
  EXPECT_EQ(s.smoke[0].age, 0.0f) << "the first call only starts the clock";

  s.advance(7000);  // a 2 s frame
  // The gap of 2000 ms is cut to 0.05 s, so the particle rises 10 x 0.05 = 0.5 pixels instead of
  // 20. A long stall must not make the mist jump.
  EXPECT_FLOAT_EQ(s.step, 0.05f);
  EXPECT_FLOAT_EQ(s.smoke[0].age, 0.05f);
  EXPECT_FLOAT_EQ(s.smoke[0].y, -0.5f);

  // An earlier time must leave last_ms at 7000. If it moved back to 6000, the next call would
  // count as a new step and the age would reach 0.10.
  s.advance(6000);
  s.advance(7000);
  EXPECT_EQ(s.last_ms, 7000u);
  EXPECT_FLOAT_EQ(s.smoke[0].age, 0.05f) << "an earlier or equal time does nothing";
}

TEST_F(MobFxTest, TheFirstSpawnOnlyStartsTheClock) {
  // The reference is taken before reset_all() and read after it, so a reset has to empty the slot
  // in place rather than replace it.
  MobFx::Slot& ice = MobFx::slot(1);
  MobFx::reset_all();
  MobFx::spawn_ice(100, 200, 40, 60, 9000);
  // The first call has no earlier time to measure from, so it records 9000 and owes no particles.
  EXPECT_EQ(ice.last_ms, 9000u);
  EXPECT_TRUE(ice.smoke.empty());
  EXPECT_TRUE(ice.glows.empty());
  EXPECT_EQ(ice.smoke_credit, 0.0f);
  // A later frame owes its share; enough of them make puffs on slot 1 only.
  for (std::uint32_t t = 9050; t <= 9300; t += 50) MobFx::spawn_ice(100, 200, 40, 60, t);
  // Six steps of 0.05 s owe 5.508 puffs; five whole ones are made and the rest waits in
  // smoke_credit for later frames.
  EXPECT_EQ(ice.smoke.size(), 5u);  // 18.36 x 0.3 s
  EXPECT_TRUE(MobFx::slot(0).smoke.empty());
  MobFx::reset_all();
}

// Two slots in the same starting state, fed the same calls, must agree exactly; the generator
// belongs to the slot, so one does not disturb the other.
TEST_F(MobFxTest, TheSameInputsGiveTheSamePuffs) {
  MobFx::Slot a = fresh_slot();
  MobFx::Slot b = fresh_slot();
  for (MobFx::Slot* s : {&a, &b}) {
    for (std::uint32_t t = 1000; t <= 2000; t += 50) MobFx::spawn(*s, kIceSmoke, 300, 400, 40, 60, t);
  }
  // Without this check, two empty lists would pass the loop below without comparing anything.
  ASSERT_FALSE(a.smoke.empty());
  ASSERT_EQ(a.smoke.size(), b.smoke.size());
  ASSERT_EQ(a.glows.size(), b.glows.size());
  for (std::size_t i = 0; i < a.smoke.size(); ++i) {
    // Exact equality is right here, since both sides come from the same operations on the same
    // numbers.
    EXPECT_EQ(a.smoke[i].x, b.smoke[i].x) << i;
    EXPECT_EQ(a.smoke[i].y, b.smoke[i].y) << i;
  }
  // Another seed would not repeat them.
  MobFx::Slot c = fresh_slot();
  // Seeded after the slot is initialised, because initialising sets the generator itself.
  c.rng.seed(1);
  for (std::uint32_t t = 1000; t <= 2000; t += 50) MobFx::spawn(c, kIceSmoke, 300, 400, 40, 60, t);
  EXPECT_NE(c.smoke[0].x, a.smoke[0].x);
}

// At the cap no particle is added, but the debt keeps building, so credit must rise on each frame
// while the sizes stand still.
TEST_F(MobFxTest, FullListsStopSpawningWhileTheCarryGrows) {
  MobFx::Slot s = fresh_slot();
  // A life of 1000 s keeps the filler alive through the one second simulated here; an expired
  // particle would free a place and let a spawn in.
  s.smoke.resize(kMobSmokeCap, MobSmokeParticle{0, 0, 0, 0, 0.5f, 0, 0, 0, 1000, 0});
  s.glows.resize(kMobGlowCap, MobSmokeParticle{0, 0, 0, 0, 4, 0, 0, 0, 1000, 0});
  // Starts the clock, so that the first spawn in the loop already has a full 50 ms step.
  s.advance(1000);
  float smoke_before = 0.0f;
  float glow_before = 0.0f;
  for (int frame = 1; frame <= 20; ++frame) {
    MobFx::spawn(s, kIceSmoke, 0, 0, 40, 60, 1000 + 50 * frame);
    EXPECT_EQ(s.smoke.size(), kMobSmokeCap);
    EXPECT_EQ(s.glows.size(), kMobGlowCap);
    EXPECT_GT(s.smoke_credit, smoke_before);
    EXPECT_GT(s.glow_credit, glow_before);
    smoke_before = s.smoke_credit;
    glow_before = s.glow_credit;
  }
  // Twenty steps of 0.05 s make one second, so the credit equals one second's worth of puffs; none
  // was spent.
  EXPECT_NEAR(s.smoke_credit, 20 * 0.05f * kIceSmoke.smoke_rate, 1e-3f);
}

// Alpha is a fade-in that reaches full strength at 0.12 of the life, times (1 - life fraction) to
// the power 1.3, times 0.57.
TEST_F(MobFxTest, APuffFadesInOverTwelvePercentOfItsLife) {
  MobPuffShape generated;
  generated.generated_ready = true;
  generated.generated_side = MobFx::kPuffSide;
  // Ages are in seconds of a 2 s life: 0.12 s is 0.06 of it, half of the fade-in, hence the factor
  // 0.5. That gives 0.5 x 0.923 x 0.57, about 0.263, or 67 out of 255.
  const struct {
    float age;  // of a 2 s life
    float alpha;
  } cases[] = {
      {0.0f, 0.0f},
      {0.12f, 0.5f * std::pow(1.0f - 0.06f, 1.3f) * 0.57f},
      {0.24f, std::pow(1.0f - 0.12f, 1.3f) * 0.57f},
      {1.0f, std::pow(0.5f, 1.3f) * 0.57f},
  };
  for (const auto& c : cases) {
    MobFx::Slot s = fresh_slot();
    // Matches the time passed to mob_smoke_sprites, so the age set in the row is the age that gets
    // drawn.
    s.last_ms = 100;
    s.smoke.push_back({0, 0, 0, 0, 0.5f, 0, 0, c.age, 2.0f, 0});
    std::vector<MobSmokeSprite> out;
    mob_smoke_sprites(s, kIceSmoke, generated, 0, 0, 100, out);
    // A puff with no alpha yields no sprite at all, so the row at age 0 expects an empty list
    // rather than a sprite with alpha 0.
    if (c.alpha == 0.0f) {
      EXPECT_TRUE(out.empty()) << "age " << c.age;
      continue;
    }
    ASSERT_EQ(out.size(), 1u) << "age " << c.age;
    EXPECT_NEAR(out[0].a, c.alpha * 255.0f, 1.0f) << "age " << c.age;
  }
}

TEST(MobFxPuff, TheGeneratedPuffFollowsItsNoisyFalloff) {
  // The pixels are worked out as plain bytes, which lets the shape be checked without a GL
  // context.
  const std::vector<std::uint8_t> px = MobFx::puff_alpha_pixels();
  ASSERT_EQ(px.size(), 64u * 64u * 4u);
  // Four bytes a pixel, row by row, with alpha last: (32, 48) is pixel 48 x 64 + 32 = 3104 and its
  // alpha is byte 12419.
  auto alpha = [&](int x, int y) { return int{px[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3]}; };
  EXPECT_GT(alpha(32, 32), 0);
  // The corners and the middle of the left edge must be fully clear, or the square outline of the
  // quad would show around the puff.
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {0, 32}}) {
    EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  }
  // Worked out by hand from the falloff and the four octaves of the hash.
  EXPECT_NEAR(alpha(32, 48), 80, 1);
  EXPECT_NEAR(alpha(20, 40), 95, 1);
  // Colour is white even where alpha is 0, so a vertex tint sets the shade and smooth sampling at
  // the rim does not blend in a darker colour.
  for (std::size_t i = 0; i < px.size(); i += 4) {
    ASSERT_EQ(px[i], 255);
    ASSERT_EQ(px[i + 1], 255);
    ASSERT_EQ(px[i + 2], 255);
  }
}

// ---- placement in the 3D view

class MobFxPlacement : public ::testing::Test {
 protected:
  // Puts the eye 500 above the origin and sets a depth bias and a point offset on purpose: a
  // particle's placement must ignore both, and the lifted test would be off by them otherwise.
  void SetUp() override {
    render::ViewProjectionState& s = render::view_projection_state();
    s.eye_x = 0.0f;
    s.eye_y = 0.0f;
    s.eye_z = 500.0f;
    s.view_active = true;
    s.drawing_in_view = true;
    s.options.depth_bias = 3.0f;
    s.options.point_offset_x = 11.0f;
  }

  qm::test::FreshStatics statics_;
};

// Two separate conditions give the flat states: the view is not active, or projection is suspended
// while it is active.
TEST_F(MobFxPlacement, OutsideTheViewParticlesDrawFlat) {
  render::view_projection_state().view_active = false;
  const sf::RenderStates flat = MobFx::particle_states(100, 200, 30);
  EXPECT_EQ(flat.transform, sf::Transform::Identity);
  EXPECT_EQ(flat.blendMode, sf::BlendAlpha);
  // Turned on again so that the suspension alone is what the next check measures.
  render::view_projection_state().view_active = true;
  // Needs a name: an unnamed temporary would end at the semicolon, and the projection would be
  // back before the call below.
  const render::ProjectionSuspension suspended;
  EXPECT_EQ(MobFx::particle_states(100, 200, 30).transform, sf::Transform::Identity);
}

// The third argument is the height: a particle at y 170 with height 30 stands over the ground
// point y 200, and it is the ground point that gets projected.
TEST_F(MobFxPlacement, InTheViewAParticleStandsItsHeightAboveItsGroundPoint) {
  const render::SpriteDrawState before = render::save_sprite_draw_state();
  const sf::RenderStates lifted = MobFx::particle_states(100, 170, 30);
  // Building the states may not leave any change in the shared sprite drawing state, or the
  // sprites drawn next would be affected.
  EXPECT_EQ(render::save_sprite_draw_state(), before);
  EXPECT_EQ(lifted.blendMode, sf::BlendAlpha);

  // Where the ground point below lands, and the scale there.
  render::ViewProjection ground;
  render::ViewOptions& o = render::view_projection_state().options;
  // A copy, not a reference, so the options can be put back after the expected point has been
  // projected with default ones.
  const render::ViewOptions saved = o;
  o = render::ViewOptions{};
  ASSERT_TRUE(render::project_world_point(100, 200, ground));
  o = saved;
  ASSERT_TRUE(ground.valid);
  const float k = ground.a;
  const sf::Vector2f at = lifted.transform.transformPoint(100, 170);
  EXPECT_NEAR(at.x, ground.map_x(100, 200), 1e-3f);
  // The height is scaled by the ground point's own factor, so the particle ends up 30 x k above it
  // on screen.
  EXPECT_NEAR(at.y, ground.map_y(100, 200) - 30.0f * k, 1e-3f);
  // A neighbouring point of the sprite keeps the ground point's scale.
  const sf::Vector2f side = lifted.transform.transformPoint(110, 170);
  EXPECT_NEAR(side.x - at.x, 10.0f * k, 1e-3f);
}

// ---- through the world pass

constexpr int kPivot = 100;
constexpr int kViewTile = 30;

// Drives the mist through Screen_OnGame's drawing of the world, with a real map and player, to
// check when a spawn is asked for.
class MobFxWorldPass : public ::testing::Test {
 protected:
  MobFxWorldPass() : screen_(&game_) {}

  void SetUp() override {
    MobFx::set_puff_ready_for_test(true);
    MobFx::reset_all();
    game_.map_data = std::make_unique<CMapData>(&game_);
    game_.map_data->set_pivot(kPivot, kPivot);
    player_.name = "Hero";
    player_.object_id = 7;
    player_.appearance_type = 1;
    player_.x = 135;
    player_.y = 136;
    player_.hp = 10;
    player_.direction = 3;
    // A borrowed pointer to a fixture member; TearDown takes it back before the game is destroyed.
    game_.player = &player_;
  }
  void TearDown() override {
    game_.player = nullptr;
    MobFx::reset_all();
  }

  // Walkers of one type on four tiles, their walking sheets 40 x 60.
  void put_walkers(std::int16_t type) {
    CEntityRenderState probe;
    probe.owner_type = type;
    EquipmentIndices indices;
    // Asks for the walking look, action 1, to learn which sprite indices the drawing code will use
    // for this type; the cells below use the same action.
    build_npc_equipment_indices(indices, probe, 1);
    // One sheet for each of the eight directions, laid out one after another from the body index.
    for (int d = 0; d < 8; ++d) {
      game_.sprites.set(static_cast<std::uint64_t>(indices.body + d), new qm::test::RecordingSprite(16, 40, 60));
    }
    for (int i = 0; i < 4; ++i) {
      // Cells are addressed relative to the pivot, so the walkers stand at offsets (32..35, 34),
      // in a row near the player at (135, 136).
      MapCell& c = *game_.map_data->cell_at_offset(132 + i - kPivot, 134 - kPivot);
      c.object_id = static_cast<std::uint16_t>(20000 + i);
      c.object_type = type;
      c.npc_type = -1;
      c.name = "Walker";
      c.animation.action = 1;
      c.animation.direction = 3;
    }
  }

  void draw_at(std::uint32_t ms) {
    // The clock is set before drawing because the mist takes its step from the game's time.
    game_.now_ms = ms;
    screen_.draw_world_objects(kPivot, kPivot, kViewTile, kViewTile, 8, 4, 5, 5);
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  // Declared before screen_, which is given its address when the fixture is built.
  qm::test::TestGame game_;
  Screen_OnGame screen_;
  CPlayer player_;
};

TEST_F(MobFxWorldPass, HostileWalkersOnTheIceboundMapLeaveMist) {
  const struct {
    const char* name;
    const char* map;
    std::int16_t type;
    bool mist;
  } cases[] = {
      {"hostile walkers on icebound", "icebound", 50, true},
      {"another map", "middleland", 50, false},
      {"a static object type", "icebound", 15, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mob_smoke_slot_init(MobFx::slot(1));  // no step left from the case before
    game_.map_key = c.map;
    put_walkers(c.type);
    draw_at(50000);
    // The second draw is 16 ms later. The first walker moves the slot's clock on, and the other
    // three, arriving at the same time, use that same step.
    draw_at(50016);
    const MobFx::Slot& ice = MobFx::slot(1);
    if (c.mist) {
      // Each of the four walkers adds its share of the one 16 ms step.
      EXPECT_EQ(ice.last_ms, 50016u);
      // A puff that is made takes one off the credit, so credit and count are added: 4 x 0.016 x
      // 18.36 is about 1.175, one puff and 0.175 carried.
      EXPECT_NEAR(ice.smoke_credit + static_cast<float>(ice.smoke.size()), 4 * 0.016f * kIceSmoke.smoke_rate,
                  1e-3f);
      EXPECT_FALSE(ice.smoke.empty());
    } else {
      EXPECT_TRUE(ice.smoke.empty());
      // Stronger than an empty list: a single walker's spawn would already have left about 0.29
      // here.
      EXPECT_EQ(ice.smoke_credit, 0.0f);
    }
    // Slot 0 must stay empty in all three cases, as ice mist belongs to slot 1.
    EXPECT_TRUE(MobFx::slot(0).smoke.empty());
  }
}

}  // namespace
