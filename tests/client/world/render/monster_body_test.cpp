// The monster body chain and the hit flashes, drawn onto recording sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite_draw_params.h"
#include "client/effects/shaders/mob_fx.h"
#include "client/effects/world_fx/hd_spell_flash.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/effects/sprite_fx/object_effect_hooks.h"
#include "client/effects/world_fx/mob_smoke.h"
#include "client/world/map/map_data.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;

// Draws one monster through game.draw_monster_body and checks what lands on sheets that record
// their draws. The fixture sets up object 7, type 50, facing 3, on a test clock that starts at
// 10000 ms. A test loads the sheets it needs, starts flashes with melee_flash or strike_beside,
// moves the clock, draws and reads the sheets back. Body and flash land on the same sheet, so they
// are told apart by their draw parameters. The ice mist is read from slot 1 of the global MobFx
// state, which is reset before and after each test.
constexpr int kType = 50;
// A type owns 56 sheets, eight directions for each motion. Type 50 starts at 16440 + 2800 = 19240,
// and motion m facing d is at kBlock + m * 8 + d - 1, so the standing body facing 3 is kBlock + 2.
constexpr int kBlock = 16440 + kType * 56;

constexpr std::int64_t kClockStart = 10000;

// The flat flash lists and the melee hit's additive light-red tint.
bool is_flash(const qm::shared::sprite::SpriteDrawParams& p) {
  // The draw's own alpha is passed in, so the comparison rests on blend mode and tint and a
  // half-faded flash still counts as one.
  const qm::shared::sprite::SpriteDrawParams melee = melee_hit_fx::hit_flash_params(p.alpha);
  return p.flat_color || (p.tint && p.blend_mode == melee.blend_mode && p.tint_r == melee.tint_r &&
                          p.tint_g == melee.tint_g && p.tint_b == melee.tint_b);
}

// The draws of a sheet that were flash passes.
std::vector<RecordingSprite::Draw> flashes(const RecordingSprite& sheet) {
  std::vector<RecordingSprite::Draw> out;
  for (const auto& d : sheet.draws()) {
    if (is_flash(d.params)) out.push_back(d);
  }
  return out;
}

// A melee hit landing on `id` at `at` ms of the test's clock.
void melee_flash(int id, std::int64_t at) {
  melee_hit_fx::mark_t mark;
  mark.target_id = id;
  // Marks hold 32-bit milliseconds while the test clock is 64-bit. `at` is relative to
  // kClockStart, so 50 means clock time 10050.
  mark.start_ms = static_cast<std::uint32_t>(kClockStart + at);
  melee_hit_fx::append_mark(mark);
}

class MonsterBody : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source reads `now` through the fixture, so assigning `now` moves the clock at once. It
    // captures this, which is why TearDown has to take it out before the fixture is gone.
    qm::shared::set_time_ms_source([this] { return now; });
    ObjectEffectHooks hooks;
    // The hook answers whether effect sheets drew the monster in place of its body. It reads
    // sheets_draw at call time, so a test can switch it after SetUp.
    hooks.mob_effect_sheets = [this](const CEntityRenderState&, int, int) { return sheets_draw; };
    set_object_effect_hooks(hooks);
    state.object_id = 7;
    state.owner_type = kType;
    state.direction = 3;
    state.frame = 4;
    build_npc_equipment_indices(indices, state, 0);
    // The body index is set by hand so that it stays at kBlock even where a test changes
    // owner_type. Tests that want another type's sheets must change it as well.
    indices.body = kBlock;
    // The mist counts its puff texture as made: no GL here.
    MobFx::set_puff_ready_for_test(true);
    MobFx::reset_all();
  }
  void TearDown() override {
    qm::shared::set_time_ms_source(nullptr);
    MobFx::reset_all();
  }

  // What the ice mist holds: its puffs and the share it owes.
  const MobFx::Slot& mist() const { return MobFx::slot(1); }
  // All three parts have to be at rest: a first frame that only starts the mist's clock makes no
  // puff but already sets last_ms.
  bool mist_untouched() const {
    return mist().last_ms == 0 && mist().smoke.empty() && mist().glows.empty();
  }

  // A player character beside object `id` strikes at `strike_at`; its struck
  // flash runs from 273 ms later.
  void strike_beside(std::uint16_t id, std::int64_t strike_at) {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(10, 10);
    MapCell* striker = game.map_data->cell_at(50, 50);
    striker->object_id = 99;
    striker->object_type = 1;
    MapCell* struck = game.map_data->cell_at(51, 50);
    struck->object_id = id;
    struck->object_type = kType;
    // on_strike takes its time from the clock, so the clock is moved to strike_at for the call and
    // then put back. Passing now - 273 makes the struck flash begin exactly at `now`.
    const std::int64_t before = now;
    now = strike_at;
    qm::client::lunge_fx::on_strike(game, 50, 50);
    now = before;
  }

  // The sheet goes into the game's table under its number, and the returned pointer is for reading
  // its draws. Adding the same number again puts a new sheet in its place, so earlier pointers
  // should not be used after that.
  RecordingSprite* add_body(int sprite, int frames = 8, int frame_w = 40, int frame_h = 60) {
    auto* sheet = new RecordingSprite(frames, frame_w, frame_h);
    game.sprites.set(static_cast<std::uint64_t>(sprite), sheet);
    return sheet;
  }

  // Members are built in this order and destroyed in reverse, so the statics and settings home are
  // in place before the game exists and outlast it.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = kClockStart;
  bool sheets_draw = false;
  CEntityRenderState state;
  EquipmentIndices indices;
};

