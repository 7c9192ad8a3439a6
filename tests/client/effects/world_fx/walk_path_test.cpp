// The guide-map walk: the tile route search and its simplifier, the start of
// a walk, the per-frame follower and the footprints laid along the route.
#include "client/effects/world_fx/walk_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"

namespace {

// Exercises the walk route from the search over raw tiles up to the prints laid along it. The
// search tests call find_path, simplify and line_cells on bare maps and compare the returned
// tiles. The game tests go through start, which fills the state behind WalkPath::state(), and then
// drive follow with a player and a clock moved by hand. The print tests go on with the polyline,
// footprints and progress in that same state. Nothing moves by itself: a test advances the clock
// or places the player first, then calls the step it wants to see.
void set_walkable(CMapData& map, int x, int y, bool walkable) {
  map.tile_at(x, y)->walkable = walkable ? 1 : 0;
}

// Both corners are included, so equal corners change exactly one tile, and a corner pair in
// descending order changes nothing. Coordinates reach tile_at unchecked.
void fill(CMapData& map, int x0, int y0, int x1, int y1, bool walkable) {
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) set_walkable(map, x, y, walkable);
  }
}

// The map has no game behind it and only its size is set, so the search tests rely on tiles being
// passable as constructed. Sizes are narrowed to 16 bits, which leaves room for the 2000 wide map
// used below.
std::unique_ptr<CMapData> open_map(int w, int h) {
  auto map = std::make_unique<CMapData>(nullptr);
  map->map_size_x = static_cast<std::int16_t>(w);
  map->map_size_y = static_cast<std::int16_t>(h);
  return map;
}

class WalkPathSearch : public ::testing::Test {
 protected:
  qm::test::FreshStatics fresh;
};

