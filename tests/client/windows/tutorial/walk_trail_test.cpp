// The walk-to trail over a hand-filled object window: where its dots lie,
// which NPC it leads to, how often it looks again, its pulse, when it stays
// away, and the world pass drawing it under the objects.
#include "client/windows/tutorial/walk_trail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::client::navi::state;
using Shape = qm::test::RecordingRenderer::ShapeCall;
using Tile = std::pair<int, int>;

// Tests name cells by world tile; cell() subtracts this pivot to get the offset into the window,
// so tile 130 is offset 30. Every tile used here is 100 or more, which keeps the offsets from
// going negative.
constexpr int kPivot = 100;
constexpr int kGuard = 21;
constexpr int kShopkeeper = 15;
constexpr std::int64_t kStart = 70000;

// Holds one game with a map, a player at (130, 130) and a two-step guide whose first step leads to
// kGuard. Tests place objects with put(), move time by assigning `now`, and read the trail back
// from the shapes the recording renderer collected.
class WalkTrail : public ::testing::Test {
 protected:
  // Also called by hand in the middle of a test, so it must rebuild everything it covers: a fresh
  // map without objects, the player pointer and the guide state. It leaves `now` and the settings
  // alone.
  void SetUp() override {
    ASSERT_TRUE(scope.ok());
    qm::shared::set_time_ms_source([this] { return now; });
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivot, kPivot);
    player.name = "Ana";
    player.object_id = 7;
    player.appearance_type = 1;
    player.hp = 10;
    player.x = 130;
    player.y = 130;
    game.player = &player;
    // The guide state is shared by the whole process and also carries the trail's search memory
    // (walk_search_type). Starting from a new value lets the first draw search at once, whatever
    // ran before.
    state() = qm::client::navi::NaviState{};
    state().loaded = true;
    qm::client::navi::NaviStep walk;
    walk.id = "walk";
    walk.text = "Find the guard";
    walk.walk_to = kGuard;
    qm::client::navi::NaviStep talk;
    talk.id = "talk";
    talk.text = "Talk to him";
    state().steps = {walk, talk};
    state().progress_known = true;
    state().finished = false;
  }
  void TearDown() override {
    // The installed clock captures `this`, so it has to be dropped before the fixture goes away.
    qm::shared::set_time_ms_source({});
    state() = qm::client::navi::NaviState{};
    // `player` is declared after `game` and therefore destroyed first; clearing the pointer keeps
    // the game from holding a dead player.
    game.player = nullptr;
  }

  // The pointer from cell_at_offset is dereferenced unchecked, so (x, y) must lie in the window
  // and the map must exist. The reference dies when SetUp replaces the map.
  MapCell& cell(int x, int y) { return *game.map_data->cell_at_offset(x - kPivot, y - kPivot); }
  void put(int x, int y, int type) {
    MapCell& c = cell(x, y);
    c.object_type = static_cast<std::int16_t>(type);
    // The id comes from the column only: two objects with the same x would share it.
    c.object_id = static_cast<std::uint16_t>(1000 + x);
    c.name = "npc";
  }
  void clear(int x, int y) { cell(x, y).reset(); }

  std::vector<Shape> round_fills() const {
    std::vector<Shape> out;
    for (const Shape& s : recorder()->shapes) {
      if (s.kind == Shape::kRoundFill) out.push_back(s);
    }
    return out;
  }
  // The cast is unchecked and relies on `scope` having installed the recording renderer, which
  // SetUp asserts first.
  static qm::test::RecordingRenderer* recorder() {
    return static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  }
  // Draws one frame with the view's origin at (origin_x, origin_y) and no
  // pixel offset; the tiles of the inner dots, in order.
  std::vector<Tile> trail(int origin_x = 120, int origin_y = 120, int offset_x = 0, int offset_y = 0) {
    // The recorder keeps adding to its list, so it is emptied to leave just this frame's shapes.
    recorder()->shapes.clear();
    qm::client::navi::draw_walk_path(game, origin_x, origin_y, offset_x, offset_y);
    std::vector<Tile> tiles;
    for (const Shape& s : round_fills()) {
      // Each dot is an 11-pixel outer and a 7-pixel inner circle; keeping the inner one gives one
      // tile per dot.
      if (s.width != 7) continue;
      // Undoes the drawing position, tile * 32 - offset + 13 from the view's origin. With origin
      // 120 and no offset, an x of 397 gives (397 - 13) / 32 + 120 = 132.
      tiles.emplace_back((s.x - 13 + offset_x) / 32 + origin_x, (s.y - 13 + offset_y) / 32 + origin_y);
    }
    return tiles;
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  std::int64_t now = kStart;
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  // Must stay below `record`: members are initialised in declaration order and this one reads it.
  qm::test::RecordingRendererScope scope{record};
};

