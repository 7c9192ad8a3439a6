/*
 * Follows background creatures from the JSON spawn table through placement, wandering and frame
 * choice to the draw calls. Most tests hand a SpawnTable, an ActorScene and an ActorTestMap
 * straight to the functions, so they need no game files or window. The clock is a number of
 * milliseconds passed in, which lets a minute of wandering run at once. The file loader and the
 * installed host keep state between calls, so their tests reset it before and after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/ui/frontend/background_actors.h"
#include "client/ui/frontend/background_actors_draw.h"
#include "client/ui/frontend/map_spawns.h"
#include "client/world/map/map_data.h"
#include "tests/client/ui/frontend/background_actor_host.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::ActorTestMap;

// ---------------------------------------------------------------- spawn file

struct SpawnCase {
  const char* name;
  const char* json;
  // Expected return value. It also decides which of the later fields are checked: the error text
  // on failure, the two counts on success.
  bool ok;
  const char* error_part;  // a piece of the error text when not ok
  std::size_t spawns;      // of map "m"
  std::size_t npcs;
};

// Separates entries that are quietly dropped from those that fail the whole parse. An ignored
// type, a count below 1 or an empty point list drops one entry, while a missing or wrongly typed
// field is an error. Numbers are lenient: true counts as 1, and a fifth rect value is ignored.
TEST(MapSpawnsParse, TableOfFiles) {
  const SpawnCase cases[] = {
      {"one spawn", R"({"maps":{"m":{"spawns":[{"type":10,"n":3,"rect":[1,2,3,4]}]}}})", true, "",
       1, 0},
      {"type 5 ignored", R"({"maps":{"m":{"spawns":[{"type":5,"n":3,"rect":[1,2,3,4]}]}}})", true,
       "", 0, 0},
      {"type 152 ignored", R"({"maps":{"m":{"spawns":[{"type":152,"n":3,"rect":[1,2,3,4]}]}}})",
       true, "", 0, 0},
      {"type 151 kept", R"({"maps":{"m":{"spawns":[{"type":151,"n":1,"rect":[1,2,3,4]}]}}})", true,
       "", 1, 0},
      {"n 0 ignored", R"({"maps":{"m":{"spawns":[{"type":10,"n":0,"rect":[1,2,3,4]}]}}})", true,
       "", 0, 0},
      {"negative n ignored", R"({"maps":{"m":{"spawns":[{"type":10,"n":-2,"rect":[1,2,3,4]}]}}})",
       true, "", 0, 0},
      {"empty pts ignored",
       R"({"maps":{"m":{"npcs":[{"type":20,"cfg":1,"move":0,"dir":3,"pts":[]}]}}})", true, "", 0,
       0},
      {"npc kept", R"({"maps":{"m":{"npcs":[{"type":20,"cfg":1,"move":0,"dir":3,"pts":[[4,5]]}]}}})",
       true, "", 0, 1},
      {"floats and booleans as numbers",
       R"({"maps":{"m":{"spawns":[{"type":10.9,"n":true,"rect":[1.7,2,3,4,99]}]}}})", true, "", 1,
       0},
      {"map entry of another kind is empty", R"({"maps":{"m":7}})", true, "", 0, 0},
      {"missing rect", R"({"maps":{"m":{"spawns":[{"type":10,"n":3}]}}})", false, "rect", 0, 0},
      {"rect of three numbers", R"({"maps":{"m":{"spawns":[{"type":10,"n":3,"rect":[1,2,3]}]}}})",
       false, "rect", 0, 0},
      {"rect with a string", R"({"maps":{"m":{"spawns":[{"type":10,"n":3,"rect":[1,2,3,"4"]}]}}})",
       false, "rect[3]", 0, 0},
      {"missing n", R"({"maps":{"m":{"spawns":[{"type":10,"rect":[1,2,3,4]}]}}})", false, "\"n\"",
       0, 0},
      {"string type", R"({"maps":{"m":{"spawns":[{"type":"10","n":1,"rect":[1,2,3,4]}]}}})", false,
       "type", 0, 0},
      {"short point", R"({"maps":{"m":{"npcs":[{"type":20,"cfg":1,"move":0,"dir":3,"pts":[[4]]}]}}})",
       false, "pts[0]", 0, 0},
      {"short polygon point",
       R"({"maps":{"m":{"spawns":[{"type":10,"n":1,"rect":[1,2,3,4],"poly":[[1,2],[3]]}]}}})",
       false, "poly[1]", 0, 0},
      {"npc without cfg", R"({"maps":{"m":{"npcs":[{"type":20,"move":0,"dir":3,"pts":[[4,5]]}]}}})",
       false, "cfg", 0, 0},
      {"spawns not an array", R"({"maps":{"m":{"spawns":{}}}})", false, "spawns", 0, 0},
      {"no maps", R"({"other":{}})", false, "maps", 0, 0},
      {"maps not an object", R"({"maps":[]})", false, "maps", 0, 0},
      {"not JSON", R"({"maps":{"m":)", false, "JSON", 0, 0},
      {"comments refused", "{/* c */\"maps\":{}}", false, "JSON", 0, 0},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnTable table;
    // A stale entry shows that the parser replaces the table's contents instead of adding to them,
    // on success and on failure alike.
    table["left over"] = {};
    std::string error;
    EXPECT_EQ(parse_map_spawns(c.json, table, error), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(table.empty());
      // The message has to name the offending field, down to the index where there is one, such as
      // rect[3] for the fourth number.
      EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
      continue;
    }
    EXPECT_TRUE(error.empty());
    // The map keeps its entry even when nothing in it was usable, or when its value was not an
    // object.
    ASSERT_EQ(table.count("m"), 1u);
    EXPECT_EQ(table.count("left over"), 0u);
    EXPECT_EQ(table["m"].spawns.size(), c.spawns);
    EXPECT_EQ(table["m"].npcs.size(), c.npcs);
  }
}

