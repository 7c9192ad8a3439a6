// Spell lights as they join the world light list: level, colour, radius, and
// the dark-map rule of the pusher the effect manager shares.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/effects/sprite_fx/spell_hd_instances.h"
#include "client/effects/sprite_fx/spell_hd_lights.h"
#include "client/effects/sprite_fx/spell_hd_occlusion.h"
#include "client/render/view_projection.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

// Pushing a light fills process-wide lists, so they are emptied before and after each test. The
// map key names a dark map, which the lights need by default.
class SpellHdLights : public ::testing::Test {
 protected:
  SpellHdLights() : renderer(std::make_shared<qm::test::CallRecord>()) {}
  void SetUp() override {
    qm::shared::reset_process_statics();
    game.renderer = &renderer;
    game.map_key = "deathzone";
    clear_light_lists();
  }
  void TearDown() override {
    // The game only borrows the renderer. The renderer is declared last and so destroyed first,
    // which would leave the game with a dangling pointer.
    game.renderer = nullptr;
    clear_light_lists();
    qm::shared::reset_process_statics();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::RecordingRenderer renderer;
};

// The level follows 120 × sqrt(intensity / 1000), so 250 gives 60, and is capped at 90. Each
// colour channel is pushed to twice its distance from the mean: (200, 100, 0) with mean 100
// becomes (300, 100, -100), then is scaled by 255 / 300 and held at 0 to give (255, 85, 0). The
// radius is 100 + 1.2 × size: size 50 gives 160.
TEST_F(SpellHdLights, LevelColourAndRadius) {
  struct Case {
    float intensity, red, green, blue, size;
    bool pushed;
    int level, r, g, b, radius;
  };
  const Case cases[] = {
      {1000, 200, 100, 0, 50, true, 90, 255, 85, 0, 160},  // 120 held at 90; (300, 100, −100)
      {250, 100, 100, 100, 0, true, 60, 255, 255, 255, 100},
      {4000, 0, 0, 0, 10, true, 90, 0, 0, 0, 112},  // black: the divisor is 1
      {0.05f, 200, 100, 0, 0, false, 0, 0, 0, 0, 0},  // level 0.85 truncates to 0
      {0, 200, 100, 0, 0, false, 0, 0, 0, 0, 0},
      {-1, 200, 100, 0, 0, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intensity);
    clear_light_lists();
    spell_hd::push_light(&game, 12.0f, 34.0f, c.intensity, c.red, c.green, c.blue, c.size);
    ASSERT_EQ(world_lights().size(), c.pushed ? 1u : 0u);
    // A level of 0 or an intensity of 0 or less adds no light, so there is no entry to look at.
    if (!c.pushed) continue;
    const WorldLight& light = world_lights()[0];
    EXPECT_EQ(light.x, 12);
    EXPECT_EQ(light.y, 34);
    EXPECT_EQ(light.radius, c.radius);
    EXPECT_EQ(light.strength, c.level);
    EXPECT_EQ(light.red, c.r);
    EXPECT_EQ(light.green, c.g);
    EXPECT_EQ(light.blue, c.b);
    EXPECT_FLOAT_EQ(light.softness, 0.0f);
    EXPECT_FLOAT_EQ(light.vertical_scale, 0.62f);
    // Each pushed light also goes into the halo list, so the two lists have to be cleared
    // together.
    EXPECT_EQ(halo_lights().size(), 1u);
  }
}

// The dark-map check comes before brightness: even an intensity of 100000 adds nothing in town. A
// null game is accepted and simply pushes nothing.
TEST_F(SpellHdLights, OnlyDarkMapsGetTheLight) {
  spell_hd::push_light_if_dark(&game, 12.0f, 34.0f, 1000, 200, 100, 0, 0);
  EXPECT_EQ(world_lights().size(), 1u);
  clear_light_lists();
  game.map_key = "town";
  spell_hd::push_light_if_dark(&game, 12.0f, 34.0f, 100000, 255, 255, 255, 0);
  EXPECT_TRUE(world_lights().empty());
  EXPECT_TRUE(halo_lights().empty());
  spell_hd::push_light_if_dark(nullptr, 12.0f, 34.0f, 1000, 255, 255, 255, 0);
  EXPECT_TRUE(world_lights().empty());
}

// Playing effects light the dark map from their keys: seven values a key,
// one key every step.
class SpellHdNightLights : public SpellHdLights {
 protected:
  static constexpr std::int32_t kSpell = 20;