TEST_F(WalkTrail, DotsOnEverySecondTileTowardTheTarget) {
  struct Case {
    Tile target;
    std::vector<Tile> dots;
  };
  // The player stands at (130, 130), and the longer axis gives the number of steps. For (136, 133)
  // that is 6, so steps 2, 4 and 6 give (132, 131), (134, 132) and (136, 133). An odd distance
  // ends one tile short: at 3 steps only step 2 has a dot. Targets one or two tiles away get none.
  const Case cases[] = {
      {{140, 130}, {{132, 130}, {134, 130}, {136, 130}, {138, 130}, {140, 130}}},
      {{132, 130}, {}},
      {{131, 131}, {}},
      {{133, 130}, {{132, 130}}},
      {{136, 133}, {{132, 131}, {134, 132}, {136, 133}}},
      // Steps are cut toward the player, not down.
      {{124, 129}, {{128, 130}, {126, 130}, {124, 129}}},
      {{129, 124}, {{130, 128}, {130, 126}, {129, 124}}},
      {{130, 119}, {{130, 128}, {130, 126}, {130, 124}, {130, 122}, {130, 120}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target.first) + "," + std::to_string(c.target.second));
    // The clock stands still through the loop, so without this the search limit would keep the
    // previous case's target. Zero differs from kGuard, and a changed type lifts the limit.
    state().walk_search_type = 0;  // search at once
    put(c.target.first, c.target.second, kGuard);
    EXPECT_EQ(trail(), c.dots);
    clear(c.target.first, c.target.second);
  }
}

TEST_F(WalkTrail, DotsSitInTheirTilesUnderTheView) {
  put(140, 130, kGuard);
  recorder()->shapes.clear();
  qm::client::navi::draw_walk_path(game, 125, 126, 8, 4);
  const std::vector<Shape> fills = round_fills();
  // The target is 10 steps away, which makes five dots of two circles each.
  ASSERT_EQ(fills.size(), 10u);
  // Outer then inner for each dot; the first dot is on tile (132, 130).
  const int sx = (132 - 125) * 32 - 8;
  // Here sy is 4 * 32 - 4 = 124, so the outer circle starts at y 135 and the inner at 137. Both
  // centre on pixel 16 of the tile: 11 + 5 and 13 + 3.
  const int sy = (130 - 126) * 32 - 4;
  EXPECT_EQ(fills[0].x, sx + 11);
  EXPECT_EQ(fills[0].y, sy + 11);
  EXPECT_EQ(fills[0].width, 11);
  EXPECT_EQ(fills[0].height, 11);
  EXPECT_EQ(fills[0].radius, 5);
  EXPECT_EQ(fills[1].x, sx + 13);
  EXPECT_EQ(fills[1].y, sy + 13);
  EXPECT_EQ(fills[1].width, 7);
  EXPECT_EQ(fills[1].radius, 3);
  EXPECT_EQ(fills[0].color.r, 255);
  EXPECT_EQ(fills[0].color.g, 214);
  EXPECT_EQ(fills[0].color.b, 110);
  EXPECT_EQ(fills[1].color.r, 255);
  EXPECT_EQ(fills[1].color.g, 226);
  EXPECT_EQ(fills[1].color.b, 140);
  for (std::size_t i = 0; i + 1 < fills.size(); i += 2) {
    // Integer division: an inner alpha of 150 goes with 50 outside, and 91 with 30.
    EXPECT_EQ(fills[i].color.a, fills[i + 1].color.a / 3);
  }
}

