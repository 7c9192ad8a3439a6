// Map keys shown as display names with their indices, and the music each map
// plays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/core/map_names.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "tests/client/game_fixture.h"

namespace {

// One expected lookup result. An index of -1 does not mean the key is unknown: "cityhall_1" has a
// display name but no index, while "huntzone" is missing from the table and comes back as its own
// name. Index 0 is a real map, so callers must test for a negative value and not for zero.
struct NameCase {
  const char* key;
  const char* name;
  int index;
};

// The whole built-in table.
const NameCase kBuiltinNames[] = {
    {"2ndmiddle", "Middleland", 4},
    {"huntzone3", "Death Valley", 0},
    {"huntzone1", "Rocky Highland", 1},
    {"elvuni", "Eldiniel Garden", 2},
    {"zazuvi", "Zazuvi City", 3},
    {"elvfarm", "Zazuvi Farm", 5},
    {"arefarm", "Vuzariv Farm", 6},
    {"default", "Beginner Zone", 7},
    {"huntzone4", "Silent Wood", 8},
    {"huntzone2", "Eternal Field", 9},
    {"areuni", "Aresien Garden", 10},
    {"vuzariv", "Vuzariv City", 11},
    {"dglv2", "Dungeon L2", 12},
    {"dglv3", "Dungeon L3", 13},
    {"dglv4", "Dungeon L4", 14},
    {"zazuvid1", "Zazuvi Dungeon", 15},
    {"vuzarivd1", "Vuzariv Dungeon", 16},
    {"ziraz", "Bleeding Island", 17},
    {"toh1", "Tower of Hell 1", 18},
    {"toh2", "Tower of Hell 2", 19},
    {"toh3", "Tower of Hell 3", 20},
    {"middled1x", "Middleland Mine", 21},
    {"middled1n", "Middleland Dungeon", 22},
    {"icebound", "Ice Map", 24},
    {"druncncity", "Druncnian City", 25},
    {"inferniaA", "Infernia A", 26},
    {"inferniaB", "Infernia B", 27},
    {"maze", "Maze", 28},
    {"zuviruvo", "Zuviruvo", 29},
    {"viderid", "Viderid", 30},
    {"deathzone", "Deathzone", 31},
    {"deathzone1", "Deathzone1", 32},
    {"BtField", "Battle Field", 35},
    {"GodH", "God's Derozuraz", 36},
    {"HRampart", "Derozuraz Rampart", 37},
    {"cityhall_1", "Officer Castle", -1},
    {"cityhall_2", "Zazuvi Cityhall", -1},
    {"gldhall_1", "Vuzariv Guildhall", -1},
    {"gldhall_2", "Zazuvi Guildhall", -1},
    {"bsmith_1", "Vuzariv Blacksmith", -1},
    {"bsmith_1f", "Vuzariv Blacksmith", -1},
    {"bsmith_2", "Zazuvi Blacksmith", -1},
    {"bsmith_2f", "Zazuvi Blacksmith", -1},
    {"gshop_1", "Vuzariv Shop", -1},
    {"gshop_1f", "Vuzariv Shop", -1},
    {"gshop_2", "Zazuvi Shop", -1},
    {"gshop_2f", "Zazuvi Shop", -1},
    {"wrhus_1", "Vuzariv Warehouse", -1},
    {"wrhus_1f", "Vuzariv Warehouse", -1},
    {"arewrhus", "Vuzariv Warehouse", -1},
    {"wrhus_2", "Zazuvi Warehouse", -1},
    {"wrhus_2f", "Zazuvi Warehouse", -1},
    {"elvwrhus", "Zazuvi Warehouse", -1},
    {"wzdtwr_1", "Magic Tower", -1},
    {"wzdtwr_2", "Magic Tower", -1},
    {"cath_1", "Aresien Church", -1},
    {"cath_2", "Eldiniel Church", -1},
    {"resurr1", "Revival Zone", -1},
    {"resurr2", "Revival Zone", -1},
    {"arebrk11", "Vuzariv Barrack 1", -1},
    {"arebrk12", "Vuzariv Barrack 1", -1},
    {"arebrk21", "Vuzariv Barrack 2", -1},
    {"arebrk22", "Vuzariv Barrack 2", -1},
    {"elvbrk11", "Zazuvi Barrack 1", -1},
    {"elvbrk12", "Zazuvi Barrack 1", -1},
    {"elvbrk21", "Zazuvi Barrack 2", -1},
    {"elvbrk22", "Zazuvi Barrack 2", -1},
    {"fightzone1", "Arena 1", -1},
    {"fightzone2", "Arena 2", -1},
    {"fightzone3", "Arena 3", -1},
    {"fightzone4", "Arena 4", -1},
    {"fightzone5", "Arena 5", -1},
    {"fightzone6", "Arena 6", -1},
    {"fightzone7", "Arena 7", -1},
    {"fightzone8", "Arena 8", -1},
    {"fightzone9", "Arena 9", -1},
    {"arejail", "Vuzariv Jail", -1},
    {"elvjail", "Zazuvi Jail", -1},
    {"CmdHall_1", "Command Hall", -1},
    {"CmdHall_2", "Command Hall", -1},
    {"middleland", "Middleland", 33},
    {"wofmap", "War of Factions", 38},
    {"hodmap", "Relic Rush", 39},
    {"survival", "Survival", 40},
    {"serpent1", "Serpent Temple 1F", 41},
    {"serpent2", "Serpent Temple 2F", 42},
    {"wdragon1", "White Dragon Cave 1F", 43},
    {"wdragon2", "White Dragon Cave 2F", 44},
    {"wdragonb", "Dragon's Lair", 45},
    // Keys the table does not know are their own names, without an index.
    {"fightzone0", "fightzone0", -1},
    {"fightzone10", "fightzone10", -1},
    {"Vuzariv", "Vuzariv", -1},
    {"vuzariv ", "vuzariv ", -1},
    {"huntzone", "huntzone", -1},
    {"", "", -1},
    {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrst", -1},
    {"exactlytwentychars20", "exactlytwentychars20", -1},
};

// A buffer one byte longer than a name may fill, so an overrun shows.
struct NameBuffer {
  // Filling with 'X' first means that an empty result must have been written by the lookup and was
  // not there already. It also leaves a visible mark in the final byte.
  NameBuffer() { std::memset(bytes, 'X', sizeof bytes); }
  char bytes[kMapDisplayNameMax + 2];
  // A name may use kMapDisplayNameMax characters with its terminator right after them, so the byte
  // at kMapDisplayNameMax + 1 must keep its 'X' even when a long name is cut.
  bool untouched_past_end() const { return bytes[kMapDisplayNameMax + 1] == 'X'; }
};

class MapNames : public ::testing::Test {
 protected:
  // Runs the lookup of the game object, which takes overrides and the event into account, unlike
  // the free function. The result is read up to its first zero byte, so the lookup has to
  // terminate the buffer. The key is printed on failure and must not be null here.
  std::string display(const char* key, int* index) {
    NameBuffer out;
    *index = game.get_map_display_name(key, out.bytes);
    EXPECT_TRUE(out.untouched_past_end()) << key;
    return out.bytes;
  }

  // Declared before the game, so it is constructed first and destroyed last, and the game lives
  // entirely within it.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// Sends every row through both lookups. No override or event is set in this test, so the game's
// answer has to equal the built-in one. The rows past the table cover exact matching: a capital
// letter or a trailing space makes a key unknown, and an unknown key longer than 20 characters is
// cut to its first 20.
TEST_F(MapNames, BuiltinTableRows) {
  for (const NameCase& c : kBuiltinNames) {
    NameBuffer out;
    EXPECT_EQ(get_builtin_map_display_name(c.key, out.bytes), c.index) << c.key;
    EXPECT_STREQ(out.bytes, c.name) << c.key;
    EXPECT_TRUE(out.untouched_past_end()) << c.key;

    int index = 0;
    EXPECT_EQ(display(c.key, &index), c.name) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
}

// The two arguments fail independently. A null key gives -1 and an empty string in the buffer,
// while a null buffer only drops the text: "vuzariv" still returns 11, so a caller may ask for the
// index alone.
TEST_F(MapNames, NullKeyOrBufferIsHarmless) {
  NameBuffer out;
  EXPECT_EQ(get_builtin_map_display_name(nullptr, out.bytes), -1);
  EXPECT_STREQ(out.bytes, "");
  EXPECT_EQ(get_builtin_map_display_name("vuzariv", nullptr), 11);
  EXPECT_EQ(game.get_map_display_name(nullptr, out.bytes), -1);
  EXPECT_EQ(game.get_map_display_name("vuzariv", nullptr), 11);
}

// The index comes from the built-in table whatever the override says. An empty override counts as
// none, so "huntzone1" stays "Rocky Highland". An override also names a key the table lacks, as
// with "newmap", which keeps -1. Long overrides are cut like other names, and override keys are
// case-sensitive, so "Vuzariv" does not pick up "Home Town".
TEST_F(MapNames, OverridesReplaceTheNameButKeepTheIndex) {
  game.map_name_overrides["vuzariv"] = "Home Town";
  game.map_name_overrides["huntzone1"] = "";
  game.map_name_overrides["newmap"] = "Fresh Fields";
  game.map_name_overrides["toh1"] = "A name far longer than twenty characters";
  game.map_name_overrides["arejail"] = "Cells";
  struct Case {
    const char* key;
    const char* name;
    int index;
  };
  const Case cases[] = {
      {"vuzariv", "Home Town", 11},
      {"huntzone1", "Rocky Highland", 1},
      {"newmap", "Fresh Fields", -1},
      {"toh1", "A name far longer th", 18},
      {"arejail", "Cells", -1},
      {"Vuzariv", "Vuzariv", -1},
      {"zazuvi", "Zazuvi City", 3},
  };
  for (const Case& c : cases) {
    int index = 0;
    EXPECT_EQ(display(c.key, &index), c.name) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
}

// The event name wins over an override, and only for the exact key "fightzone7": "fightzone6" and
// "fightzone70" keep their usual result. Once the event is off, the override shows again.
TEST_F(MapNames, LastBloodRenamesArenaSevenOverAnOverride) {
  struct Case {
    const char* key;
    bool event;
    bool override_name;
    const char* name;
  };
  const Case cases[] = {
      {"fightzone7", false, false, "Arena 7"},
      {"fightzone7", true, false, "Last Blood"},
      {"fightzone7", true, true, "Last Blood"},
      {"fightzone7", false, true, "Pit of Seven"},
      {"fightzone6", true, false, "Arena 6"},
      {"fightzone70", true, false, "fightzone70"},
  };
  // All rows share one game object, so the event flag and the overrides are set afresh on each
  // pass and no row inherits them from the one before.
  for (const Case& c : cases) {
    game.last_blood_event = c.event ? 1 : 0;
    game.map_name_overrides.clear();
    if (c.override_name) game.map_name_overrides["fightzone7"] = "Pit of Seven";
    int index = 0;
    EXPECT_EQ(display(c.key, &index), c.name) << c.key << " event " << c.event;
    EXPECT_EQ(index, -1);
  }
}

// Adds music checks on top of the name fixture's game object. The weather and audio objects are
// reached through instance() and outlive each test, so they are put into a known state on both
// sides of a test.
class MapMusic : public MapNames {
 protected:
  // Ambience also starts as "before". A row that expects "" therefore proves that start_map_music
  // switched the ambience off, and did not merely leave it silent. The table test calls this again
  // for each row.
  void SetUp() override {
    WeatherFx::instance().reset();
    // A track no map plays, so every case shows what it asked for.
    AudioManager::instance().play_music_track("before");
    AudioManager::instance().set_ambience("before");
  }
  void TearDown() override {
    WeatherFx::instance().reset();
    AudioManager::instance().set_ambience(nullptr);
  }
  // Makes the game screen current, which is where snow_ground is kept. It is not part of SetUp
  // because one test needs the game without that screen.
  void enter_game() {
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  }
};

// The rows fix an order of choice. Carols come first, needing snow_ground 1 together with weather
// 4 to 6. Then come the exact map keys "deathzone", "deathzone1" and "2ndmiddle", then the region
// prefix, and "maintm" when nothing fits. Lava ambience follows the map key alone, so it plays
// under the carols too. Index 41 to 45 ranks below "vuzariv" but above "viderid": index 43 in
// "vuzariv" plays "vuzariv", while index 42 in "viderid" plays "dungeon".
TEST_F(MapMusic, TrackAndAmbienceByMapRegionSnowAndWeather) {
  struct Case {
    const char* map_key;
    const char* location_key;
    int map_index;
    int snow_ground;
    int weather;
    const char* track;
    const char* ambience;  // "" off
  };
  const Case cases[] = {
      // Snow on the ground with snowfall: carols everywhere.
      {"vuzariv", "vuzariv", 11, 1, 4, "carol", ""},
      {"2ndmiddle", "middleland", 4, 1, 5, "carol", ""},
      {"deathzone", "deathzone", 31, 1, 6, "carol", "lavasound"},
      {"deathzone1", "deathzone", 32, 1, 4, "carol", "lavasound"},
      // Snow without snowfall, snowfall without snow, or rain: the map's own.
      {"vuzariv", "vuzariv", 11, 1, 3, "vuzariv", ""},
      {"vuzariv", "vuzariv", 11, 1, 7, "vuzariv", ""},
      {"vuzariv", "vuzariv", 11, 0, 5, "vuzariv", ""},
      {"vuzariv", "vuzariv", 11, 2, 5, "vuzariv", ""},
      {"deathzone", "deathzone", 31, 0, 0, "deathzone", "lavasound"},
      {"deathzone1", "vuzariv", 32, 0, 0, "deathzone", "lavasound"},
      {"deathzone2", "deathzone", -1, 0, 0, "maintm", ""},
      {"2ndmiddle", "vuzariv", 4, 0, 0, "2ndmiddle", ""},
      {"2ndmiddle2", "ares", -1, 0, 0, "maintm", ""},
      // The region key by prefix, first match.
      {"gshop_1", "vuzariv", -1, 0, 0, "vuzariv", ""},
      {"gshop_1", "vuzarivX", -1, 0, 0, "vuzariv", ""},
      {"areuni", "ares", 10, 0, 0, "maintm", ""},
      {"zazuvi", "zazuvi", 3, 0, 0, "zazuvi", ""},
      {"gshop_2", "zazuvi2", -1, 0, 0, "zazuvi", ""},
      {"dglv2", "dglv2", 12, 0, 0, "dungeon", ""},
      {"middled1x", "middled1x", 21, 0, 0, "dungeon", ""},
      {"middleland", "middleland", 33, 0, 0, "middleland", ""},
      {"druncncity", "druncncity", 25, 0, 0, "druncncity", ""},
      {"inferniaA", "inferniaA", 26, 0, 0, "middleland", ""},
      {"inferniaB", "inferniaB", 27, 0, 0, "middleland", ""},
      {"inferniaC", "inferniaC", -1, 0, 0, "maintm", ""},
      {"maze", "maze", 28, 0, 0, "dungeon", ""},
      {"viderid", "viderid", 30, 0, 0, "viderid", ""},
      {"Vuzariv", "Vuzariv", -1, 0, 0, "maintm", ""},
      {"huntzone1", "", 1, 0, 0, "maintm", ""},
      // Indices 41 to 45 are dungeons unless an earlier region matched.
      {"serpent1", "serpent", 41, 0, 0, "dungeon", ""},
      {"wdragonb", "wdragon", 45, 0, 0, "dungeon", ""},
      {"survival", "survival", 40, 0, 0, "maintm", ""},
      {"x", "elsewhere", 46, 0, 0, "maintm", ""},
      {"x", "viderid", 42, 0, 0, "dungeon", ""},
      {"x", "vuzariv", 43, 0, 0, "vuzariv", ""},
  };
  enter_game();
  Screen_OnGame* screen = get_game_screen();
  // The loop writes through this pointer, so the test must stop here if there is no screen.
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    // Puts the track back to "before" for each row. Four neighbouring rows expect "vuzariv", and
    // without this the later ones would pass even if start_map_music did nothing.
    SetUp();
    game.map_key = c.map_key;
    game.location_key = c.location_key;
    // The game keeps the index in a signed byte, which holds the table's range of -1 to 46.
    game.map_index = static_cast<std::int8_t>(c.map_index);
    screen->snow_ground = static_cast<std::uint8_t>(c.snow_ground);
    // Weather 0 is passed as switched off. This has to follow the reset in SetUp and come before
    // start_map_music, which picks the track from the state it finds when called.
    WeatherFx::instance().set_weather(c.weather != 0, c.weather);
    game.start_map_music();
    EXPECT_EQ(AudioManager::instance().music_track(), c.track) << c.map_key << " / " << c.location_key;
    EXPECT_EQ(AudioManager::instance().ambience(), c.ambience) << c.map_key << " / " << c.location_key;
  }
}

// Weather 5 would give carols if there were snow on the ground. With no game screen to ask, the
// ground counts as bare, so the map's own track plays and the missing screen does no harm. The
// first check makes sure that no screen is left over from another test.
TEST_F(MapMusic, WithoutTheGameScreenThereIsNoSnowOnTheGround) {
  ASSERT_EQ(get_game_screen(), nullptr);
  game.map_key = "vuzariv";
  game.location_key = "vuzariv";
  WeatherFx::instance().set_weather(true, 5);
  game.start_map_music();
  EXPECT_EQ(AudioManager::instance().music_track(), "vuzariv");
  EXPECT_EQ(AudioManager::instance().ambience(), "");
}

}  // namespace
