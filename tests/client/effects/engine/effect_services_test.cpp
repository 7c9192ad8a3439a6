// The small services effects call: colour pulses of hit objects, the ground
// fissures and lightning the strikes open, and the sprite shader highlight
// records.
#include <chrono>
#include <climits>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/hit_pulse_fx.h"
#include "client/effects/world_fx/lightning_strike.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/player/player_record.h"
#include "tests/client/effects/engine/effect_update_fixture.h"
#include "tests/client/effects/engine/procedural_fixture.h"
#include "tests/support/rand_script.h"

namespace {

namespace effects = qm::shared::effects;

// Tests three small stores that effects write to and drawing code reads: hit pulses, ground
// fissures with the lightning strike, and shader highlight states. They are static and outlive a
// test, so each fixture resets them or replaces their clock, and undoes that at the end. Pulses
// take their time from the game, whereas the other two read replaceable time sources that the
// fixtures advance by hand. That makes the exact millisecond at which a record starts, restarts or
// is dropped testable.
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

// Four refusals in turn: no map data, no game, a map with nobody on tile (90, 91), and a
// destination far outside the map. None may leave a pulse behind.
TEST_F(HitPulses, NeedsMapDataAndAnObjectOnTheDestination) {
  HitPulseFx::add(&game, hit);
  HitPulseFx::add(nullptr, hit);
  make_map();
  HitPulseFx::add(&game, hit);
  hit.dst_x = INT_MAX;
  HitPulseFx::add(&game, hit);
  EXPECT_TRUE(HitPulseFx::pulses(10000).empty());
}

// The pulse starts one frame interval after the hit, 10000 + 70 = 10070. Object 500 is the
// player's own id, so its pulse is the one marked is_player.
TEST_F(HitPulses, RecordsOnePulsePerObjectUntilItExpires) {
  make_map();
  place_object(12, 90, 91);
  place_object(500, 70, 70);
  CPlayer player;
  player.object_id = 500;
  game.player = &player;

  HitPulseFx::add(&game, hit);
  ASSERT_EQ(HitPulseFx::pulses(10000).size(), 1u);
  // Copied by value, because the next hit on the same object changes the stored pulse.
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

  // A pulse is kept up to and including 1300 ms after its start and is gone one millisecond later.
  // Both started at 10570, so they expire together.
  EXPECT_EQ(HitPulseFx::pulses(10570 + 1300).size(), 2u);
  EXPECT_TRUE(HitPulseFx::pulses(10570 + 1301).empty());
}

// 2000 different objects on different tiles, 81 to a row, are hit at the same moment, so neither
// replacement nor expiry can shrink the list. The cap has to drop older pulses, as the newest,
// object 2000, must be at the back.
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

// The effect steps that open the ground: a meteor landing on someone opens
// a timed fissure, a storm strike a lightning strike with its own fissure.
class GroundStrikes : public qm::test::EffectUpdateTest {
 protected:
  // The order matters: the first reading after the source is set becomes time 0, so moving the
  // clock afterwards makes the effects read exactly 5000.
  GroundStrikes() {
    effects::set_effect_clock_source([this] { return clock; });
    effects::get_time_ms();  // latch the origin: the clock reads 0 here
    clock += std::chrono::milliseconds(5000);
    game.map_data->set_pivot(60, 60);
  }
  // The time source captures this fixture, so it has to be removed before the fixture goes away.
  ~GroundStrikes() override { effects::set_effect_clock_source({}); }

  // Writes both directions of the lookup, from cell to object and from object to tile, so the two
  // agree. The tile has to lie inside the map around the pivot, since the cell is used directly.
  void place_object(int id, int tile_x, int tile_y) {
    CMapData& map = *game.map_data;
    map.cell_at(tile_x, tile_y)->object_id = static_cast<std::uint16_t>(id);
    map.x_by_id[static_cast<std::size_t>(id)] = tile_x;
    map.y_by_id[static_cast<std::size_t>(id)] = tile_y;
  }
  // Runs one update with the meteor at the given world pixel, then drains the effects that the
  // landing created so they do not pile up over repeated landings.
  void land_meteor(int x, int y) {
    CEffect& meteor = put(0, 60, 10, 10);
    meteor.x = x;
    meteor.y = y;
    fx().update();
    take_created();
  }