// A melee flash lasts 90 ms and fades as ((90 - age) / 90) ^ 2.5. With hits at 0 and 50, the clock
// at 60 sees ages 60 and 10; one flash is drawn, at 80/90 to the power 2.5. At 140 the younger hit
// is 90 ms old and nothing is left.
TEST_F(MonsterBody, HitsFiftyMsApartFlashOnceAtTheYoungerIntensity) {
  RecordingSprite* body = add_body(kBlock + 2);
  melee_flash(7, 0);
  melee_flash(7, 50);
  const struct {
    std::int64_t at;
    std::size_t draws;
    float alpha;
  } cases[] = {
      {50, 1, 1.0f},
      {60, 1, std::pow(80.0f / 90.0f, 2.5f)},
      {139, 1, std::pow(1.0f / 90.0f, 2.5f)},
      {140, 0, 0.0f},
  };
  for (const auto& c : cases) {
    // Sheets collect draws until cleared, so without this the counts of earlier times would add
    // up.
    body->clear();
    now = 10000 + c.at;
    game.draw_monster_body(indices, state, 100, 200, false);
    const auto seen = flashes(*body);
    ASSERT_EQ(seen.size(), c.draws) << "at " << c.at;
    if (c.draws == 0) continue;
    const RecordingSprite::Draw& d = seen[0];
    EXPECT_NEAR(d.params.alpha, c.alpha, 1e-6) << "at " << c.at;
    EXPECT_TRUE(d.params.tint) << "the light-red melee tint";
    EXPECT_EQ(d.params.tint_r, 210);
    EXPECT_EQ(d.params.blend_mode, 1u);
    EXPECT_EQ(d.x, 100);
    EXPECT_EQ(d.y, 200);
    EXPECT_EQ(d.frame, 4);
  }
}

TEST_F(MonsterBody, EachRunningListAndTheSpellListFlashInTurn) {
  RecordingSprite* body = add_body(kBlock + 2);
  // At 10100 the melee hit from 90 is 10 ms old and the strike's flash is at its first
  // millisecond, alpha 0.6. The hit on object 8 must add nothing, which leaves two flashes and the
  // spell's, in that order.
  now = 10000 + 100;
  melee_flash(7, 90);
  strike_beside(7, now - 273);
  melee_flash(8, 100);
  qm::client::hd_spell_flash::set_source(
      [](std::uint16_t id, std::uint32_t ms, qm::shared::sprite::SpriteDrawParams& p) {
        p = qm::shared::sprite::SpriteDrawParams{};
        p.flat_color = true;
        p.alpha = 0.125f;
        // Answering true only for this id and this time also proves that the draw passes on the
        // object's own id and the current clock.
        return id == 7 && ms == kClockStart + 100;
      });
  game.draw_monster_body(indices, state, 0, 0, false);
  const auto seen = flashes(*body);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0].params.alpha, std::pow(80.0f / 90.0f, 2.5f), 1e-6);
  EXPECT_NEAR(seen[1].params.alpha, 0.6f, 1e-6);
  EXPECT_FLOAT_EQ(seen[2].params.alpha, 0.125f);
}