TEST_F(WalkPathSearch, FindsRoutesOnSmallGrids) {
  struct Case {
    const char* name;
    int w, h;
    std::vector<WalkTile> blocked;
    std::vector<WalkTile> teleports;
    // The expected list holds both the start and the goal, so three steps give four tiles.
    WalkTile start, goal;
    // Empty: no route expected.
    std::vector<WalkTile> expected;
  };
  // Lists are compared exactly, so they also pin the choice between equally long routes: from (0,
  // 1) to (3, 1) a zigzag through (1, 0) has four tiles too, yet the straight row is expected.
  const Case cases[] = {
      {"a diagonal step between two blocked tiles", 4, 4, {{2, 1}, {1, 2}}, {}, {1, 1}, {2, 2},
       {{1, 1}, {2, 2}}},
      {"a straight row", 6, 3, {}, {}, {0, 1}, {3, 1}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"an unpassable goal is the last step", 5, 3, {{3, 1}}, {}, {1, 1}, {3, 1},
       {{1, 1}, {2, 1}, {3, 1}}},
      {"a teleport tile in the only gap is not walked", 5, 3,
       {{2, 0}, {2, 2}}, {{2, 1}}, {0, 1}, {4, 1}, {}},
      {"a wall with no gap", 5, 3, {{2, 0}, {2, 1}, {2, 2}}, {}, {0, 1}, {4, 1}, {}},
      {"start outside (negative)", 5, 5, {}, {}, {-1, 2}, {3, 3}, {}},
      {"goal past the map", 5, 5, {}, {}, {1, 1}, {5, 1}, {}},
      {"goal past the grid", 752, 752, {}, {}, {1, 1}, {1, 752}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = open_map(c.w, c.h);
    // Each case gets its own map, so blocked tiles and teleports never carry over to the next one.
    for (const WalkTile& t : c.blocked) set_walkable(*map, t.x, t.y, false);
    for (const WalkTile& t : c.teleports) map->tile_at(t.x, t.y)->teleport = 1;
    EXPECT_EQ(WalkPath::find_path(*map, c.start.x, c.start.y, c.goal.x, c.goal.y), c.expected);
  }
}

// The search grid ends at tile 751 whatever the map's width. Tile 800 exists on this map but gives
// no route, while 0 to 751 gives 752 tiles counting the start.
TEST_F(WalkPathSearch, AMapWiderThanTheGridIsSearchedOnlyInsideIt) {
  auto map = open_map(2000, 3);
  EXPECT_TRUE(WalkPath::find_path(*map, 0, 1, 800, 1).empty());
  EXPECT_EQ(WalkPath::find_path(*map, 0, 1, 751, 1).size(), 752u);
}

TEST_F(WalkPathSearch, AGoalSealedOffInAWideOpenMapStopsAtTheExpansionCap) {
  auto map = open_map(752, 752);
  // A ring of wall two tiles thick around the goal: the goal's own tile would
  // be accepted, but nothing next to it can be entered.
  fill(*map, 396, 396, 404, 404, false);
  // Reopens only the centre: tiles 396 to 399 and 401 to 404 stay closed around it, so the goal is
  // passable and still cannot be reached.
  fill(*map, 400, 400, 400, 400, true);
  EXPECT_TRUE(WalkPath::find_path(*map, 10, 10, 400, 400).empty());
  // The same search reused afterwards still finds what is there.
  EXPECT_EQ(WalkPath::find_path(*map, 10, 10, 12, 10).size(), 3u);
}

// A tile counts as seen when its stamp equals the current search's number, so numbers may be
// reused only after the old stamps are gone. Starting from 0xFFFFFFFE, the first search takes
// 0xFFFFFFFF and the second one restarts at 1.
TEST_F(WalkPathSearch, AStampWrapClearsEveryStamp) {
  auto map = open_map(8, 8);
  WalkPath::set_search_generation(0xFFFFFFFEu);
  // The route is the pure diagonal, seven steps and so eight tiles.
  ASSERT_EQ(WalkPath::find_path(*map, 0, 0, 7, 7).size(), 8u);
  ASSERT_EQ(WalkPath::search_generation(), 0xFFFFFFFFu);
  ASSERT_TRUE(WalkPath::any_stamp_equals(0xFFFFFFFFu));
  // The next search wraps: no stamp of the old generations survives.
  fill(*map, 3, 0, 3, 6, false);
  const auto path = WalkPath::find_path(*map, 0, 0, 7, 0);
  EXPECT_EQ(WalkPath::search_generation(), 1u);
  EXPECT_FALSE(WalkPath::any_stamp_equals(0xFFFFFFFFu));
  ASSERT_FALSE(path.empty());
  // The wall covers rows 0 to 6 of column 3, which leaves (3, 7) as the only crossing.
  for (const WalkTile& t : path) EXPECT_FALSE(t.x == 3 && t.y < 7) << t.x << "," << t.y;
  EXPECT_EQ(path.back(), (WalkTile{7, 0}));
}

// The corridor runs from x = 5 to 204, which is 200 tiles or 199 steps. Three legs of 60 cover
// only 180 steps, so at least four legs are needed.
TEST_F(WalkPathSearch, ACorridorOfTwoHundredTilesGivesLegsOfAtMostSixty) {
  auto map = open_map(260, 5);
  const auto tiles = WalkPath::find_path(*map, 5, 2, 204, 2);
  ASSERT_EQ(tiles.size(), 200u);
  std::vector<std::size_t> ends;
  // The optional last argument receives the index in the tile list at which each leg ends. The
  // returned route still lists each tile, not only the corners.
  const auto route = WalkPath::simplify(*map, tiles, &ends);
  EXPECT_EQ(route, tiles);
  EXPECT_GE(ends.size(), 4u);
  std::size_t from = 0;
  for (const std::size_t end : ends) {
    // The subtraction is unsigned, so an end lying before the previous one would wrap to a huge
    // number and fail here too.
    EXPECT_LE(end - from, 60u);
    from = end;
  }
  // The last leg has to end on the goal, index 199.
  EXPECT_EQ(from, tiles.size() - 1);
}

// From (0, 0) to (3, 1) takes one diagonal and two straight steps; the flag decides which kind
// comes first. The starting cell is left out and the end cell is included, so legs can be joined
// without doubling a tile.
TEST_F(WalkPathSearch, LineCellsWalkTheLegsInTheAskedOrder) {
  std::vector<WalkTile> diagonal_first;
  WalkPath::line_cells(0, 0, 3, 1, true, diagonal_first);
  EXPECT_EQ(diagonal_first, (std::vector<WalkTile>{{1, 1}, {2, 1}, {3, 1}}));
  std::vector<WalkTile> straight_first;
  WalkPath::line_cells(0, 0, 3, 1, false, straight_first);
  EXPECT_EQ(straight_first, (std::vector<WalkTile>{{1, 0}, {2, 0}, {3, 1}}));
}

TEST_F(WalkPathSearch, TheSimplifierTakesTheStraightLegFirstWhenTheDiagonalIsBlocked) {
  auto map = open_map(10, 10);
  // (1, 1) is the diagonal-first leg's first tile toward (3, 1) from (0, 0).
  set_walkable(*map, 1, 1, false);
  std::vector<WalkTile> tiles{{0, 0}, {1, 0}, {2, 0}, {3, 1}};
  // With (1, 1) closed the diagonal-first order fails at its first cell, while the straight-first
  // order passes through (1, 0) and (2, 0), both open.
  const auto route = WalkPath::simplify(*map, tiles);
  EXPECT_EQ(route, (std::vector<WalkTile>{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
}

// A map with the local player on it; the object window covers the tiles the
// tests walk on, so every tile is free to step on unless a test fills it.
class WalkPathGame : public ::testing::Test {
 public:
  // The clock is replaced before anything else, so times taken during set-up already come from
  // now_ms. The callback holds a pointer to the fixture and has to be removed again in TearDown.
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now_ms; });
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 200;
    game.map_data->map_size_y = 200;
    game.map_data->set_pivot(60, 60);
    game.map_index = 4;
    player.hp = 40;
    place(100, 100);
    game.player = &player;
  }
  // The player is a member declared after the game and is destroyed before it, so the game's
  // pointer to it is dropped here while both still exist.
  void TearDown() override {
    game.player = nullptr;
    qm::shared::set_time_ms_source(nullptr);
  }
  // The destination moves along with the player, so a placed player is at rest. A test that wants
  // a foreign destination sets dest_x and dest_y itself.
  void place(int x, int y) {
    player.x = static_cast<std::int16_t>(x);
    player.y = static_cast<std::int16_t>(y);
    player.dest_x = player.x;
    player.dest_y = player.y;
  }
  // Puts an object on the cell and leaves the tile's walkable flag alone, so this is an obstacle
  // for pick_waypoint to step over and not a wall of the map.
  void occupy(int x, int y) { game.map_data->cell_at(x, y)->object_type = 1; }
  // The player steps onto its destination, as the frame's step would.
  void arrive_at_destination() {
    player.x = player.dest_x;
    player.y = player.dest_y;
  }
  // Fractions of a millisecond are cut off, so 0.01 gives 10 ms and anything below 0.001 gives
  // none.
  void advance(double seconds) { now_ms += static_cast<std::int64_t>(seconds * 1000.0); }

  // Declared first, so it is constructed before the game and destroyed after it.
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  // Whole milliseconds; the walk code works in seconds, so a walk started at once has a start_time
  // of 50.
  std::int64_t now_ms = 50000;
};

TEST_F(WalkPathGame, AWalkHeadsForTheNextRouteTile) {
  ASSERT_TRUE(WalkPath::start(game, 110, 100));
  const WalkPathState& s = WalkPath::state();
  EXPECT_TRUE(s.active);
  EXPECT_EQ(s.route_map, 4);
  EXPECT_EQ(s.route.front(), (WalkTile{100, 100}));
  EXPECT_EQ(s.route.back(), (WalkTile{110, 100}));
  // The waypoint is the tile next to the player and not the goal, and the player's destination is
  // set to the same tile.
  EXPECT_EQ(s.waypoint, (WalkTile{101, 100}));
  EXPECT_EQ(player.dest_x, 101);
  EXPECT_EQ(player.action, 1);
  EXPECT_FLOAT_EQ(s.start_time, 50.0f);
}

// All three openings lie in the ring one tile around the target, so only the scan order decides.
// Going row by row from the top meets (111, 99) first; going down the left column first would have
// met (109, 100).
TEST_F(WalkPathGame, AWallTargetMovesToTheFirstPassableRingCellTopRowFirst) {
  fill(*game.map_data, 109, 99, 111, 101, false);
  set_walkable(*game.map_data, 109, 100, true);  // left, middle row
  set_walkable(*game.map_data, 111, 99, true);   // right, top row: first
  set_walkable(*game.map_data, 109, 101, true);  // left, bottom row
  ASSERT_TRUE(WalkPath::start(game, 110, 100));
  EXPECT_EQ(WalkPath::state().route.back(), (WalkTile{111, 99}));
}

// Eight tiles around (120, 120) reach from 112 to 128 on both axes, well inside the closed square.
// Only the player's own tile is reopened, and it is too far off to serve as a replacement.
TEST_F(WalkPathGame, ATargetWithNoPassableTileWithinEightIsRefused) {
  fill(*game.map_data, 100, 100, 140, 140, false);
  set_walkable(*game.map_data, 100, 100, true);
  EXPECT_FALSE(WalkPath::start(game, 120, 120));
  EXPECT_FALSE(WalkPath::state().active);
}

TEST_F(WalkPathGame, ThePlayersOwnTileAndBadTilesAreRefused) {
  EXPECT_FALSE(WalkPath::start(game, 100, 100));
  // Far outside the map nothing within eight tiles is passable.
  EXPECT_FALSE(WalkPath::start(game, -400, 90000));
  EXPECT_FALSE(WalkPath::state().active);
}

// The walls form a closed box around the player, from (90, 90) to (104, 110). The target outside
// it is passable, so it is kept as it is and the refusal comes from the search, not from the
// replacement of the target.
TEST_F(WalkPathGame, ARefusedRouteIsLoggedWithBothTiles) {
  fill(*game.map_data, 104, 90, 104, 110, false);
  fill(*game.map_data, 90, 90, 104, 90, false);
  fill(*game.map_data, 90, 110, 104, 110, false);
  fill(*game.map_data, 90, 90, 90, 110, false);
  qm::test::LogCapture log;
  EXPECT_FALSE(WalkPath::start(game, 120, 100));
  EXPECT_EQ(log.count("[WalkPath] sin camino de (100, 100) a (120, 100)"), 1u);
}

// The tiles are occupied after start has laid the route through them, and pick_waypoint is then
// asked again. It skips 101 to 103 and takes the first free tile, 104. The origin records the tile
// it was asked from.
TEST_F(WalkPathGame, ThreeOccupiedTilesPutTheWaypointFourAhead) {
  ASSERT_TRUE(WalkPath::start(game, 110, 100));
  occupy(101, 100);
  occupy(102, 100);
  occupy(103, 100);
  WalkPath::pick_waypoint(game, 100, 100);
  EXPECT_EQ(WalkPath::state().waypoint, (WalkTile{104, 100}));
  EXPECT_EQ(player.dest_x, 104);
  EXPECT_EQ(WalkPath::state().waypoint_origin, (WalkTile{100, 100}));
}

// The route is only (100, 100), (101, 100), (102, 100), so once the middle tile is taken the goal
// is all that is left to aim at.
TEST_F(WalkPathGame, NearTheGoalTheWaypointIsTheLastTile) {
  ASSERT_TRUE(WalkPath::start(game, 102, 100));
  occupy(101, 100);
  WalkPath::pick_waypoint(game, 100, 100);
  EXPECT_EQ(WalkPath::state().waypoint, (WalkTile{102, 100}));
}

TEST_F(WalkPathGame, TheFollowerWalksTheRouteToItsEnd) {
  ASSERT_TRUE(WalkPath::start(game, 110, 104));
  // The frame limit keeps a walk that never ends from hanging the test. The route needs ten steps,
  // so 40 frames are ample.
  for (int frame = 0; frame < 40 && WalkPath::state().active; ++frame) {
    advance(0.1);
    arrive_at_destination();
    // With action 0 the follower would end the walk one tile early, as the table in the next test
    // shows for a player standing next to the goal.
    player.action = 1;
    WalkPath::follow(game);
  }
  EXPECT_FALSE(WalkPath::state().active);
  EXPECT_EQ(player.x, 110);
  EXPECT_EQ(player.y, 104);
}

// Each row starts the same walk to (110, 100), changes one thing and runs the follower, so the
// outcome can be put down to that one thing.
TEST_F(WalkPathGame, FollowEndsOrKeepsTheWalk) {
  struct Case {
    const char* name;
    std::function<void(WalkPathGame&)> act;
    bool still_active;
  };
  const Case cases[] = {
      {"three seconds on one tile end it",
       [](WalkPathGame& t) {
         t.advance(3.1);
         WalkPath::follow(t.game);
       },
       false},
      {"a tile change resets the three seconds",
       [](WalkPathGame& t) {
         // The two waits add up to five seconds, more than the limit of three. The walk survives
         // only because the step between them restarts the count.
         t.advance(2.5);
         t.arrive_at_destination();
         WalkPath::follow(t.game);
         t.advance(2.5);
         WalkPath::follow(t.game);
       },
       true},
      {"another destination ends it",
       [](WalkPathGame& t) {
         t.player.dest_x = 90;
         t.player.dest_y = 90;
         WalkPath::follow(t.game);
       },
       false},
      {"another map ends it",
       [](WalkPathGame& t) {
         t.game.map_index = 5;
         WalkPath::follow(t.game);
       },
       false},
      {"no hit points end it",
       [](WalkPathGame& t) {
         t.player.hp = 0;
         WalkPath::follow(t.game);
       },
       false},
      {"standing next to the goal ends it",
       [](WalkPathGame& t) {
         t.place(109, 100);
         t.player.action = 0;
         WalkPath::follow(t.game);
       },
       false},
      {"walking past next to the goal keeps it",
       [](WalkPathGame& t) {
         // This tile touches the goal diagonally, just as (109, 100) does on its side; what
         // differs from the row above is the action. The destination, now the player's own tile,
         // is not taken for a foreign one.
         t.place(109, 101);
         t.player.action = 1;
         WalkPath::follow(t.game);
       },
       true},
      {"standing on the goal ends it",
       [](WalkPathGame& t) {
         t.place(110, 100);
         t.player.action = 1;
         WalkPath::follow(t.game);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The walk state outlives a row, so the previous walk is ended and whatever the rows change on
    // the player and the map index is put back before the next start. The clock just runs on, as
    // each start takes a new start_time.
    WalkPath::cancel();
    place(100, 100);
    game.map_index = 4;
    player.hp = 40;
    ASSERT_TRUE(WalkPath::start(game, 110, 100));
    c.act(*this);
    EXPECT_EQ(WalkPath::state().active, c.still_active);
  }
}

// Ending the walk is not enough: the destination was still the waypoint (101, 100), and the player
// would keep trying to reach it.
TEST_F(WalkPathGame, StuckForThreeSecondsTheDestinationBecomesTheOwnTile) {
  ASSERT_TRUE(WalkPath::start(game, 110, 100));
  advance(3.1);
  WalkPath::follow(game);
  EXPECT_FALSE(WalkPath::state().active);
  EXPECT_EQ(player.dest_x, 100);
  EXPECT_EQ(player.dest_y, 100);
}

// The route runs along row 100 and the player lands six rows off it. The follower plans anew
// instead of ending the walk: same goal, index back at 0, and a start_time of 51, one second after
// the first start.
TEST_F(WalkPathGame, PushedFourTilesOffTheRouteReplansFromTheNewTile) {
  ASSERT_TRUE(WalkPath::start(game, 130, 100));
  advance(1.0);
  place(102, 106);
  WalkPath::follow(game);
  const WalkPathState& s = WalkPath::state();
  ASSERT_TRUE(s.active);
  EXPECT_EQ(s.route.front(), (WalkTile{102, 106}));
  EXPECT_EQ(s.route.back(), (WalkTile{130, 100}));
  EXPECT_EQ(s.route_index, 0u);
  EXPECT_FLOAT_EQ(s.start_time, 51.0f);
  EXPECT_EQ(player.dest_x, s.waypoint.x);
  EXPECT_EQ(player.dest_y, s.waypoint.y);
}

TEST_F(WalkPathGame, ThreeTilesOffKeepsTheRouteAndAimsBackAtIt) {
  ASSERT_TRUE(WalkPath::start(game, 130, 100));
  // A copy, because state() refers to the live route, which follow may replace.
  const std::vector<WalkTile> before = WalkPath::state().route;
  place(105, 103);
  WalkPath::follow(game);
  EXPECT_EQ(WalkPath::state().route, before);
  EXPECT_TRUE(WalkPath::state().active);
  EXPECT_EQ(WalkPath::state().route_index, 2u);  // the last of the nearest at distance 3
}

class WalkPathPrints : public WalkPathGame {};

TEST_F(WalkPathPrints, ATwoTileRouteIsNotSmoothedAndHasPrintsEveryFifteenPixels) {
  WalkPathState& s = WalkPath::state();
  // A route entry need not touch the one before it. Three tiles of 32 pixels make the 96 pixels
  // expected below.
  s.route = {{0, 0}, {3, 0}};
  WalkPath::build_footprints();
  ASSERT_EQ(s.polyline.size(), 2u);
  EXPECT_EQ(s.lengths, (std::vector<float>{0.0f, 96.0f}));
  ASSERT_EQ(s.footprints.size(), 6u);  // 14, 29, ..., 89 (< 96 - 4)
  for (std::size_t i = 0; i < s.footprints.size(); ++i) {
    const Footprint& f = s.footprints[i];
    EXPECT_FLOAT_EQ(f.distance, 14.0f + 15.0f * static_cast<float>(i));
    // Prints alternate between two sides of the line, 3.5 pixels off it and turned by 0.1 to the
    // same side.
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(f.x, f.distance, 1e-4);
    EXPECT_NEAR(f.y, 3.5f * side, 1e-4);
    EXPECT_NEAR(f.angle, 0.1f * side, 1e-6);
    // Negative times mean that the print has neither appeared nor begun to fade.
    EXPECT_FLOAT_EQ(f.shown, -1.0f);
    EXPECT_FLOAT_EQ(f.fade, -1.0f);
  }
}

TEST_F(WalkPathPrints, ALongerRouteIsSmoothedThreeTimes) {
  WalkPathState& s = WalkPath::state();
  s.route = {{0, 0}, {1, 0}, {2, 1}};
  WalkPath::build_footprints();
  // 3 -> 6 -> 12 -> 24 points.
  EXPECT_EQ(s.polyline.size(), 24u);
  // Smoothing rounds the corner but leaves both ends in place: tile (2, 1) is still pixel (64,
  // 32).
  EXPECT_FLOAT_EQ(s.polyline.front().x, 0.0f);
  EXPECT_FLOAT_EQ(s.polyline.back().x, 64.0f);
  EXPECT_FLOAT_EQ(s.polyline.back().y, 32.0f);
}

TEST_F(WalkPathPrints, APrintFarAlongShowsOnlyOnceTheTrailAndThePlayerReachIt) {
  ASSERT_TRUE(WalkPath::start(game, 140, 100));
  WalkPathState& s = WalkPath::state();
  // A straight route stays straight through the smoothing.
  ASSERT_FLOAT_EQ(s.lengths.back(), 40.0f * 32.0f);
  // The pointer leads into the state's own list, so nothing that rebuilds the list, such as
  // another start, may be called while it is in use.
  Footprint* far = nullptr;
  for (Footprint& f : s.footprints) {
    // Prints lie at 14 + 15 i pixels, so this is the one with i = 66.
    if (std::abs(f.distance - 1004.0f) < 0.5f) far = &f;
  }
  ASSERT_NE(far, nullptr);
  // The trail unrolls at 800 px a second: 1004 px take 1.255 s.
  advance(1.25);
  WalkPath::update_footprints(WalkPath::now_s());
  EXPECT_LT(far->shown, 0.0f);
  // After 1.26 s the trail has unrolled 1008 pixels and is past the print, so from here on only
  // the player's distance holds it back.
  advance(0.01);
  WalkPath::update_footprints(WalkPath::now_s());
  EXPECT_LT(far->shown, 0.0f) << "the player is still more than 448 px behind";
  // The follower measures the progress tile by tile as the player walks.
  for (int tile = 1; tile * 32 < 1004 - 449; ++tile) {
    WalkPath::update_progress({3200.0f + static_cast<float>(tile * 32), 3200.0f});
  }
  // Tile 100 is pixel 3200, so this puts the progress at 555 and leaves the print 449 pixels
  // ahead, one too many.
  WalkPath::update_progress({3200.0f + 1004.0f - 449.0f, 3200.0f});
  ASSERT_NEAR(s.progress, 1004.0f - 449.0f, 1e-3);
  WalkPath::update_footprints(WalkPath::now_s());
  EXPECT_LT(far->shown, 0.0f);
  // One pixel further the distance is exactly 448, which already counts as reached.
  WalkPath::update_progress({3200.0f + 1004.0f - 448.0f, 3200.0f});
  WalkPath::update_footprints(WalkPath::now_s());
  EXPECT_GE(far->shown, 0.0f);
  // The prints the player passed started fading.
  EXPECT_GE(s.footprints.front().fade, 0.0f);
}

TEST_F(WalkPathPrints, ProgressNeverGoesBack) {
  WalkPathState& s = WalkPath::state();
  s.route = {{0, 0}, {10, 0}};
  WalkPath::build_footprints();
  // The point is five pixels beside the line; its nearest spot on the line gives the progress.
  WalkPath::update_progress({100.0f, 5.0f});
  EXPECT_FLOAT_EQ(s.progress, 100.0f);
  WalkPath::update_progress({40.0f, 0.0f});
  EXPECT_FLOAT_EQ(s.progress, 100.0f);
  // A point beyond the end is held at the route's length, 10 tiles of 32 pixels.
  WalkPath::update_progress({500.0f, 0.0f});
  EXPECT_FLOAT_EQ(s.progress, 320.0f);
}

TEST_F(WalkPathPrints, CancelFadesTheShownPrintsOverFourTenthsOfASecond) {
  ASSERT_TRUE(WalkPath::start(game, 104, 100));
  WalkPathState& s = WalkPath::state();
  // One second unrolls 800 pixels, far more than this 128 pixel route, and no print is more than
  // 448 pixels away, so all of them are shown before the cancel.
  advance(1.0);
  WalkPath::update_footprints(WalkPath::now_s());
  ASSERT_FALSE(s.footprints.empty());
  for (const Footprint& f : s.footprints) ASSERT_GE(f.shown, 0.0f);
  WalkPath::cancel();
  EXPECT_FALSE(s.active);
  // The clock has not moved since the cancel, so this is the very time the prints received.
  const float faded_at = WalkPath::now_s();
  for (const Footprint& f : s.footprints) EXPECT_FLOAT_EQ(f.fade, faded_at);
  // Half of the 0.4 s has passed, hence an alpha of 0.5. The prints outlive the walk and go only
  // when update_footprints runs after their fade is over, here at 0.41 s.
  advance(0.2);
  WalkPath::update_footprints(WalkPath::now_s());
  ASSERT_FALSE(s.footprints.empty());
  EXPECT_NEAR(WalkPath::footprint_alpha(s.footprints.front(), WalkPath::now_s()), 0.5f, 1e-3);
  advance(0.21);
  WalkPath::update_footprints(WalkPath::now_s());
  EXPECT_TRUE(s.footprints.empty());
}

TEST_F(WalkPathPrints, ArcLengthsSegmentsAndPoints) {
  // The first segment is a 3-4-5 triangle scaled by ten, 50 long, and the second adds 10.
  const std::vector<WalkPoint> line{{0, 0}, {30, 40}, {30, 50}};
  const auto lengths = WalkPath::arc_lengths(line);
  EXPECT_EQ(lengths, (std::vector<float>{0.0f, 50.0f, 60.0f}));
  // The index stays within the two segments: distances before the start give 0 and those past the
  // end give 1. A distance exactly on a joint belongs to the segment that begins there.
  EXPECT_EQ(WalkPath::segment_index(lengths, -5.0f), 0u);
  EXPECT_EQ(WalkPath::segment_index(lengths, 50.0f), 1u);
  EXPECT_EQ(WalkPath::segment_index(lengths, 99.0f), 1u);
  float angle = 0.0f;
  const WalkPoint mid = WalkPath::point_at(line, lengths, 25.0f, &angle);
  EXPECT_FLOAT_EQ(mid.x, 15.0f);
  EXPECT_FLOAT_EQ(mid.y, 20.0f);
  EXPECT_NEAR(angle, std::atan2(40.0f, 30.0f), 1e-6);
  const WalkPoint end = WalkPath::point_at(line, lengths, 1000.0f);
  EXPECT_FLOAT_EQ(end.y, 50.0f);
  // A single point has no segment to interpolate on, so the point itself is returned for whatever
  // distance.
  const WalkPoint only = WalkPath::point_at({{7, 8}}, {0.0f}, 3.0f);
  EXPECT_FLOAT_EQ(only.x, 7.0f);
}

}  // namespace