// Checks the values themselves, not just the counts. Fractions are cut off, so type 10.9 becomes
// 10, and facings outside 1 to 8 become 5.
TEST(MapSpawnsParse, FieldsAndDefaults) {
  const char* json = R"({"maps":{
    "vuzariv":{"spawns":[{"type":10.9,"n":3,"rect":[1,2,3,4],"poly":[[0,0],[5,0],[0,5]]}],
               "npcs":[{"type":20,"cfg":65535,"move":1,"dir":9,"pts":[[4,5],[6,7]]},
                       {"type":21,"cfg":3,"move":2,"dir":8,"pts":[[1,1]]},
                       {"type":22,"cfg":3,"move":2,"dir":0,"pts":[[1,1]]}]},
    "empty":{}}})";
  SpawnTable table;
  std::string error;
  ASSERT_TRUE(parse_map_spawns(json, table, error)) << error;
  // A map with no spawns and no NPCs still counts as an entry.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_TRUE(table["empty"].spawns.empty());
  const MapSpawns& m = table["vuzariv"];
  ASSERT_EQ(m.spawns.size(), 1u);
  EXPECT_EQ(m.spawns[0].type, 10);
  EXPECT_EQ(m.spawns[0].count, 3);
  EXPECT_EQ(m.spawns[0].x, 1);
  EXPECT_EQ(m.spawns[0].h, 4);
  ASSERT_EQ(m.spawns[0].poly.size(), 3u);
  EXPECT_EQ(m.spawns[0].poly[1].x, 5);
  ASSERT_EQ(m.npcs.size(), 3u);
  // 65535 must survive as a positive number. If it wrapped to -1 it would look like the cfg that
  // population gives to monsters.
  EXPECT_EQ(m.npcs[0].cfg, 0xFFFF);
  EXPECT_EQ(m.npcs[0].dir, 5);  // 9 is no facing
  EXPECT_EQ(m.npcs[0].move, 1);
  EXPECT_EQ(m.npcs[0].pts.size(), 2u);
  EXPECT_EQ(m.npcs[1].dir, 8);
  EXPECT_EQ(m.npcs[2].dir, 5);
}

// Gives each test its own directory and an empty loader cache. The loader uses a relative path, so
// a test must also enter the directory with ScopedWorkingDir before loading.
class MapSpawnsLoad : public ::testing::Test {
 protected:
  void SetUp() override { reset_map_spawns_for_test(); }
  void TearDown() override { reset_map_spawns_for_test(); }
  void write(const std::string& text) {
    std::filesystem::create_directories(dir_.path() / "contents");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(dir_.path() / "contents" / "map_spawns.json") << text;
  }
  qm::test::TempDir dir_;
};