TEST_F(MonsterBody, WhoNeverFlashes) {
  RecordingSprite* body = add_body(kBlock + 2);
  // The hit is at age 0 in every case, so a flash at full strength would show if the case's
  // condition did not hold it back.
  melee_flash(7, 0);
  const struct {
    const char* name;
    bool ghost;
    std::uint8_t petrified;
    bool override_on;
    std::uint16_t id;
  } cases[] = {
      {"ghost", true, 0, false, 7},
      {"petrified", false, 1, false, 7},
      {"while the override pass draws", false, 0, true, 7},
      {"another object", false, 0, false, 8},
  };
  for (const auto& c : cases) {
    body->clear();
    CEntityRenderState s = state;
    s.petrified = c.petrified;
    s.object_id = c.id;
    {
      qm::shared::sprite::SpriteDrawParams params;
      // The guard is made for one case only and ends with this block, before the next case draws.
      // The parameters are declared first so that they outlive it.
      std::optional<SpriteOverrideGuard> guard;
      if (c.override_on) guard.emplace(params);
      game.draw_monster_body(indices, s, 0, 0, c.ghost);
    }
    EXPECT_TRUE(flashes(*body).empty()) << c.name;
  }
}

TEST_F(MonsterBody, FlashTargetsWithoutAResolvedSpriteUseTheIndices) {
  RecordingSprite* body = add_body(kBlock + 2);
  strike_beside(7, now - 273);
  FlashDrawTarget target;
  target.indices = &indices;
  target.state = &state;
  target.x = 5;
  target.y = 6;
  game.draw_object_flash_passes(7, target);
  // One draw in all: the flash pass puts down the flash without drawing the body again, at the
  // object's frame and the target's place.
  ASSERT_EQ(body->draws().size(), 1u);
  EXPECT_EQ(body->draws()[0].frame, 4);
  EXPECT_EQ(body->draws()[0].x, 5);

  body->clear();
  // A target with nothing filled in and a target whose direction lies outside 1 to 8 both give no
  // draw, although the flash is still running.
  FlashDrawTarget empty;
  game.draw_object_flash_passes(7, empty);
  CEntityRenderState bad = state;
  bad.direction = 0;
  target.state = &bad;
  game.draw_object_flash_passes(7, target);
  EXPECT_TRUE(body->draws().empty());
}

// Type 105 is placed 48 pixels lower, so y 200 becomes 248. The flash has to take the same shift
// or it would stand apart from the body it covers.
TEST_F(MonsterBody, TypeOneHundredFiveIsDrawnLower) {
  state.owner_type = 105;
  indices.body = 16440 + 105 * 56;
  RecordingSprite* body = add_body(indices.body + 2);
  melee_flash(7, 0);
  game.draw_monster_body(indices, state, 100, 200, false);
  ASSERT_EQ(body->draws().size(), 2u);
  EXPECT_EQ(body->draws()[0].y, 248);
  EXPECT_EQ(body->draws()[1].y, 248);
  EXPECT_TRUE(is_flash(body->draws()[1].params));
}

TEST_F(MonsterBody, TypeThirtyFiveStandsOnHalfARing) {
  auto* ring = new RecordingSprite(4);
  game.effect_sprites.set(0, ring);
  // Type 36 is the control that must leave the ring sheet alone. No body sheet is loaded, so the
  // ring does not depend on one.
  for (int type : {35, 36}) {
    ring->clear();
    state.owner_type = static_cast<std::int16_t>(type);
    game.draw_monster_body(indices, state, 30, 40, false);
    if (type != 35) {
      EXPECT_TRUE(ring->draws().empty());
      continue;
    }
    ASSERT_EQ(ring->draws().size(), 1u);
    EXPECT_EQ(ring->draws()[0].frame, 1);
    EXPECT_FLOAT_EQ(ring->draws()[0].params.alpha, 0.5f);
    EXPECT_EQ(ring->draws()[0].x, 30);
    EXPECT_EQ(ring->draws()[0].y, 40);
  }
}

