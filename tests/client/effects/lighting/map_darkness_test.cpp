// Darkness kinds, the light level, the night level on a fake clock, and the
// fire torch lifting a dark map's darkness.
#include "client/effects/lighting/map_darkness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/world_fx/fire_torch.h"
#include "tests/client/game_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"

namespace {

// Runs each test on a clock it sets by hand and on freshly reset process statics, because the
// light level, night level and tracked map hash outlive a single call. A test moves `now`, calls
// the darkness functions and reads the levels back. Day phase 1 is set before and after, so a test
// that turns it to 2 leaves nothing behind.
class MapDarkness : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    WeatherFx::instance().set_time_of_day(1);
  }
  void TearDown() override {
    // The clock lambda captures this fixture, so it has to go before the fixture does.
    qm::shared::set_time_ms_source({});
    WeatherFx::instance().set_time_of_day(1);
    qm::shared::reset_process_statics();
  }
  std::int64_t now = 1000;
};

// The server's torch notice for slot 3 with ten minutes left.
void torch_notice(CGame& game, bool lit) {
  // The 600 at offset 6 is the ten minutes in seconds, 10 holds the slot and 12 the lit flag.
  qm::test::MessageBuilder m(0x0FA314D0, kTorchNoticeCode);
  m.u32(6, 600).i16(10, 3).u8(12, lit ? 1 : 0).length(kTorchNoticeSize);
  fire_torch_on_notice(game, m.data(), m.size());
}

TEST_F(MapDarkness, KindsMatchWholeNamesWithoutRegardToCase) {
  struct Case {
    const char* name;
    int kind;
  };
  // The near misses matter as much as the hits: deathzone1 is kind 2 while deathzone2 is 0, and
  // vuzariv2 is 0 although it starts with a kind 1 name.
  const Case cases[] = {
      {"deathzone", 2}, {"DEATHZONE1", 2}, {"Viderid", 2},  {"vuzariv", 1},
      {"Vuzariv", 1},   {"ZAZUVI", 1},     {"2ndmiddle", 1}, {"default", 1},
      {"ziraz", 1},     {"vuzariv2", 0},   {"deathzone2", 0}, {"zuvi", 0},
      {"", 0},          {"town", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(map_darkness_kind(c.name), c.kind) << c.name;
}

TEST_F(MapDarkness, ActiveDarknessByKind) {
  // By day, kind 0 is clear and kind 1 depends on the night, while other numbers, even 7 and -1,
  // count as dark.
  EXPECT_FALSE(darkness_active(0));
  EXPECT_TRUE(darkness_active(2));
  EXPECT_TRUE(darkness_active(7));
  EXPECT_TRUE(darkness_active(-1));
  // Outdoors: dark at night or while the night level is above 0.
  EXPECT_FALSE(darkness_active(1));
  WeatherFx::instance().set_time_of_day(2);
  EXPECT_TRUE(darkness_active(1));
  WeatherFx::instance().set_time_of_day(1);
  // The first call for a map snaps, so the night level is 1 at once although the day phase is back
  // at 1.
  approach_night_level("vuzariv", 1.0f);
  EXPECT_TRUE(darkness_active(1));
}

TEST_F(MapDarkness, CaveDarknessOffOrAFullyLitTorchLiftsDungeonDarkness) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  set_cave_darkness_off(true);
  EXPECT_TRUE(is_cave_darkness_off());
  EXPECT_FALSE(darkness_active(2));
  set_cave_darkness_off(false);
  EXPECT_TRUE(darkness_active(2));

  // The torch needs more than a second to rise: dark at 1000 ms, lifted at 1800 ms. Once put out
  // it is below full after 100 ms, and the darkness is back.
  torch_notice(game, true);
  now += 1000;  // still rising
  EXPECT_TRUE(darkness_active(2));
  now += 800;
  EXPECT_FALSE(darkness_active(2));
  torch_notice(game, false);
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
  // The renderer is declared after the game and so dies first; the game must not keep its address.
  game.renderer = nullptr;
}

TEST_F(MapDarkness, OnlyLightLevelsOneToThreeAreStored) {
  EXPECT_EQ(light_level(), 0);
  set_light_level(2);
  EXPECT_EQ(light_level(), 2);
  set_light_level(0);
  // Values out of range are ignored, not clamped: 0, 4 and the largest number all leave the 2 in
  // place.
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
  // This first call snaps to 0 and gives the fades below their starting point.
  approach_night_level("vuzariv", 0.0f);
  EXPECT_FLOAT_EQ(smoothstep(), 0.0f);
  // The elapsed times add up. After 2000 of 8000 ms the level is 0.25, and 3 x 0.0625 - 2 x
  // 0.015625 gives the factor 0.15625.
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
  // A fade would move by just 0.002 in 16 ms, so reaching 1 shows the snap.
  now += 16;
  approach_night_level("zazuvi", 1.0f);
  EXPECT_FLOAT_EQ(night_level(), 1.0f);
  EXPECT_EQ(tracked_map_hash(), map_name_hash("zazuvi"));
  // Names are compared byte for byte here: another case is another map.
  now += 16;
  // Both spellings share one hash, so comparing hashes would miss this switch and the level would
  // stay near 1.
  approach_night_level("ZAZUVI", 0.0f);
  EXPECT_FLOAT_EQ(night_level(), 0.0f);
  // The level stops at its target.
  now += 100000;
  approach_night_level("ZAZUVI", 1.0f);
  EXPECT_FLOAT_EQ(night_level(), 1.0f);
}

TEST_F(MapDarkness, MapNameHashIsLowerCaseFnv1a) {
  // The empty name gives the FNV-1a start value, which keeps it apart from the 0 of a hash not yet
  // set.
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
  // Levels 2 and 3 set day phase 2 on whichever map is named, but the night level rises to 1 just
  // on the kind 1 maps; deathzone and town stay at 0.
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
  // The level goes straight to 1 here, and 2000 of 8000 ms toward day take off 0.25.
  apply_light_level_for_map("vuzariv");
  now += 2000;
  approach_night_level("vuzariv", 0.0f);
  EXPECT_FLOAT_EQ(night_level(), 0.75f);
}

}  // namespace