// A missing file is remembered like a loaded one. The file written between the two calls is
// therefore not picked up, and the warning appears once.
TEST_F(MapSpawnsLoad, MissingFileWarnsOnceAndStaysEmpty) {
  qm::test::LogCapture log;
  qm::test::ScopedWorkingDir cwd(dir_.path());
  EXPECT_TRUE(load_map_spawns().empty());
  write(R"({"maps":{"m":{}}})");
  EXPECT_TRUE(load_map_spawns().empty());  // not retried
  EXPECT_EQ(log.count("[SelectMobs] sin contents/map_spawns.json: el fondo va sin monstruos ni NPC"),
            1u);
}

// Map a is valid, but the three-number rect in map b empties the table for both, so a half-read
// file is not used.
TEST_F(MapSpawnsLoad, BadEntryEmptiesEveryMapWithOneErrorLine) {
  write(R"({"maps":{"a":{"spawns":[{"type":10,"n":3,"rect":[1,2,3,4]}]},
                    "b":{"spawns":[{"type":10,"n":3,"rect":[1,2,3]}]}}})");
  qm::test::LogCapture log;
  qm::test::ScopedWorkingDir cwd(dir_.path());
  EXPECT_TRUE(load_map_spawns().empty());
  EXPECT_EQ(log.count("[SelectMobs] map_spawns.json: maps.b.spawns[0].rect"), 1u);
  // Counting the bare prefix shows that the error line above was the sole line with this tag.
  EXPECT_EQ(log.count("[SelectMobs]"), 1u);
}

// The second write would leave no maps if it were read. Getting one map again shows that the
// answer came from the cache.
TEST_F(MapSpawnsLoad, GoodFileIsReadOnce) {
  write(R"({"maps":{"a":{"spawns":[{"type":10,"n":3,"rect":[1,2,3,4]}]}}})");
  qm::test::ScopedWorkingDir cwd(dir_.path());
  ASSERT_EQ(load_map_spawns().size(), 1u);
  write(R"({"maps":{}})");
  EXPECT_EQ(load_map_spawns().size(), 1u);
}

// ------------------------------------------------------------------- geometry