TEST_F(MonsterBody, IcePuffsFollowWalkersOnIceboundMaps) {
  // A puff lives in world coordinates: screen point (100, 200) plus this camera gives (1100,
  // 2200), the point expected below.
  game.camera.x = 1000;
  game.camera.y = 2000;
  const struct {
    const char* name;
    const char* map;
    std::uint8_t motion;
    bool ghost;
    std::uint8_t petrified;
    std::uint8_t ghost_form;
    std::int16_t owner_type;
    int frame_w, frame_h;
    bool puff;
  } cases[] = {
      {"walking", "icebound", 1, false, 0, 0, kType, 40, 60, true},
      {"running", "icebound", 2, false, 0, 0, kType, 40, 60, true},
      {"standing", "icebound", 0, false, 0, 0, kType, 40, 60, false},
      {"attacking", "icebound", 3, false, 0, 0, kType, 40, 60, false},
      {"other map", "middleland", 1, false, 0, 0, kType, 40, 60, false},
      {"ghost", "icebound", 1, true, 0, 0, kType, 40, 60, false},
      {"petrified", "icebound", 1, false, 1, 0, kType, 40, 60, false},
      {"ghost form", "icebound", 1, false, 0, 1, kType, 40, 60, false},
      {"player type", "icebound", 1, false, 0, 0, 3, 40, 60, false},
      {"empty frame", "icebound", 1, false, 0, 0, kType, 0, 0, false},
  };
  for (const auto& c : cases) {
    // The sheet is replaced for each case because the frame size varies; a 0 by 0 frame must give
    // no puff.
    add_body(kBlock + 2, 8, c.frame_w, c.frame_h);
    mob_smoke_slot_init(MobFx::slot(1));  // no step left from the case before
    game.map_key = c.map;
    CEntityRenderState s = state;
    s.motion = c.motion;
    s.petrified = c.petrified;
    s.ghost_form = c.ghost_form;
    s.owner_type = c.owner_type;
    // Four frames 50 ms apart: the first only starts the mist's clock, the
    // three steps owe 18.36 x 0.15 = 2.75 puffs.
    for (std::uint32_t ms : {10000u, 10050u, 10100u, 10150u}) {
      // The mist steps by the game's now_ms, not by the test clock that the flashes use.
      game.now_ms = ms;
      game.draw_monster_body(indices, s, 100, 200, c.ghost);
    }
    if (!c.puff) {
      EXPECT_TRUE(mist_untouched()) << c.name;
      continue;
    }
    // Of the 2.75 puffs owed, the two whole ones are born and the rest stays owed.
    ASSERT_EQ(mist().smoke.size(), 2u) << c.name;
    EXPECT_EQ(mist().last_ms, 10150u) << c.name;
    for (const MobSmokeParticle& p : mist().smoke) {
      // Born round the body's middle at the monster's world point.
      EXPECT_EQ(p.spawn_y, 2200.0f) << c.name;
      EXPECT_NEAR(p.x, 1100.0f, 16.0f) << c.name;
      EXPECT_NEAR(p.y, 2200.0f - 27.0f, 16.0f) << c.name;
    }
  }
}

// Once the hook reports that effect sheets drew the monster, neither body nor flash nor mist may
// follow, even with a hit running and a walker on an icebound map.
TEST_F(MonsterBody, EffectSheetsThatDrewTheMonsterEndTheChain) {
  RecordingSprite* body = add_body(kBlock + 2);
  game.map_key = "icebound";
  state.motion = 1;
  melee_flash(7, 0);
  sheets_draw = true;
  game.draw_monster_body(indices, state, 0, 0, false);
  EXPECT_TRUE(body->draws().empty());
  EXPECT_TRUE(mist_untouched());
}

TEST_F(MonsterBody, ServerValuesOutsideTheSheetsDrawNothing) {
  auto* ring = new RecordingSprite(4);
  game.effect_sprites.set(0, ring);
  std::vector<RecordingSprite*> bodies;
  // All eight standing sheets are loaded, so a bad direction that was clamped or wrapped into
  // range would show up as a draw.
  for (int d = 0; d < 8; ++d) bodies.push_back(add_body(kBlock + d));
  game.map_key = "icebound";
  melee_flash(7, 0);
  const struct {
    const char* name;
    int direction;
    int frame;
    int body;
  } cases[] = {
      {"direction 0", 0, 0, kBlock},
      {"direction 9", 9, 0, kBlock},
      {"direction -3", -3, 0, kBlock},
      {"negative frame", 3, -1, kBlock},
      {"no body", 3, 0, -1},
  };
  for (const auto& c : cases) {
    CEntityRenderState s = state;
    // Type 35, walking on an icebound map with a hit running, would give ring, mist, body and
    // flash if the bad value were let through.
    s.owner_type = 35;
    s.motion = 1;
    s.direction = static_cast<std::int8_t>(c.direction);
    s.frame = static_cast<std::int8_t>(c.frame);
    EquipmentIndices ix = indices;
    ix.body = c.body;
    game.draw_monster_body(ix, s, 0, 0, false);
    EXPECT_TRUE(ring->draws().empty()) << c.name;
    EXPECT_TRUE(mist_untouched()) << c.name;
    for (RecordingSprite* b : bodies) EXPECT_TRUE(b->draws().empty()) << c.name;
  }
}