  std::chrono::steady_clock::time_point clock = std::chrono::steady_clock::now();
};

TEST_F(GroundStrikes, OneMeteorLandingInSixOnSomeoneOpensATimedFissure) {
  qm::test::RandScript rand({}, 0);
  land_meteor(80 * 32, 80 * 32);  // nobody there: the turn passes unused
  EXPECT_TRUE(effects::world_fissures().empty());

  place_object(12, 81, 80);
  // Six landings are one full round of the one-in-six turn, so exactly one opens a fissure
  // wherever the round began. The fissure lies at the meteor's exact pixel, not at the tile
  // corner.
  for (int i = 0; i < 6; ++i) land_meteor(81 * 32 + 5, 80 * 32 + 7);
  ASSERT_EQ(effects::world_fissures().size(), 1u);
  const effects::FissureRecord& f = effects::world_fissures()[0];
  EXPECT_FLOAT_EQ(f.x, 81.0f * 32 + 5);
  EXPECT_FLOAT_EQ(f.y, 80.0f * 32 + 7);
  EXPECT_EQ(f.created, 5000u);
  EXPECT_FLOAT_EQ(f.strength, 0.77f * 1.3f);
  EXPECT_EQ(f.duration, 5000u);
  EXPECT_EQ(f.appear, 0u);
  EXPECT_FLOAT_EQ(f.depth, (f.scale + 0.6f) * 1.0f * 60.0f);  // depth factor 2 x 0.5
  EXPECT_FALSE(effects::lightning_state().active);
}

// The strike stands at (0, 0), but bolt and fissure both appear at the destination tile's corner
// in world pixels, 70 × 32 and 75 × 32. After the update the bolt is active with its sparks, while
// its shape has not been built yet.
TEST_F(GroundStrikes, AStormStrikeStartsLightningAtItsTargetTile) {
  qm::test::RandScript rand({}, 0);
  CEffect& strike = put(0, 255, 0, 0, 16);
  strike.aux2 = 1;
  strike.dst_x = 70;
  strike.dst_y = 75;
  fx().update();
  const effects::LightningState& bolt = effects::lightning_state();
  EXPECT_TRUE(bolt.active);
  EXPECT_FALSE(bolt.built);
  EXPECT_EQ(bolt.start, 5000u);
  EXPECT_FLOAT_EQ(bolt.strike_x, 70.0f * 32);
  EXPECT_FLOAT_EQ(bolt.strike_y, 75.0f * 32);
  EXPECT_EQ(bolt.sparks.size(), 26u);
  ASSERT_EQ(effects::world_fissures().size(), 1u);
  EXPECT_FLOAT_EQ(effects::world_fissures()[0].x, 70.0f * 32);
  EXPECT_EQ(effects::world_fissures()[0].duration, 0u);  // plain: lives by its own curves
}

// INT_MAX / 32 times 32 still fits in an int, so this tests the limit on usable positions and not
// an overflow. Both the bolt and its fissure must be refused.
TEST_F(GroundStrikes, AStrikeBeyondTheUsableRangeStartsNothing) {
  CEffect& strike = put(0, 255, 0, 0, 16);
  strike.aux2 = 1;
  strike.dst_x = INT_MAX / 32;
  fx().update();
  EXPECT_FALSE(effects::lightning_state().active);
  EXPECT_TRUE(effects::world_fissures().empty());
}

// Time is the member now, starting at 100. The destructor drops the source while that member still
// exists, as the source reads it through this.
class ShaderHighlights : public ::testing::Test {
 protected:
  ShaderHighlights() {
    qm::shared::set_time_ms_source([this] { return now; });
  }
  ~ShaderHighlights() override { qm::shared::set_time_ms_source(nullptr); }
  qm::test::FreshStatics statics;
  std::int64_t now = 100;
};

// Stands for a shader draw of the object in the current frame.
void shader_drew(std::uint16_t object) {
  // The object needs a state from start() beforehand. Stamping it with the current frame number is
  // what drawn_this_frame() looks for.
  ShockState* state = SpriteShaderFx::state_of(object);
  ASSERT_NE(state, nullptr);
  state->last_drawn_frame = SpriteShaderFx::frame_counter();
}

// Starting a highlight does not count as drawing it; only the stamp does. The second begin_frame()
// moves the frame counter on, so the old stamp no longer matches although the state is still
// there.
TEST_F(ShaderHighlights, DrawnOnlyInTheFrameTheShaderDrewIt) {
  SpriteShaderFx::begin_frame();
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  SpriteShaderFx::start(7);
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  shader_drew(7);
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(7));
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(8));
  SpriteShaderFx::begin_frame();
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
}

// The highlight is 500 ms old and still running, so the missing renderer is what makes draw_npc()
// return false. It must not stamp the state either, or the object would count as drawn.
TEST_F(ShaderHighlights, WithoutARendererTheMonsterDrawDeclines) {
  CGame game(0, qm::client::kIconResourceId);
  CEntityRenderState monster;
  monster.object_id = 7;
  monster.owner_type = 20;
  SpriteShaderFx::begin_frame();
  SpriteShaderFx::start(7);
  now += 500;
  EXPECT_FALSE(SpriteShaderFx::draw_npc(game, monster, 0, 10, 10, 0));
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
}

// Age is measured from the start at 100. At 8999 ms the call changes nothing, so the stamp
// survives; at 9000 ms a new start time is set and the stamp is lost.
TEST_F(ShaderHighlights, StartDoesNotRestartOneYoungerThan9000Ms) {
  SpriteShaderFx::begin_frame();
  SpriteShaderFx::start(7);
  shader_drew(7);
  now = 100 + 8999;
  SpriteShaderFx::start(7);  // still running: the state and its draw stay
  EXPECT_TRUE(SpriteShaderFx::drawn_this_frame(7));
  now = 100 + 9000;
  SpriteShaderFx::start(7);  // restarted: not drawn yet
  EXPECT_FALSE(SpriteShaderFx::drawn_this_frame(7));
  EXPECT_EQ(SpriteShaderFx::state_of(7)->start, 100 + 9000);
}

// begin_frame() does the cleaning. A state without sparks is kept through 9660 ms and dropped at
// 9661, while one with sparks is kept through 60000 ms and then dropped even though its spark is
// still listed.
TEST_F(ShaderHighlights, FrameStartsDropStatesThatAreOver) {
  SpriteShaderFx::start(7);
  now = 100 + 9660;
  SpriteShaderFx::begin_frame();
  EXPECT_NE(SpriteShaderFx::state_of(7), nullptr);  // fading sparks may still fly
  now = 100 + 9661;
  SpriteShaderFx::begin_frame();
  EXPECT_EQ(SpriteShaderFx::state_of(7), nullptr);

  SpriteShaderFx::start(8);
  SpriteShaderFx::state_of(8)->sparks.push_back(ShockSpark{});
  now += 60000;
  SpriteShaderFx::begin_frame();
  EXPECT_NE(SpriteShaderFx::state_of(8), nullptr);  // sparks keep it, up to a minute
  now += 1;
  SpriteShaderFx::begin_frame();
  EXPECT_EQ(SpriteShaderFx::state_of(8), nullptr);
}

}  // namespace