TEST(ActorGeometry, EvenOddPolygon) {
  const std::vector<SpawnPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // A U shape: the notch (4..6, 0..7) is outside.
  const std::vector<SpawnPoint> u{{0, 0}, {4, 0}, {4, 7}, {6, 7}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};
  // A five-pointed star drawn in one stroke: its centre is crossed twice.
  const std::vector<SpawnPoint> star{{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  // A point is inside when a ray from it crosses the outline an odd number of times. From (10, 10)
  // to the right, the star's edges are met at x = 13 and about x = 16.3, which is two, so the
  // centre is outside. From (10, 3) one edge is met, near x = 10.9, so that tip is inside.
  struct Case {
    const std::vector<SpawnPoint>* poly;
    double x, y;
    bool inside;
  } cases[] = {
      {&square, 5, 5, true},   {&square, 10.5, 5, false}, {&square, -0.5, 5, false},
      {&u, 2.5, 3.5, true},    {&u, 5.5, 3.5, false},     {&u, 5.5, 8.5, true},
      {&star, 10, 10, false},  {&star, 10, 3, true},      {&star, 2, 7.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(polygon_contains(*c.poly, c.x, c.y), c.inside);
  }
}

// Facings start at 1 for a step towards smaller y and go round in eighths through larger x, so odd
// numbers are straight steps and even ones diagonal. Sprite numbers are built from this order.
TEST(ActorGeometry, StepFacing) {
  EXPECT_EQ(step_facing(0, -1), 1);
  EXPECT_EQ(step_facing(1, -1), 2);
  EXPECT_EQ(step_facing(1, 0), 3);
  EXPECT_EQ(step_facing(1, 1), 4);
  EXPECT_EQ(step_facing(0, 1), 5);
  EXPECT_EQ(step_facing(-1, 1), 6);
  EXPECT_EQ(step_facing(-1, 0), 7);
  EXPECT_EQ(step_facing(-1, -1), 8);
}

// --------------------------------------------------------------- population

// Drives the creatures from one time to another in frame-sized steps.
void run(ActorScene& scene, ActorTestMap& map, std::int64_t from, std::int64_t to,
         bool check = true);

// Three areas of 12 by 12 tiles, side by side and near (50, 50), each asking for 30 creatures.
// Together they want 90, more than a scene takes.
SpawnTable three_areas() {
  SpawnTable table;
  MapSpawns& m = table["field"];
  m.spawns.push_back({10, 30, 40, 40, 12, 12, {}});
  m.spawns.push_back({11, 30, 52, 40, 12, 12, {}});
  m.spawns.push_back({12, 30, 40, 52, 12, 12, {}});
  return table;
}

// Checks the rules that must hold after any update: no shared tiles, nobody outside their area,
// nobody on the reserved spot and nobody on a closed tile.
void expect_sound(const ActorScene& scene, const ActorTestMap& map) {
  std::set<std::pair<int, int>> taken;
  for (const BackgroundActor& a : scene.actors) {
    const std::pair<int, int> from{a.from_x, a.from_y};
    EXPECT_TRUE(taken.insert(from).second) << "two creatures on " << a.from_x << "," << a.from_y;
    // A step claims both its tiles, so no other creature may enter either one. A standing
    // creature's destination is left out because it can equal its own tile and would look like a
    // collision with itself.
    if (a.moving) {
      const std::pair<int, int> to{a.to_x, a.to_y};
      EXPECT_TRUE(taken.insert(to).second) << "two creatures step to " << a.to_x << "," << a.to_y;
    }
    // The destination is checked for standing creatures too, so it must hold a valid tile even
    // when no step is under way.
    for (const auto& [x, y] : {from, std::pair{a.to_x, a.to_y}}) {
      EXPECT_TRUE(actor_area_contains(scene, a, x, y)) << x << "," << y;
      // On whole tiles both conditions mean a distance of at most 1, which keeps the 3 by 3 block
      // around the character free.
      EXPECT_FALSE(std::abs(x - scene.centre_x) <= 1 && std::abs(y - scene.centre_y) < 2)
          << "on the reserved spot " << x << "," << y;
      EXPECT_EQ(map.closed.count({x, y}), 0u) << "on a closed tile " << x << "," << y;
    }
  }
}

// A scene stops at 48 creatures and the areas are filled in table order. The first gets its 30,
// the second the remaining 18 and the third none. The name is also lowered to "field" before it is
// loaded.
TEST(ActorPopulation, ThreeAreasOfThirtyPlaceFortyEight) {
  const SpawnTable table = three_areas();
  ActorScene scene;
  ActorTestMap map;
  populate_background_actors(scene, table, map, "Field", 50, 50, 1000);
  EXPECT_EQ(map.loads, std::vector<std::string>{"field"});
  ASSERT_EQ(scene.actors.size(), 48u);
  std::map<int, int> per_area;
  for (const BackgroundActor& a : scene.actors) {
    ++per_area[a.area];
    EXPECT_EQ(a.cfg, -1);
    EXPECT_EQ(a.npc, -1);
    EXPECT_GE(a.facing, 1);
    EXPECT_LE(a.facing, 8);
    // The scene is populated at 1000, so first moves are spread over the following 0 to 7 seconds
    // and the creatures need not set off together.
    EXPECT_GE(a.next_move_ms, 1000);
    EXPECT_LE(a.next_move_ms, 8000);
  }
  EXPECT_EQ(per_area[0], 30);
  EXPECT_EQ(per_area[1], 18);
  EXPECT_EQ(per_area[2], 0);
  expect_sound(scene, map);
}

TEST(ActorPopulation, SkipsWhatIsOutOfReachOrUnloadable) {
  SpawnTable table;
  MapSpawns& m = table["field"];
  m.spawns.push_back({10, 5, 75, 48, 5, 5, {}});  // 25 tiles right of x = 50
  m.spawns.push_back({10, 5, 70, 48, 5, 5, {}});  // 20 tiles right: in reach
  m.npcs.push_back({20, 3, 0, 5, {{75, 50}}});     // 25 tiles away
  m.npcs.push_back({21, 3, 0, 5, {{74, 50}}});     // 24 tiles away
  ActorScene scene;
  ActorTestMap map;
  populate_background_actors(scene, table, map, "field", 50, 50, 0);
  // One NPC and five monsters are left. NPCs are placed before monsters, which is why the NPC
  // comes first in the list.
  ASSERT_EQ(scene.actors.size(), 6u);
  // The index is the NPC's place in the spawn table, not among those placed, so the skipped first
  // NPC still counts. The same holds for the area index below.
  EXPECT_EQ(scene.actors[0].npc, 1);
  EXPECT_EQ(scene.actors[0].next_move_ms, -1);  // move 0 stands still
  for (std::size_t i = 1; i < scene.actors.size(); ++i) EXPECT_EQ(scene.actors[i].area, 1);

  ActorTestMap refusing;
  refusing.load_ok = false;
  // The scene still holds six creatures here, so finding it empty afterwards shows that a refused
  // load clears the old ones.
  populate_background_actors(scene, table, refusing, "field", 50, 50, 0);
  EXPECT_TRUE(scene.actors.empty());
  EXPECT_EQ(scene.current, nullptr);

  populate_background_actors(scene, table, map, "nowhere", 50, 50, 0);
  EXPECT_TRUE(scene.actors.empty());

  // The table does contain this name, so the empty load list shows that the name itself is refused
  // before the host sees it.
  SpawnTable odd;
  odd["../field"] = m;
  ActorTestMap watched;
  populate_background_actors(scene, odd, watched, "../field", 50, 50, 0);
  EXPECT_TRUE(watched.loads.empty());  // never reaches a path
  EXPECT_TRUE(scene.actors.empty());
}

// The single tile lies in the reserved block, so no attempt can succeed. The number of tries must
// have its own limit, as two billion rounds would hang the test.
TEST(ActorPopulation, HugeCountOverABlockedAreaEndsQuickly) {
  SpawnTable table;
  table["field"].spawns.push_back({10, 2000000000, 50, 50, 1, 1, {}});  // the reserved spot
  ActorScene scene;
  ActorTestMap map;
  populate_background_actors(scene, table, map, "field", 50, 50, 0);
  EXPECT_TRUE(scene.actors.empty());
}

// Sums such as kBig + 2000000 do not fit in an int, so range and distance checks must use a wider
// type. The NPC is 7 tiles from the character and therefore in reach.
TEST(ActorPopulation, ExtremeCoordinatesStayInRange) {
  constexpr int kBig = 2147483000;
  SpawnTable table;
  MapSpawns& m = table["field"];
  m.spawns.push_back({10, 5, kBig, kBig, 2000000, 2000000, {}});
  m.npcs.push_back({20, 1, 3, 5, {{2147483647, 2147483647}}});
  ActorScene scene;
  ActorTestMap map;
  populate_background_actors(scene, table, map, "field", 2147483640, 2147483640, 0);
  ASSERT_EQ(scene.actors.size(), 1u);  // the NPC; no monster fits the map
  run(scene, map, 0, 20000, false);
  // A step to the right from the largest int would overflow, so the x coordinate must be unchanged
  // after 20 seconds of updates.
  EXPECT_EQ(scene.actors[0].from_x, 2147483647);
}

// --------------------------------------------------------------- wandering

void run(ActorScene& scene, ActorTestMap& map, std::int64_t from, std::int64_t to,
         bool check) {
  // 37 ms is shorter than the steps used here, so updates also fall in the middle of a step, when
  // two tiles are claimed.
  for (std::int64_t now = from; now <= to; now += 37) {
    update_background_actors(scene, map, now);
    if (check) expect_sound(scene, map);
    // Stopping at the first broken rule keeps the log readable, since a minute of wandering takes
    // more than 1600 rounds.
    if (::testing::Test::HasFailure()) return;
  }
}

// Runs crowded creatures for a minute and checks every rule after each update. The small square
// has 49 tiles, 9 of them reserved, so its 20 monsters often block one another.
TEST(ActorWandering, NeverLeavesItsAreaNorMeetsAnother) {
  SpawnTable table;
  MapSpawns& m = table["field"];
  // A crowded small rectangle around the character.
  m.spawns.push_back({10, 20, 47, 47, 7, 7, {}});
  // A U-shaped polygon inside a wider rectangle.
  m.spawns.push_back(
      {11, 20, 30, 30, 12, 12, {{30, 30}, {34, 30}, {34, 38}, {37, 38}, {37, 30}, {42, 30}, {42, 42}, {30, 42}}});
  // Two NPCs wandering within 4 tiles of home, one free.
  m.npcs.push_back({20, 1, 9, 5, {{55, 55}}});
  m.npcs.push_back({21, 1, 3, 5, {{45, 56}}});
  ActorScene scene;
  ActorTestMap map;
  // A step now lasts 2 * 40 = 80 ms instead of 480, which fits many more moves into the minute.
  map.moving = {1, 40};
  // Row 44 lies outside both spawn areas and out of reach of the NPC kept near (55, 55), so it is
  // there for the free NPC at (45, 56).
  for (int x = 0; x < 100; ++x) map.closed.insert({x, 44});  // a wall
  populate_background_actors(scene, table, map, "field", 50, 50, 0);
  // Guards against an almost empty scene, in which the checks below would pass without testing
  // much.
  ASSERT_GT(scene.actors.size(), 20u);
  std::vector<std::pair<int, int>> start;
  for (const auto& a : scene.actors) start.push_back({a.from_x, a.from_y});
  run(scene, map, 0, 60000);
  int moved = 0;
  for (std::size_t i = 0; i < scene.actors.size(); ++i) {
    const auto& a = scene.actors[i];
    // Compares tiles at the two ends of the run, so a creature that wandered and came back is not
    // counted. The required total is therefore modest.
    if (std::pair{a.from_x, a.from_y} != start[i]) ++moved;
    if (a.npc == 0) {
      // The larger of the two axis distances is what counts, so the NPC may roam a 9 by 9 square
      // around its home.
      EXPECT_LT(std::max(std::abs(a.from_x - 55), std::abs(a.from_y - 55)), 5);
    }
    if (a.area == 1) {
      // The notch is half-open: x from 34 to 36 is outside the polygon, while a creature may stand
      // on x = 37.
      EXPECT_FALSE(a.from_x >= 34 && a.from_x < 37 && a.from_y < 38) << "inside the notch";
    }
  }
  EXPECT_GT(moved, 10);
}

// An NPC with move 1 starts on its first point and visits the others in order, going back to A
// after C. One with move 0 keeps its tile and its facing.
TEST(ActorWandering, NpcPathsAndStandingNpcs) {
  SpawnTable table;
  MapSpawns& m = table["field"];
  m.npcs.push_back({20, 1, 1, 5, {{40, 40}, {44, 40}, {44, 44}}});  // A, B, C
  m.npcs.push_back({21, 1, 0, 3, {{60, 60}}});
  ActorScene scene;
  ActorTestMap map;
  populate_background_actors(scene, table, map, "field", 50, 50, 0);
  ASSERT_EQ(scene.actors.size(), 2u);
  std::vector<std::pair<int, int>> heads;
  for (std::int64_t now = 0; now < 120000 && heads.size() < 5; now += 20) {
    update_background_actors(scene, map, now);
    const BackgroundActor& walker = scene.actors[0];
    const std::pair<int, int> target{walker.target_x, walker.target_y};
    // The target stays the same over the several tiles between two points, so a point is noted
    // once, when the walker first heads for it.
    if (walker.moving && (heads.empty() || heads.back() != target)) heads.push_back(target);
    EXPECT_FALSE(scene.actors[1].moving);
  }
  const std::vector<std::pair<int, int>> want{{44, 40}, {44, 44}, {40, 40}, {44, 40}, {44, 44}};
  EXPECT_EQ(heads, want);
  EXPECT_EQ(scene.actors[1].from_x, 60);
  EXPECT_EQ(scene.actors[1].facing, 3);
}

// Fixes the arithmetic that turns a clock into a frame and a pixel position, for a walking
// creature and then for a standing one.
TEST(ActorWandering, StepTimingAndFrames) {
  ActorTestMap map;
  map.moving = {7, 60};  // 8 frames of 60 ms
  map.idle = {3, 0};     // 0 means 100 ms
  EXPECT_EQ(actor_step_time(map, 10), 480);
  BackgroundActor a;
  a.from_x = 3;
  a.from_y = 4;
  a.to_x = 4;
  a.to_y = 4;
  a.moving = true;
  a.step_start_ms = 1000;
  ActorViewDepth view;
  view.origin_x = 16;
  // 240 ms of the 480 ms step have passed, so progress is 0.5 and the frame is 240 / 60 = 4. The
  // pixel x is 96 for the tile plus 16 for half a step, less the view origin of 16.
  ActorFrame f = actor_frame(a, map, view, 1240);
  EXPECT_EQ(f.frame, 4);
  EXPECT_FLOAT_EQ(f.progress, 0.5f);
  EXPECT_EQ(f.px, 3 * 32 + 16 - 16);
  EXPECT_EQ(f.py, 4 * 32);
  // Long after the step's end the frame stays at 7. Wrapping round or reaching 8 would make a late
  // update show a wrong picture.
  f = actor_frame(a, map, view, 9000);  // held just before the end
  EXPECT_EQ(f.frame, 7);
  a.moving = false;
  a.phase_ms = 50;
  f = actor_frame(a, map, view, 1000);  // (1050 div 100) mod 4
  EXPECT_EQ(f.frame, 2);
  // The clock is 1000 plus the phase of 50. That is 50 ms into a 100 ms frame, so the blend
  // towards the next one is half.
  EXPECT_FLOAT_EQ(f.blend, 0.5f);
}

TEST(ActorWandering, FarOnesSortFirst) {
  std::vector<BackgroundActor> actors(3);
  actors[0].from_y = actors[0].to_y = 5;
  actors[1].from_y = actors[1].to_y = 9;
  actors[2].from_y = 7;
  actors[2].to_y = 8;
  actors[2].moving = true;  // sorted at 7.5
  ActorViewDepth view;
  view.dx = 0;
  view.dy = 1;  // depth grows towards the bottom of the map
  ActorTestMap map;
  // The depths are 9, 7.5 and 5 and are sorted in falling order, so drawing in list order paints
  // near creatures over far ones.
  sort_actors_by_depth(actors, view, map, 0);
  EXPECT_EQ(actors[0].from_y, 9);
  EXPECT_EQ(actors[1].from_y, 7);
  EXPECT_EQ(actors[2].from_y, 5);
}

// ------------------------------------------------------------------ drawing

TEST(ActorDrawing, FadeOverSevenHundredMs) {
  ActorScene scene;
  scene.populated_ms = 10000;
  // The fade is the time since population divided by 700 ms and held at 1, so 350 ms gives 0.5.
  EXPECT_FLOAT_EQ(actor_fade(scene, 10000), 0.f);
  EXPECT_FLOAT_EQ(actor_fade(scene, 10350), 0.5f);
  EXPECT_FLOAT_EQ(actor_fade(scene, 10700), 1.f);
  EXPECT_FLOAT_EQ(actor_fade(scene, 99999), 1.f);

  SpawnTable table;
  table["field"].npcs.push_back({20, 1, 0, 5, {{45, 45}}});
  ActorTestMap map;  // no render target: creatures are drawn sharp
  // The scene is empty, so this call populates it and starts the fade at 20000. The next draw is
  // 175 ms later and has opacity 175 / 700 = 0.25. A creature at opacity 0 is still passed to the
  // host.
  draw_background_actors(scene, table, map, "field", 50, 50, 20000);
  draw_background_actors(scene, table, map, "field", 50, 50, 20175);
  draw_background_actors(scene, table, map, "field", 50, 50, 20700);
  ASSERT_EQ(map.drawn.size(), 3u);
  EXPECT_FLOAT_EQ(map.drawn[0].opacity, 0.f);
  EXPECT_FLOAT_EQ(map.drawn[1].opacity, 0.25f);
  EXPECT_FLOAT_EQ(map.drawn[2].opacity, 1.f);
  for (const auto& d : map.drawn) EXPECT_TRUE(d.plain);
  EXPECT_EQ(map.canvas_draws, 0);
  // Another tile repopulates and fades in again.
  draw_background_actors(scene, table, map, "field", 51, 50, 30000);
  EXPECT_FLOAT_EQ(map.drawn.back().opacity, 0.f);
  // One load came from the first draw and one from the move to tile 51. The draws in between
  // reused the scene.
  EXPECT_EQ(map.loads.size(), 2u);
}

// Repeated draws for the same map and tile must neither reload nor repopulate, or the creatures
// would jump back and fade in again on each frame.
TEST(ActorDrawing, SameMapAndTileKeepTheCreatures) {
  const SpawnTable table = three_areas();
  ActorScene scene;
  ActorTestMap map;
  draw_background_actors(scene, table, map, "field", 50, 50, 0);
  run(scene, map, 0, 20000, false);
  draw_background_actors(scene, table, map, "field", 50, 50, 20001);
  EXPECT_EQ(map.loads.size(), 1u);
  EXPECT_EQ(scene.actors.size(), 48u);

  // When the host is not ready, a new map name is not taken over either. The scene still says
  // "field", so it can carry on when the host is ready again.
  map.ready = false;  // outside the world pass nothing happens
  const std::size_t drawn = map.drawn.size();
  draw_background_actors(scene, table, map, "elsewhere", 1, 1, 30000);
  EXPECT_EQ(map.drawn.size(), drawn);
  EXPECT_EQ(scene.map, "field");
}

// Uses the short form of draw_background_actors, which takes its table, scene and host from shared
// state. All three are put back, since other tests in the process use the same state.
TEST(ActorDrawing, InstalledHostAndMapTimings) {
  reset_map_spawns_for_test();
  background_actor_scene() = ActorScene{};
  qm::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "contents");
  std::ofstream(dir.path() / "contents" / "map_spawns.json")
      << R"({"maps":{"field":{"npcs":[{"type":20,"cfg":1,"move":0,"dir":3,"pts":[[45,45]]}]}}})";
  qm::test::ScopedWorkingDir cwd(dir.path());
  ActorTestMap host;
  draw_background_actors("Field", 50, 50, 0);  // no host: nothing, no crash
  set_background_actor_host(&host);
  EXPECT_EQ(background_actor_host(), &host);
  draw_background_actors("Field", 50, 50, 0);
  // The host is a local object, so the stored pointer must be cleared before it goes out of scope.
  // The draw after this adds no entry, which leaves one in total.
  set_background_actor_host(nullptr);
  draw_background_actors("Field", 50, 50, 100);
  ASSERT_EQ(host.drawn.size(), 1u);
  // The body sprite is a base plus 56 per type plus facing minus 1. For type 20 facing 3 that is
  // 16440 + 1120 + 2 = 17562.
  EXPECT_EQ(host.drawn[0].sprite, 16440 + 20 * 56 + 2);
  EXPECT_EQ(host.loads, std::vector<std::string>{"field"});
  background_actor_scene() = ActorScene{};
  reset_map_spawns_for_test();

  CMapData map(nullptr);
  // The table is indexed by type and then by state, and holds the last frame's index followed by
  // the milliseconds per frame.
  map.frame_table[30][1] = {7, 60};
  const ActorTiming t = actor_timing_from_table(map, 30, 1);
  EXPECT_EQ(t.max_frame, 7);
  EXPECT_EQ(t.frame_ms, 60);
  // A type of -1 or 152 and a state of 15 fall outside the table. They give zeros instead of
  // reading past its ends.
  for (const auto& [type, state] : {std::pair{-1, 0}, std::pair{152, 0}, std::pair{30, 15}}) {
    const ActorTiming none = actor_timing_from_table(map, type, state);
    EXPECT_EQ(none.max_frame, 0);
    EXPECT_EQ(none.frame_ms, 0);
  }
}

// Covers the ordinary body sprite, two types with sprites of their own, the fallback when those
// are absent, and the case with nothing to draw.
TEST(ActorDrawing, SpriteChoice) {
  ActorTestMap map;
  BackgroundActor a;
  a.type = 30;
  a.facing = 3;
  ActorFrame f;
  f.state = 1;
  f.frame = 5;
  f.frame_ms = 100;
  f.clock = 1260;
  ActorSpriteChoice c = choose_actor_sprite(map, a, f);
  // State 1 adds 8 to the body number and facing 3 adds 2, so type 30 gives 16440 + 1680 + 8 + 2 =
  // 18130.
  EXPECT_EQ(c.sprite, 16440 + 30 * 56 + 8 + 2);
  EXPECT_EQ(c.frame, 5);
  map.frames = 4;  // a frame beyond the sprite's count becomes 0
  EXPECT_EQ(choose_actor_sprite(map, a, f).frame, 0);
  map.frames = 8;

  // Type 67 with this cfg leaves the body block. Its sprite adds the facing itself, not facing
  // minus 1, and its frame comes from the clock instead of f.frame.
  a.type = 67;
  a.cfg = 139;
  c = choose_actor_sprite(map, a, f);
  EXPECT_EQ(c.sprite, 25799 + 3);
  EXPECT_EQ(c.frame, 4);  // (1260 div 63) mod 16
  map.present = {16440 + 67 * 56 + 8 + 2};  // no 25800: the body block
  c = choose_actor_sprite(map, a, f);
  EXPECT_EQ(c.sprite, 16440 + 67 * 56 + 8 + 2);
  // An empty set means that every sprite exists, so this undoes the restriction above for the next
  // case.
  map.present.clear();

  a.type = 93;
  // The expected frame is 12, which needs a sprite with more than 12 frames. With the earlier 8 it
  // would be out of range.
  map.frames = 16;
  c = choose_actor_sprite(map, a, f);
  EXPECT_EQ(c.sprite, 21647 + 3);
  EXPECT_EQ(c.frame, 12);  // (1260 div 100) mod 16

  map.present = {1};
  a.type = 40;
  // Sprite 1 is the only one present, so the body sprite is missing as well. A negative number
  // tells the caller that there is nothing to draw.
  EXPECT_LT(choose_actor_sprite(map, a, f).sprite, 0);
}

}  // namespace