// Both sheets write to one shared log, which gives the order across sheets. Type 52 lays a shadow
// and type 35 a ring in its place; the flash comes last so that it covers the body.
TEST_F(MonsterBody, ChainOrderShadowRingBodyFlash) {
  std::vector<RecordingSprite::SharedLogEntry> log;
  const struct {
    int type;
    std::vector<std::string> expected;
  } cases[] = {
      {52, {"shadow", "body", "flash"}},
      {35, {"ring", "body", "flash"}},
  };
  auto* ring = new RecordingSprite(4);
  ring->set_log(&log, 0);
  game.effect_sprites.set(0, ring);
  melee_flash(7, 0);
  for (const auto& c : cases) {
    log.clear();
    state.owner_type = static_cast<std::int16_t>(c.type);
    indices.body = 16440 + c.type * 56;
    RecordingSprite* body = add_body(indices.body + 2);
    body->set_log(&log, 1);
    game.draw_monster_body(indices, state, 0, 0, false);
    std::vector<std::string> seen;
    for (const auto& e : log) {
      // The tag is tested first because it names the sheet; only draws on the body sheet need
      // sorting by their parameters.
      if (e.tag == 0) {
        seen.push_back("ring");
      } else if (e.draw.params.shadow) {
        seen.push_back("shadow");
      } else if (is_flash(e.draw.params)) {
        seen.push_back("flash");
      } else {
        seen.push_back("body");
      }
    }
    EXPECT_EQ(seen, c.expected) << c.type;
  }
}

// Where types 95 and 100 lack the wanted motion, a lower loaded one is shown from frame 0. Type
// 100 asks for 22040 + 40 + 2 and gets motion 4 at 22040 + 32 + 2, not motion 0. Type 50 has no
// such fallback and draws nothing.
TEST_F(MonsterBody, MissingMotionsOfManifestTypesFallBack) {
  const struct {
    const char* name;
    int type;
    int motion;
    std::vector<int> loaded_motions;
    int drawn_motion;  // -1: nothing
    int drawn_frame;
  } cases[] = {
      {"type 100 lacking motion 5", 100, 5, {0, 4}, 4, 0},
      {"type 100 with motion 5", 100, 5, {4, 5}, 5, 6},
      {"type 95 lacking motions 3 and 4", 95, 4, {0, 2}, 2, 0},
      {"type 100 with nothing loaded", 100, 5, {}, -1, 0},
      {"type 50 keeps its missing sprite", 50, 5, {4}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGame& g = game;
    g.sprites.clear();
    const int base = 16440 + c.type * 56;
    std::map<int, RecordingSprite*> sheets;
    for (int m : c.loaded_motions) {
      auto* sheet = new RecordingSprite(8);
      g.sprites.set(static_cast<std::uint64_t>(base + m * 8 + 2), sheet);
      sheets[m] = sheet;
    }
    CEntityRenderState s = state;
    s.owner_type = static_cast<std::int16_t>(c.type);
    s.frame = 6;
    EquipmentIndices ix;
    build_npc_equipment_indices(ix, s, c.motion);
    g.draw_monster_body(ix, s, 10, 20, false);
    // With nothing loaded the map is empty, so that case shows just that the call gets through
    // without a sheet.
    for (const auto& [m, sheet] : sheets) {
      std::vector<RecordingSprite::Draw> bodies;
      for (const auto& d : sheet->draws()) {
        if (!d.params.shadow) bodies.push_back(d);
      }
      if (m != c.drawn_motion) {
        EXPECT_TRUE(bodies.empty()) << "motion " << m;
        continue;
      }
      ASSERT_EQ(bodies.size(), 1u) << "motion " << m;
      EXPECT_EQ(bodies[0].frame, c.drawn_frame);
    }
  }
}

// The state holds frame 4, walks on an icebound map and has a fresh hit, yet a single grey draw of
// frame 0 is left.
TEST_F(MonsterBody, PetrifiedShowsFrameZeroInGreyWithoutFlashOrFrost) {
  RecordingSprite* body = add_body(kBlock + 2);
  game.map_key = "icebound";
  state.motion = 1;
  state.petrified = 1;
  melee_flash(7, 0);
  game.draw_monster_body(indices, state, 0, 0, false);
  ASSERT_EQ(body->draws().size(), 1u);
  const RecordingSprite::Draw& d = body->draws()[0];
  EXPECT_EQ(d.frame, 0);
  EXPECT_TRUE(d.params.dye);
  EXPECT_EQ(d.params.tint_r, 220);
  EXPECT_EQ(d.params.tint_g, 220);
  EXPECT_EQ(d.params.tint_b, 220);
  EXPECT_TRUE(mist_untouched());
}

}  // namespace