  void SetUp() override {
    SpellHdLights::SetUp();
    qm::shared::set_time_ms_source([this] { return now; });
    // The step is the time in milliseconds that each key covers, shared by all spells.
    spell_hd::light_keys().step = 40.0f;
  }
  void TearDown() override {
    qm::shared::set_time_ms_source({});
    SpellHdLights::TearDown();
  }
  // intensity, red, green, blue, along, across, size
  static std::vector<float> key(float intensity, float along = 0.0f, float across = 0.0f) {
    // White at full strength keeps colour out of these tests; only intensity and position vary.
    return {intensity, 255.0f, 255.0f, 255.0f, along, across, 0.0f};
  }
  // Keys are stored as one flat run of floats, seven to a key, so the number of keys is the length
  // divided by seven. The old run is dropped first.
  void keys(std::initializer_list<std::vector<float>> list) {
    std::vector<float>& values = spell_hd::light_keys().spells[kSpell];
    values.clear();
    for (const std::vector<float>& k : list) values.insert(values.end(), k.begin(), k.end());
  }
  // The caster tile comes first here, then the target tile. The effect starts at 1000, so a frame
  // at 1010 is 10 ms into it.
  spell_hd::instance& play(std::int32_t caster_x, std::int32_t caster_y, std::int32_t target_x,
                           std::int32_t target_y) {
    spell_hd::instance i;
    i.spell = kSpell;
    i.caster_x = caster_x;
    i.caster_y = caster_y;
    i.target_x = target_x;
    i.target_y = target_y;
    i.start = 1000;
    spell_hd::instances().push_back(i);
    return spell_hd::instances().back();
  }
  // The lights a frame at `t` pushes.
  std::size_t frame(std::int64_t t) {
    now = t;
    // Without this the lists would grow from call to call, and the count would no longer be that
    // of a single frame.
    clear_light_lists();
    spell_hd::push_night_lights(&game);
    return world_lights().size();
  }

