// Map display names and the music of the current map.
#include "client/core/map_names.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "client/core/game.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// One row pairs the key a map is looked up by with the name to show and the index to return. The
// index is a signed byte, so it can't go above 127, and -1 marks a row without one.
struct MapName {
  const char* key;
  const char* name;
  std::int8_t index;
};

// Searched in this order; keys compare exactly, case included.
constexpr MapName kBuiltinMapNames[] = {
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
    // Buildings have no index.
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
    // Maps added after the buildings.
    {"middleland", "Middleland", 33},
    {"wofmap", "War of Factions", 38},
    {"hodmap", "Relic Rush", 39},
    {"survival", "Survival", 40},
    {"serpent1", "Serpent Temple 1F", 41},
    {"serpent2", "Serpent Temple 2F", 42},
    {"wdragon1", "White Dragon Cave 1F", 43},
    {"wdragon2", "White Dragon Cave 2F", 44},
    {"wdragonb", "Dragon's Lair", 45},
};

// The one key whose name depends on an event: the table calls it "Arena 7", and
// CGame::get_map_display_name puts this name over it while last_blood_event is nonzero.
constexpr const char* kLastBloodKey = "fightzone7";
constexpr const char* kLastBloodName = "Last Blood";

// Cuts the name to kMapDisplayNameMax characters and then terminates it, so `out` must hold 21
// bytes. "White Dragon Cave 1F" is exactly 20 characters long: it is copied whole and the
// terminator lands in out[20]. The length is taken from the view because a view need not end in a
// zero byte.
void copy_display_name(std::string_view name, char* out) {
  const std::size_t length = std::min<std::size_t>(name.size(), kMapDisplayNameMax);
  std::memcpy(out, name.data(), length);
  out[length] = '\0';
}

// substr clamps to the end of the text, so a text shorter than the prefix yields a shorter view
// that compares unequal instead of reading past the end.
bool starts_with(const std::string& text, std::string_view prefix) {
  return std::string_view(text).substr(0, prefix.size()) == prefix;
}

// The region the player entered picks the tune.
const char* track_for_location(const std::string& location, std::int8_t map_index) {
  // The tests run top to bottom and match prefixes, so longer keys are caught as well: a location
  // of "zazuvid1" returns "zazuvi" here and never reaches the dungeon tests.
  if (starts_with(location, "vuzariv")) return "vuzariv";
  if (starts_with(location, "zazuvi")) return "zazuvi";
  if (starts_with(location, "dglv")) return "dungeon";
  if (starts_with(location, "middled1")) return "dungeon";
  if (starts_with(location, "middleland")) return "middleland";
  if (starts_with(location, "druncncity")) return "druncncity";
  if (starts_with(location, "inferniaA")) return "middleland";
  if (starts_with(location, "inferniaB")) return "middleland";
  // Indexes 41 to 45 are the Serpent Temple, White Dragon Cave and Dragon's Lair rows of the
  // table. They are recognised by index, so their tune doesn't depend on the location's spelling
  // unless an earlier prefix has matched.
  if (starts_with(location, "maze") || (map_index >= 41 && map_index <= 45)) return "dungeon";
  if (starts_with(location, "viderid")) return "viderid";
  return "maintm";
}

}  // namespace

// Buildings and unknown keys both return -1, so the result alone doesn't tell a caller whether the
// key was found.
std::int8_t get_builtin_map_display_name(const char* key, char* out) {
  // A string_view must not be built from a null pointer, so a null key is swapped for a literal
  // first.
  const std::string_view wanted = key != nullptr ? key : "";
  std::string_view name = wanted;
  std::int8_t index = -1;
  for (const MapName& row : kBuiltinMapNames) {
    // Compares the characters, not the pointers. The first matching row ends the search, so a
    // second row with the same key would never be used.
    if (wanted == row.key) {
      name = row.name;
      index = row.index;
      break;
    }
  }
  // A caller that wants only the index may pass null for `out`.
  if (out != nullptr) copy_display_name(name, out);
  return index;
}

// Writes the name in layers, each copy replacing the one before: the built-in name, then an
// override, then the event name. The index comes from the built-in table whatever name ends up in
// `out`.
std::int8_t CGame::get_map_display_name(const char* key, char* out) const {
  const std::int8_t index = get_builtin_map_display_name(key, out);
  // The steps below change only the text, and both the lookup and strcmp need a real key, so there
  // is nothing left to do when either pointer is null.
  if (key == nullptr || out == nullptr) return index;
  const auto it = map_name_overrides.find(key);
  // An override that is present but empty leaves the built-in name in place.
  if (it != map_name_overrides.end() && !it->second.empty()) copy_display_name(it->second, out);
  // Runs last so that the event name also wins over an override for the same key.
  if (last_blood_event != 0 && std::strcmp(key, kLastBloodKey) == 0) copy_display_name(kLastBloodName, out);
  return index;
}

// Snow outranks the map when the tune is chosen, and "2ndmiddle" is tested before the location.
// The deathzone maps then replace the tune unless it is snowing.
void CGame::start_map_music() {
  const Screen_OnGame* screen = get_game_screen();
  // Without a game screen the ground counts as bare, so the snow tune can't be chosen.
  const int snow_ground = screen != nullptr ? screen->snow_ground : 0;
  const int weather = WeatherFx::instance().kind();
  // Both conditions are needed: ground value 1 with weather kind 5 is snowy, while kind 3 or 7, or
  // bare ground with kind 5, is not.
  const bool snowy = snow_ground == 1 && weather >= 4 && weather <= 6;

  std::string track;
  if (snowy) track = "carol";
  else if (map_key == "2ndmiddle") track = "2ndmiddle";
  else track = track_for_location(location_key, map_index);

  AudioManager& audio = AudioManager::instance();
  // Both branches set the ambience, so a sound chosen for one map doesn't carry over when this
  // runs for the next.
  if (map_key == "deathzone" || map_key == "deathzone1") {
    audio.set_ambience("lavasound");
    // Keeps "carol" playing on a snowy deathzone map; the lava ambience is set either way.
    if (!snowy) track = "deathzone";
  } else {
    audio.set_ambience(nullptr);
  }
  audio.play_music_track(track);
}
