// Spell lights as they join the world light list: level, colour, radius, and
// the dark-map rule of the pusher the effect manager shares.
#include <gtest/gtest.h>

#include <memory>

#include "client/base/static_reset.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/sprite_fx/spell_hd_lights.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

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
    game.renderer = nullptr;
    clear_light_lists();
    qm::shared::reset_process_statics();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::RecordingRenderer renderer;
};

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
    EXPECT_EQ(halo_lights().size(), 1u);
  }
}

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

}  // namespace