  std::int64_t now = 1000;
};

// The light lasts keys × step, with the last millisecond included: 5 keys × 40 ms still light at
// 200 and are dark at 201. A clock that reads earlier than the start is treated as elapsed time 0.
TEST_F(SpellHdNightLights, MKeysLightForMSteps) {
  play(3, 3, 3, 3);
  struct Case {
    int keys;
    std::int64_t lit_until;  // ms after the start
  };
  for (const Case c : {Case{1, 40}, Case{2, 80}, Case{5, 200}}) {
    SCOPED_TRACE(c.keys);
    std::vector<float>& values = spell_hd::light_keys().spells[kSpell];
    values.clear();
    for (int i = 0; i < c.keys; ++i) {
      const std::vector<float> k = key(1000.0f);
      values.insert(values.end(), k.begin(), k.end());
    }
    EXPECT_EQ(frame(1000), 1u);
    EXPECT_EQ(frame(500), 1u);  // before the start counts as the start
    EXPECT_EQ(frame(1000 + c.lit_until), 1u);
    EXPECT_EQ(frame(1000 + c.lit_until + 1), 0u);
  }
}

// Along is a share of the way from target to caster, across is a distance in pixels on the normal.
// From 5 × 32 - 10 = 150 the light moves 0.7 × 64 = 44.8, rounded to 45. With no direction even
// the 20 pixels across are ignored.
TEST_F(SpellHdNightLights, AlongAndAcrossPlaceTheLight) {
  game.camera.x = 10;
  game.camera.y = 20;
  keys({key(1000.0f, 0.7f, 20.0f)});
  play(5, 6, 5, 6);  // caster on the target: neither moves it
  ASSERT_EQ(frame(1010), 1u);
  EXPECT_EQ(world_lights()[0].x, 5 * 32 - 10);
  EXPECT_EQ(world_lights()[0].y, 6 * 32 - 20);

  // The first effect would still be lit at this moment and add a second light.
  spell_hd::instances().clear();
  play(7, 6, 5, 6);  // the caster two tiles right of the target
  ASSERT_EQ(frame(1010), 1u);
  EXPECT_EQ(world_lights()[0].x, 150 + 45);   // 0.7 of 64
  EXPECT_EQ(world_lights()[0].y, 172 + 20);   // the normal (0, 1)
}

// The caster stands 2 × 32 = 64 pixels to the right, so halfway means 0.5 × 64 = 32 along and 5
// across. Beyond the key centres the position is held: f = -0.5 at the start stays on key 0, and f
// = 1.5 at 80 ms on key 1.
TEST_F(SpellHdNightLights, HalfwayBetweenTwoKeys) {
  keys({key(1000.0f, 0.0f, 0.0f), key(1000.0f, 1.0f, 10.0f)});
  play(2, 0, 0, 0);
  struct Case {
    std::int64_t at;
    int x, y;
  };
  // f = t / 40 - 0.5: key 0 alone up to 20 ms, halfway at 40, key 1 from 60.
  for (const Case c : {Case{1000, 0, 0}, Case{1020, 0, 0}, Case{1040, 32, 5}, Case{1060, 64, 10},
                       Case{1080, 64, 10}}) {
    SCOPED_TRACE(c.at);
    ASSERT_EQ(frame(c.at), 1u);
    EXPECT_EQ(world_lights()[0].x, c.x);
    EXPECT_EQ(world_lights()[0].y, c.y);
  }
}

// The first frame proves that this set-up does light. Each later step breaks one condition, so a
// zero can be put down to that condition.
TEST_F(SpellHdNightLights, NoneWithoutDarkKeysOrSprites) {
  keys({key(1000.0f)});
  play(0, 0, 1, 1);
  ASSERT_EQ(frame(1010), 1u);

  game.map_key = "town";  // a lit map
  EXPECT_EQ(frame(1010), 0u);
  game.map_key = "deathzone";

  spell_hd::instances().back().pending = true;
  EXPECT_EQ(frame(1010), 0u);
  spell_hd::instances().back().pending = false;

  keys({key(0.0f), key(0.0f)});  // keys that are off
  EXPECT_EQ(frame(1010), 0u);
  keys({});
  EXPECT_EQ(frame(1010), 0u);

  keys({key(1000.0f)});
  // Both ends of the valid range are tried, because the spell number is used to look up the keys.
  spell_hd::instances().back().spell = -1;  // outside the tables
  EXPECT_EQ(frame(1010), 0u);
  spell_hd::instances().back().spell = spell_hd::kSpellCount;
  EXPECT_EQ(frame(1010), 0u);
}

// Two effects of the same spell at the same moment are not merged into one light.
TEST_F(SpellHdNightLights, EveryPlayingEffectGetsItsOwnLight) {
  keys({key(1000.0f)});
  play(0, 0, 1, 1);
  play(0, 0, 2, 2);
  EXPECT_EQ(frame(1010), 2u);
}

// In the 3D view the push places its light and gives the placement back.
TEST_F(SpellHdLights, PushIn3DViewRestoresThePlacement) {
  // Only the view probe is set, which is enough to make the push take its 3D path.
  spell_hd::occlusion_probes probes;
  probes.view_active = [] { return true; };
  spell_hd::set_occlusion_probes(probes);
  qm::shared::render::ViewOptions& o = qm::shared::render::view_projection_state().options;
  const qm::shared::render::ViewOptions saved = o;
  // Values unlike the ones the push would set, so a placement that is not handed back shows up in
  // the comparison.
  o.height_ramp = true;
  o.anchor_x = 99.0f;
  const qm::shared::render::SpriteDrawState before = qm::shared::render::save_sprite_draw_state();
  spell_hd::push_light(&game, 12.0f, 34.0f, 1000, 200, 100, 0, 0);
  EXPECT_EQ(world_lights().size(), 1u);
  EXPECT_TRUE(qm::shared::render::save_sprite_draw_state() == before);
  // The options are a reference into process-wide state, so the test's own changes have to be
  // undone by hand after the comparison.
  o = saved;
}

}  // namespace
