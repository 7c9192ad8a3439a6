// Darkness kinds, the light level, the night level on a fake clock, and the
// carried light.
#include "client/effects/lighting/map_darkness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/carried_light.h"
#include "client/effects/weather/weather_fx.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

class MapDarkness : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    WeatherFx::instance().set_time_of_day(1);
  }
  void TearDown() override {
    qm::shared::set_time_ms_source({});
    WeatherFx::instance().set_time_of_day(1);
    qm::shared::reset_process_statics();
  }
  std::int64_t now = 1000;
};

TEST_F(MapDarkness, KindsMatchWholeNamesWithoutRegardToCase) {
  struct Case {
    const char* name;
    int kind;
  };
  const Case cases[] = {
      {"deathzone", 2}, {"DEATHZONE1", 2}, {"Viderid", 2},  {"vuzariv", 1},
      {"Vuzariv", 1},   {"ZAZUVI", 1},     {"2ndmiddle", 1}, {"default", 1},
      {"ziraz", 1},     {"vuzariv2", 0},   {"deathzone2", 0}, {"zuvi", 0},
      {"", 0},          {"town", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(map_darkness_kind(c.name), c.kind) << c.name;
}

TEST_F(MapDarkness, ActiveDarknessByKind) {
  EXPECT_FALSE(darkness_active(0));
  EXPECT_TRUE(darkness_active(2));
  EXPECT_TRUE(darkness_active(7));
  EXPECT_TRUE(darkness_active(-1));
  // Outdoors: dark at night or while the night level is above 0.
  EXPECT_FALSE(darkness_active(1));
  WeatherFx::instance().set_time_of_day(2);
  EXPECT_TRUE(darkness_active(1));
  WeatherFx::instance().set_time_of_day(1);
  approach_night_level("vuzariv", 1.0f);
  EXPECT_TRUE(darkness_active(1));
}

TEST_F(MapDarkness, CaveDarknessOffOrAFullyLitCarriedLightLiftsDungeonDarkness) {
  set_cave_darkness_off(true);
  EXPECT_TRUE(is_cave_darkness_off());
  EXPECT_FALSE(darkness_active(2));
  set_cave_darkness_off(false);
  EXPECT_TRUE(darkness_active(2));

  set_carried_light(true, 3, now);
  now += 1000;  // still rising
  EXPECT_TRUE(darkness_active(2));
  now += 800;
  EXPECT_FALSE(darkness_active(2));
  set_carried_light(false, 3, now);
  now += 100;
  EXPECT_TRUE(darkness_active(2));
}

TEST_F(MapDarkness, CurrentMapDarkNeedsAGameWithARendererOnADarkMap) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer(record);
  EXPECT_FALSE(is_current_map_dark(nullptr));
  game.map_key = "deathzone";
  game.renderer = nullptr;
  EXPECT_FALSE(is_current_map_dark(&game));
  game.renderer = &renderer;
  EXPECT_TRUE(is_current_map_dark(&game));
  game.map_key = "town";
  EXPECT_FALSE(is_current_map_dark(&game));
  game.map_key = "DeathZone";
  set_cave_darkness_off(true);
  EXPECT_FALSE(is_current_map_dark(&game));
  game.renderer = nullptr;
}

TEST_F(MapDarkness, OnlyLightLevelsOneToThreeAreStored) {
  EXPECT_EQ(light_level(), 0);
  set_light_level(2);
  EXPECT_EQ(light_level(), 2);
  set_light_level(0);
  set_light_level(4);
  set_light_level(0xFFFFFFFFu);
  EXPECT_EQ(light_level(), 2);
  set_light_level(1);
  EXPECT_EQ(light_level(), 1);
}

TEST_F(MapDarkness, SmoothstepOfTheNightLevel) {
  struct Case {
    std::int64_t elapsed;
    float level;
    float factor;
  };
  // From day (0) toward night, 8 s for the whole way.
  const Case cases[] = {{2000, 0.25f, 0.15625f}, {2000, 0.5f, 0.5f}, {4000, 1.0f, 1.0f}};
  approach_night_level("vuzariv", 0.0f);
  EXPECT_FLOAT_EQ(smoothstep(), 0.0f);
  for (const Case& c : cases) {
    now += c.elapsed;
    approach_night_level("vuzariv", 1.0f);
    EXPECT_FLOAT_EQ(night_level(), c.level);
    EXPECT_FLOAT_EQ(smoothstep(), c.factor);
  }
}

TEST_F(MapDarkness, NightLevelMovesHalfWayInFourSecondsAndSnapsOnAMapSwitch) {
  approach_night_level("vuzariv", 1.0f);  // first call: snaps
  EXPECT_FLOAT_EQ(night_level(), 1.0f);
  EXPECT_EQ(tracked_map_hash(), map_name_hash("vuzariv"));
  now += 4000;
  approach_night_level("vuzariv", 0.0f);
  EXPECT_FLOAT_EQ(night_level(), 0.5f);
  now += 16;
  approach_night_level("zazuvi", 1.0f);
  EXPECT_FLOAT_EQ(night_level(), 1.0f);
  EXPECT_EQ(tracked_map_hash(), map_name_hash("zazuvi"));
  // Names are compared byte for byte here: another case is another map.
  now += 16;
  approach_night_level("ZAZUVI", 0.0f);
  EXPECT_FLOAT_EQ(night_level(), 0.0f);
  // The level stops at its target.
  now += 100000;
  approach_night_level("ZAZUVI", 1.0f);
  EXPECT_FLOAT_EQ(night_level(), 1.0f);
}

TEST_F(MapDarkness, MapNameHashIsLowerCaseFnv1a) {
  EXPECT_EQ(map_name_hash(""), 0x811C9DC5u);
  EXPECT_EQ(map_name_hash("a"), 0xE40C292Cu);
  EXPECT_EQ(map_name_hash("A"), 0xE40C292Cu);
  EXPECT_EQ(map_name_hash("foobar"), 0xBF9CF968u);
  EXPECT_EQ(map_name_hash("FooBar"), map_name_hash("foobar"));
}

TEST_F(MapDarkness, ApplyLightLevelForMap) {
  struct Case {
    std::uint32_t level;
    const char* map;
    int phase;
    float night;
  };
  const Case cases[] = {
      {1, "vuzariv", 1, 0.0f},
      {2, "vuzariv", 2, 1.0f},
      {3, "Zazuvi", 2, 1.0f},
      {2, "deathzone", 2, 0.0f},
      {3, "town", 2, 0.0f},
  };
  // Nothing before the server sent a level.
  WeatherFx::instance().set_time_of_day(2);
  apply_light_level_for_map("vuzariv");
  EXPECT_EQ(WeatherFx::instance().day_phase(), 2);
  EXPECT_EQ(tracked_map_hash(), 0u);
  for (const Case& c : cases) {
    set_light_level(c.level);
    apply_light_level_for_map(c.map);
    EXPECT_EQ(WeatherFx::instance().day_phase(), c.phase) << c.map;
    EXPECT_FLOAT_EQ(night_level(), c.night) << c.map;
    EXPECT_EQ(tracked_map_hash(), map_name_hash(c.map));
  }
  // The stamp was set: the same map then fades instead of snapping.
  set_light_level(2);
  apply_light_level_for_map("vuzariv");
  now += 2000;
  approach_night_level("vuzariv", 0.0f);
  EXPECT_FLOAT_EQ(night_level(), 0.75f);
}

// ---- carried light

TEST_F(MapDarkness, CarriedLightRisesAndFallsSmoothly) {
  EXPECT_FLOAT_EQ(carried_light_factor(now), 0.0f);
  EXPECT_FALSE(carried_light_on(now));
  EXPECT_TRUE(carried_light_incomplete(now));
  set_carried_light(true, 2, 1000);
  EXPECT_FLOAT_EQ(carried_light_factor(1000), 0.0f);
  EXPECT_FLOAT_EQ(carried_light_factor(1900), 0.5f);
  EXPECT_TRUE(carried_light_on(1900));
  EXPECT_FLOAT_EQ(carried_light_factor(2800), 1.0f);
  EXPECT_TRUE(carried_light_incomplete(2799));
  EXPECT_FALSE(carried_light_incomplete(2800));
  // A repeated notice keeps the time it was lit.
  set_carried_light(true, 2, 2000);
  EXPECT_FALSE(carried_light_incomplete(2800));
  set_carried_light(false, 2, 5000);
  EXPECT_FLOAT_EQ(carried_light_factor(5000), 1.0f);
  EXPECT_FLOAT_EQ(carried_light_factor(5800), 0.5f);
  EXPECT_FLOAT_EQ(carried_light_factor(6600), 0.0f);
  EXPECT_TRUE(carried_light_incomplete(5100));
  EXPECT_FLOAT_EQ(explored_fade(), 0.0f);
}

TEST_F(MapDarkness, CarriedLightFlareOnlyWhileItIsBeingLit) {
  EXPECT_EQ(carried_light_flare(40, 30, 800, 600, 400.0f, 300.0f, now), nullptr);
  set_carried_light(true, 1, 1000);
  const std::uint8_t* flare = carried_light_flare(40, 30, 800, 600, 400.0f, 300.0f, 1900);
  ASSERT_NE(flare, nullptr);
  EXPECT_GT(flare[(15 * 40 + 20) * 4], 0);   // at the centre
  EXPECT_EQ(flare[(0 * 40 + 0) * 4], 0);     // far corner stays black
  EXPECT_EQ(flare[(0 * 40 + 0) * 4 + 3], 255);
  EXPECT_EQ(carried_light_flare(40, 30, 800, 600, 400.0f, 300.0f, 2800), nullptr);
  EXPECT_EQ(carried_light_flare(0, 30, 800, 600, 400.0f, 300.0f, 1900), nullptr);
  EXPECT_EQ(carried_light_flare(40, 30, 800, -1, 400.0f, 300.0f, 1900), nullptr);
  EXPECT_EQ(carried_light_flare(1 << 30, 1 << 30, 800, 600, 400.0f, 300.0f, 1900), nullptr);
}

TEST_F(MapDarkness, CutCarriedLightWhitensFromTheCentre) {
  const auto dark = [] {
    std::vector<std::uint8_t> b(40 * 30 * 4, 0);
    for (std::size_t i = 3; i < b.size(); i += 4) b[i] = 200;
    return b;
  };
  auto unlit = dark();
  cut_carried_light(unlit.data(), 40, 30, 800, 600, 400.0f, 300.0f, now);
  EXPECT_EQ(unlit, dark());

  set_carried_light(true, 1, 0);
  auto full = dark();
  cut_carried_light(full.data(), 40, 30, 800, 600, 400.0f, 300.0f, 5000);
  for (std::uint8_t byte : full) ASSERT_EQ(byte, 255);

  auto half = dark();
  cut_carried_light(half.data(), 40, 30, 800, 600, 400.0f, 300.0f, 900);
  EXPECT_EQ(half[(15 * 40 + 20) * 4], 255);
  EXPECT_EQ(half[(15 * 40 + 20) * 4 + 3], 255);
  EXPECT_EQ(half[0], 0);  // the corner is beyond the light
  EXPECT_EQ(half[3], 200);

  cut_carried_light(nullptr, 40, 30, 800, 600, 400.0f, 300.0f, 5000);
  auto untouched = dark();
  cut_carried_light(untouched.data(), 0, 30, 800, 600, 400.0f, 300.0f, 5000);
  EXPECT_EQ(untouched, dark());
}

}  // namespace