TEST_F(WalkTrail, TakesTheNearestOfItsTypeUnderNinetySixTiles) {
  player.x = 100;
  player.y = 100;
  struct Case {
    std::vector<std::pair<Tile, int>> objects;
    bool found;
    Tile want;
  };
  // Distance is the sum of both axes and must stay below 96: (180, 116) is 80 + 16 = 96 and is
  // refused, (180, 115) is 95 and is taken. In the tie, (103, 100) is placed first and still loses
  // to column 100, so placement order does not decide.
  const Case cases[] = {
      {{{{180, 116}, kGuard}}, false, {}},
      {{{{180, 115}, kGuard}}, true, {180, 115}},
      {{{{110, 100}, kGuard}, {{105, 100}, kGuard}}, true, {105, 100}},
      {{{{105, 100}, kShopkeeper}, {{110, 100}, kGuard}}, true, {110, 100}},
      // Equal distances: the first column wins.
      {{{{103, 100}, kGuard}, {{100, 103}, kGuard}}, true, {100, 103}},
      {{{{104, 104}, kShopkeeper}}, false, {}},
      {{}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want.first);
    for (const auto& [tile, type] : c.objects) put(tile.first, tile.second, type);
    int x = -1;
    int y = -1;
    EXPECT_EQ(qm::client::navi::find_walk_target(game, kGuard, x, y), c.found);
    if (c.found) {
      EXPECT_EQ(Tile(x, y), c.want);
    }
    // Cells outlive the case, so a leftover guard could be the nearest one in the next.
    for (const auto& [tile, type] : c.objects) clear(tile.first, tile.second);
  }
}

TEST_F(WalkTrail, FindsNothingWithoutAMapOrAPlayer) {
  put(140, 130, kGuard);
  int x = -1;
  int y = -1;
  game.player = nullptr;
  EXPECT_FALSE(qm::client::navi::find_walk_target(game, kGuard, x, y));
  game.player = &player;
  // Finding the guard with both parts present shows that the refusals come from the missing player
  // or map, not from a badly placed object.
  EXPECT_TRUE(qm::client::navi::find_walk_target(game, kGuard, x, y));
  game.map_data.reset();
  EXPECT_FALSE(qm::client::navi::find_walk_target(game, kGuard, x, y));
  // Drawing has to cope with a missing map too, not just the search.
  EXPECT_TRUE(trail().empty());
}

TEST_F(WalkTrail, LooksForTheTargetAtMostEveryQuarterSecond) {
  put(140, 130, kGuard);
  EXPECT_EQ(trail().size(), 5u);
  // The guard walks away: the old trail stays until 250 ms have passed.
  clear(140, 130);
  put(130, 140, kGuard);
  now = kStart + 100;
  EXPECT_EQ(trail().back(), Tile(140, 130));
  // The limit is strict: at exactly 250 ms the old target still stands, and 251 ms is the first
  // moment that searches again.
  now = kStart + 250;
  EXPECT_EQ(trail().back(), Tile(140, 130));
  now = kStart + 251;
  EXPECT_EQ(trail().back(), Tile(130, 140));
  // It leaves the window: gone after the next search, and not looked for
  // again before another 250 ms even though it is back at once.
  clear(130, 140);
  // 502 is 251 ms after the search at 251. That search finds nothing, and a miss restarts the wait
  // just like a hit, so the next one is due at 753.
  now = kStart + 502;
  EXPECT_TRUE(trail().empty());
  put(136, 130, kGuard);
  now = kStart + 600;
  EXPECT_TRUE(trail().empty());
  now = kStart + 753;
  EXPECT_EQ(trail().back(), Tile(136, 130));
}

TEST_F(WalkTrail, AStepNamingAnotherTypeSearchesAtOnce) {
  put(140, 130, kGuard);
  put(130, 136, kShopkeeper);
  EXPECT_EQ(trail().back(), Tile(140, 130));
  // SetUp gives the second step no target, so it gets one here before it becomes the current step.
  state().steps[1].walk_to = kShopkeeper;
  state().current_index = 1;
  // Only 10 ms after the first search, well inside the 250 ms limit; the change of type alone has
  // to trigger the new one.
  now = kStart + 10;
  EXPECT_EQ(trail().back(), Tile(130, 136));
}

TEST_F(WalkTrail, WaveRunsFromThePlayerTowardTheTarget) {
  struct Case {
    std::uint32_t c;
    int alpha;
  };
  // 15000 is ten whole periods of 1500 ms, so `c` is the position within one. Alpha climbs from 33
  // to 150 at 675 and sinks back by 1500. At 337 it is 33 + 117 * 337 / 675 = 91, at 1000 it is 33
  // + 117 * 500 / 825 = 103, both cut down.
  const Case cases[] = {{0, 33}, {675, 150}, {1000, 103}, {1499, 33}, {1500, 33}, {337, 91}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(qm::client::navi::walk_dot_alpha(15000 + c.c, 1), c.alpha);
    // Each dot runs 160 ms behind the one before it.
    for (int k = 2; k <= 12; ++k) {
      EXPECT_EQ(qm::client::navi::walk_dot_alpha(15000 + c.c + (k - 1) * 160, k), c.alpha) << k;
    }
  }
  put(140, 130, kGuard);
  // Puts the first dot at its peak; the second is 160 ms behind, at 515, and still climbing.
  now = 15000 + 675;
  trail();
  const std::vector<Shape> fills = round_fills();
  ASSERT_EQ(fills.size(), 10u);
  EXPECT_EQ(fills[1].color.a, 150);
  EXPECT_LT(fills[3].color.a, 150);
  EXPECT_EQ(fills[3].color.a, qm::client::navi::walk_dot_alpha(15000 + 675, 2));
}

TEST_F(WalkTrail, StaysAwayWhileTheGuideDoesNotRun) {
  put(140, 130, kGuard);
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture; they reach the game through the
    // parameter and the rest through global state.
    void (*change)(CGame&);
  };
  const Case cases[] = {
      {"progress not known", [](CGame&) { state().progress_known = false; }},
      {"tutorial finished", [](CGame&) { state().finished = true; }},
      {"guide switched off", [](CGame&) { ConfigManager::get().display.navi_enabled = false; }},
      {"no steps", [](CGame&) { state().steps.clear(); }},
      {"step without walk_to", [](CGame&) { state().current_index = 1; }},
      {"no player", [](CGame& g) { g.player = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(game);
    EXPECT_TRUE(trail().empty());
    // Undoes the change by building the fixture anew. The map is empty afterwards and the settings
    // are untouched, hence the two lines that follow. Without them the next case would pass for
    // the wrong reason.
    SetUp();
    ConfigManager::get().display.navi_enabled = true;
    put(140, 130, kGuard);
  }
  // A folded bubble keeps the trail.
  state().minimized = true;
  EXPECT_EQ(trail().size(), 5u);
}

TEST_F(WalkTrail, WorldPassDrawsTheTrailUnderTheView) {
  put(140, 130, kGuard);
  Screen_OnGame screen(&game);
  recorder()->shapes.clear();
  // The view's top-left tile is the pivot plus the view tile: (120, 118).
  screen.draw_world_objects(kPivot, kPivot, 20, 18, 8, 4, 5, 5);
  std::vector<Tile> dots;
  for (const Shape& s : round_fills()) {
    // The world pass may record other round fills, so the inner dots are picked by width and green
    // value. Adding 8 and 4 takes the pixel offset back out before dividing by the tile size.
    if (s.width == 7 && s.color.g == 226) dots.emplace_back((s.x - 13 + 8) / 32 + 120, (s.y - 13 + 4) / 32 + 118);
  }
  EXPECT_EQ(dots, (std::vector<Tile>{{132, 130}, {134, 130}, {136, 130}, {138, 130}, {140, 130}}));
}

}  // namespace
