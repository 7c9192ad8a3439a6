// What the player has seen of each map: the seeing square, the flood fill of
// the reachable ground and the reveal it decides, the guide map's darkening
// layer, and the places the game steps and clears the records.
#include "client/effects/lighting/map_exploration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/guide_map.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/exploration_step.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::RecordingRenderer;

// The blend number expected of the darkening layer. When multiplying, 255 leaves the picture below
// as it is and smaller values darken it.
constexpr int kMultiply = 2;

// Tests build a map with make_map and open, pick it with select, walk with step_at and then read
// the record or the layer caught by the renderer. The ground must be opened before select, since
// the walkable count is already in the record when select returns. The first step then fills the
// reachable region and later steps add to what was seen.
class MapExplorationTest : public ::testing::Test {
 protected:
  MapExplorationTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    WeatherFx::instance().set_time_of_day(1);
  }
  ~MapExplorationTest() override {
    WeatherFx::instance().set_time_of_day(1);
    // Records are static and kept by map name, so a later test using the same name would otherwise
    // find this one's. The clock lambda captures this fixture and must be dropped as well.
    MapExploration::clear_all();
    qm::shared::set_time_ms_source({});
  }

  // A map of the given size with nothing walkable yet.
  void make_map(int width, int height) {
    map.map_size_x = static_cast<std::int16_t>(width);
    map.map_size_y = static_cast<std::int16_t>(height);
    // Clearing all tiles, not just those inside the new size, lets one test build several maps in
    // turn.
    for (MapTile& tile : map.tiles) tile.walkable = 0;
  }
  // Tiles x0..x1, y0..y1 (inclusive) become walkable.
  void open(int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) map.tile_at(x, y)->walkable = 1;
    }
  }
  // Coming back to a name gives the same record at the same address. After clear_all a test has to
  // select again.
  MapExploration& select(const std::string& name) {
    MapExploration::select_map(name, &map);
    MapExploration* r = MapExploration::current();
    EXPECT_NE(r, nullptr);
    return *r;
  }
  // Far enough after the last step for the day level to jump.
  void step_at(int x, int y) {
    now += 2000;
    MapExploration::update(x, y);
  }
  void night() { WeatherFx::instance().set_time_of_day(2); }
  // Records are stored row by row, so tile (x, y) sits at y * width + x.
  static int explored(const MapExploration& r, int x, int y) {
    return r.explored[static_cast<std::size_t>(y) * r.width + x];
  }
  static void set_explored(MapExploration& r, int x, int y, int value) {
    r.explored[static_cast<std::size_t>(y) * r.width + x] = static_cast<std::uint8_t>(value);
  }
  // The grey value of pixel (j, i) of a recorded layer.
  static int pixel(const RecordingRenderer::PixelsCall& draw, int j, int i) {
    // A pixel takes four bytes, and the first stands for the grey because the colour channels are
    // equal.
    return draw.pixels[(static_cast<std::size_t>(i) * draw.source_width + j) * 4];
  }

  // Declared first, so it is set up before the map and renderer and outlives them.
  qm::test::FreshStatics statics;
  std::int64_t now = 1000000;
  CMapData map{nullptr};
  RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
};

TEST_F(MapExplorationTest, MapsWithoutTheLayerAreNeverDarkened) {
  make_map(60, 60);
  open(0, 0, 59, 59);
  // An ordinary map draws its layer at night, so an empty list here is due to the name. The
  // vuzariv2 case at the end proves that the same setup does draw.
  night();
  for (const char* name : {"vuzariv", "VuZaRiV", "zazuvi", "ziraz", "default", "2ndmiddle",
                           "Middleland"}) {
    SCOPED_TRACE(name);
    select(name);
    step_at(30, 30);
    renderer.pixel_draws.clear();
    MapExploration::draw_guide_overlay(&renderer, 0, 0, 60, 60, 0, 0, 1, 1);
    EXPECT_TRUE(renderer.pixel_draws.empty());
  }
  // A name merely containing one of them is an ordinary map.
  select("vuzariv2");
  step_at(30, 30);
  renderer.pixel_draws.clear();
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 60, 60, 0, 0, 1, 1);
  EXPECT_EQ(renderer.pixel_draws.size(), 1u);
}

TEST_F(MapExplorationTest, OrdinaryMapClearByDayDarkAtNight) {
  make_map(100, 100);
  open(0, 0, 99, 99);
  select("arefarm");
  step_at(10, 10);
  MapExploration::draw_guide_overlay(&renderer, 5, 7, 100, 100, 0, 0, 1, 1);
  EXPECT_TRUE(renderer.pixel_draws.empty()) << "full day draws nothing";

  night();
  // The layer uses the day level stored by the last update, so night shows after a step, not at
  // the phase change itself.
  step_at(10, 10);
  EXPECT_FLOAT_EQ(MapExploration::day_level(), 0.0f);
  MapExploration::draw_guide_overlay(&renderer, 5, 7, 100, 100, 0, 0, 1, 1);
  ASSERT_EQ(renderer.pixel_draws.size(), 1u);
  const auto& draw = renderer.pixel_draws[0];
  EXPECT_EQ(draw.x, 5);
  EXPECT_EQ(draw.y, 7);
  EXPECT_EQ(draw.width, 100);
  EXPECT_EQ(draw.height, 100);
  EXPECT_EQ(draw.source_width, 100);
  EXPECT_EQ(draw.source_height, 100);
  EXPECT_EQ(draw.blend, kMultiply);
  // Tiles range from 42 unseen to 255 seen, and full night halves both: 255 becomes 127 and 42
  // becomes 21.
  EXPECT_EQ(pixel(draw, 10, 10), 127) << "explored";
  EXPECT_EQ(pixel(draw, 90, 90), 21) << "unexplored";
  EXPECT_EQ(draw.pixels[(90 * 100 + 90) * 4 + 1], 21);
  EXPECT_EQ(draw.pixels[(90 * 100 + 90) * 4 + 3], 255);
}

TEST_F(MapExplorationTest, PixelsShowTheirTilesAndOutsideCountsUnexplored) {
  make_map(40, 40);
  open(0, 0, 39, 39);
  MapExploration& r = select("arefarm");
  night();
  step_at(0, 0);
  // The step has marked the ground around (0, 0); wiping it leaves the single tile set below as
  // the one seen.
  std::fill(r.explored.begin(), r.explored.end(), 0);
  set_explored(r, 12, 21, 255);
  // Pixel (j, i) shows tile (10 + 2j, 20 + 0.5i): pixel (1, 2) is tile (12, 21).
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 20, 4, 10.0f, 20.0f, 2.0f, 0.5f);
  ASSERT_EQ(renderer.pixel_draws.size(), 1u);
  const auto& draw = renderer.pixel_draws[0];
  EXPECT_EQ(pixel(draw, 1, 2), 127);
  EXPECT_EQ(pixel(draw, 1, 3), 127) << "tile (12, 21.5) is still tile 21";
  // Row 1 is y = 20.5, which falls in tile row 20, just above the seen tile.
  EXPECT_EQ(pixel(draw, 1, 1), 21);
  EXPECT_EQ(pixel(draw, 19, 0), 21) << "tile 48 lies outside the map";
}

TEST_F(MapExplorationTest, DayLevelEasesOverFiveSecondsAndJumpsAfterAPause) {
  make_map(20, 20);
  open(0, 0, 19, 19);
  select("arefarm");
  step_at(5, 5);
  EXPECT_FLOAT_EQ(MapExploration::day_level(), 1.0f);
  night();
  // Half a second of the five takes 0.1 off the level, and the 999 ms below take 0.1998. That is
  // the longest whole-millisecond pause that still eases.
  now += 500;
  MapExploration::update(5, 5);
  EXPECT_NEAR(MapExploration::day_level(), 0.9f, 1e-5f);
  now += 999;
  MapExploration::update(5, 5);
  EXPECT_NEAR(MapExploration::day_level(), 0.7002f, 1e-4f);
  now += 1000;
  MapExploration::update(5, 5);
  EXPECT_FLOAT_EQ(MapExploration::day_level(), 0.0f) << "a second or more jumps";

  // Halfway to day an ordinary map keeps a clear circle around the centre
  // and darkens the rest by three quarters of the night's amount.
  WeatherFx::instance().set_time_of_day(1);
  // Five short steps of 0.1 are needed, as a single step of 2500 ms would jump straight to 1.
  for (int i = 0; i < 5; ++i) {
    now += 500;
    MapExploration::update(5, 5);
  }
  EXPECT_NEAR(MapExploration::day_level(), 0.5f, 1e-5f);
  // With all 400 tiles unseen, the bright centre can come from the clear circle alone.
  MapExploration::current()->explored.assign(400, 0);
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 100, 100, 0, 0, 0.2f, 0.2f);
  ASSERT_EQ(renderer.pixel_draws.size(), 1u);
  const auto& draw = renderer.pixel_draws[0];
  EXPECT_EQ(pixel(draw, 50, 50), 191) << "the centre is clear: 255 x 0.75";
  EXPECT_EQ(pixel(draw, 0, 0), 31) << "the corner is dark: 42 x 0.75";
}

TEST_F(MapExplorationTest, SeeingFadesWithDistance) {
  make_map(120, 120);
  open(0, 0, 119, 119);
  // Sight is full up to 15 tiles and gone at 25; 20 is half way and gives 127. Distance is
  // measured in a straight line: (15, 20) is exactly 25 away, so it gets 0 though neither offset
  // reaches 25.
  const struct {
    int dx, dy, value;
  } cases[] = {{0, 0, 255}, {10, 0, 255}, {15, 0, 255}, {20, 0, 127},
               {0, -20, 127}, {25, 0, 0}, {15, 20, 0}, {26, 0, 0}};
  MapExploration& r = select("arefarm");
  step_at(60, 60);
  for (const auto& c : cases) {
    EXPECT_EQ(explored(r, 60 + c.dx, 60 + c.dy), c.value) << c.dx << "," << c.dy;
  }
  // A lower value never replaces a higher one.
  step_at(80, 60);
  // From the new spot this tile is 20 away and would get 127, so 255 shows that the higher value
  // was kept.
  EXPECT_EQ(explored(r, 60, 60), 255);
  EXPECT_EQ(explored(r, 100, 60), 127);
}

TEST_F(MapExplorationTest, SeeingAtTheEdgeKeepsInsideTheMap) {
  make_map(30, 30);
  open(0, 0, 29, 29);
  MapExploration& r = select("arefarm");
  step_at(-5, 29);
  // The fill counts as done even though it reached nothing. Sight still works from outside: (0,
  // 29) is 5 tiles off and fully seen, while columns left of 0 have to be cut off, as in a
  // row-by-row array they would land in the row before.
  EXPECT_TRUE(r.filled);
  EXPECT_EQ(r.reached, 0) << "no fill from outside the map";
  EXPECT_EQ(explored(r, 0, 29), 255);
  EXPECT_EQ(explored(r, 29, 0), 0);
}

// Region A: 1000 tiles (rows 0..4 of a 200-wide map); region B: 2000 more,
// so A holds a third of the walkable ground.
TEST_F(MapExplorationTest, RegionRevealsAtNinetyEightPercentSeen) {
  make_map(200, 40);
  open(0, 0, 199, 4);
  open(0, 10, 199, 19);
  MapExploration& r = select("viderid");
  EXPECT_EQ(r.walkable_count, 3000);
  // Everything of A but x 196..199, (195, 0) and (195, 4): 978 tiles.
  for (int x = 0; x <= 195; ++x) {
    for (int y = 0; y <= 4; ++y) set_explored(r, x, y, 255);
  }
  set_explored(r, 195, 0, 0);
  set_explored(r, 195, 4, 0);

  // The fill starts here and finds 978 tiles already seen. Parts of region B come into sight too,
  // but reached_seen counts region A alone.
  step_at(0, 2);
  EXPECT_EQ(r.reached, 1000);
  EXPECT_EQ(r.reached_seen, 978);
  EXPECT_FALSE(r.revealed);

  // Only (195, 0) comes within sight of 200 from here.
  step_at(178, 1);
  // From (178, 1) the tile (195, 0) is 17.03 away and counts, (195, 4) at 17.26 just misses, and
  // column 196 starts at 18.
  EXPECT_EQ(r.reached_seen, 979);
  EXPECT_FALSE(r.revealed) << "979 of 1000 is not enough";
  EXPECT_FLOAT_EQ(MapExploration::reveal_progress(), 0.0f);

  // Now (195, 4) is exactly 17 away and brings the count to 980 of 1000, the 98 percent needed.
  step_at(178, 4);
  EXPECT_EQ(r.reached_seen, 980);
  ASSERT_TRUE(r.revealed);
  EXPECT_EQ(r.reveal_time, static_cast<std::uint32_t>(now));
  EXPECT_EQ(r.reached, 1000) << "a region of a quarter or more is not filled again";

  const std::int64_t at = now;
  const struct {
    std::int64_t after;
    float progress;
  } fade[] = {{0, 0.0f}, {900, 0.5f}, {1800, 1.0f}, {60000, 1.0f}};
  // Progress follows from the clock and the stored reveal time, with no update in between. The
  // fade lasts 1800 ms, so 900 gives one half, and it holds at 1 afterwards.
  for (const auto& f : fade) {
    now = at + f.after;
    EXPECT_NEAR(MapExploration::reveal_progress(), f.progress, 1e-5f) << f.after;
  }
}

TEST_F(MapExplorationTest, RegionUnderAQuarterNeverReveals) {
  make_map(200, 40);
  open(0, 0, 199, 4);    // 1000
  open(0, 10, 199, 29);  // 4000: A is a fifth of the ground
  MapExploration& r = select("viderid");
  // Every tile is marked seen, so the region's share, 1000 of 5000, is all that holds the reveal
  // back.
  std::fill(r.explored.begin(), r.explored.end(), 255);
  step_at(100, 2);
  EXPECT_EQ(r.reached, 1000);
  EXPECT_EQ(r.reached_seen, 1000);
  EXPECT_FALSE(r.revealed);
  step_at(100, 2);
  EXPECT_FALSE(r.revealed);
}

TEST_F(MapExplorationTest, TeleportIntoAnotherRegionFillsItOnlyAfterASmallRegion) {
  // With last row 1, region A has 200 of 2200 tiles, under a quarter, so stepping into B fills
  // again and finds 2000. With last row 9 it has 1000 of 3000, and the first fill stays.
  const struct {
    int a_last_row;  // region A is rows 0..a_last_row, B rows 20..39
    bool refilled;
  } cases[] = {{1, true}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a_last_row);
    // Both cases use the same map name, so the old record must go before the ground changes.
    MapExploration::clear_all();
    make_map(100, 40);
    open(0, 0, 99, c.a_last_row);
    open(0, 20, 99, 39);
    MapExploration& r = select("arefarm");
    step_at(50, 0);
    const int a_size = 100 * (c.a_last_row + 1);
    EXPECT_EQ(r.reached, a_size);
    step_at(50, 39);
    EXPECT_EQ(r.reached, c.refilled ? 2000 : a_size);
    // Back in A: the ground reached now is a quarter or more, no new fill.
    step_at(50, 0);
    EXPECT_EQ(r.reached, c.refilled ? 2000 : a_size);
  }
}

TEST_F(MapExplorationTest, FillFromABlockedTileTakesTheGroundAround) {
  make_map(60, 60);
  open(0, 0, 59, 19);
  MapExploration& r = select("arefarm");
  // Standing in a doorway 8 rows below the ground: the square reaches row 19.
  step_at(30, 27);
  // Rows 0 to 19 give 20 x 60 = 1200 tiles, and the blocked tile stood on adds one.
  EXPECT_EQ(r.reached, 1200 + 1);
  // The first fill covered the whole ground and would not be repeated, so the second try needs a
  // new record.
  MapExploration::clear_all();
  MapExploration& again = select("arefarm");
  step_at(30, 28);
  EXPECT_EQ(again.reached, 1) << "nine rows away only the blocked tile itself";
}

TEST_F(MapExplorationTest, RecordsStayPerMapAcrossMapChanges) {
  make_map(50, 50);
  open(0, 0, 49, 49);
  MapExploration& first = select("arefarm");
  step_at(10, 10);
  EXPECT_EQ(explored(first, 10, 10), 255);
  select("elvine");
  step_at(40, 40);
  MapExploration& back = select("arefarm");
  EXPECT_EQ(&back, &first);
  EXPECT_EQ(explored(back, 10, 10), 255);
  EXPECT_EQ(explored(back, 40, 40), 0);
  // Three selections but two names, so two records.
  EXPECT_EQ(MapExploration::records().size(), 2u);

  // A null or empty map changes nothing.
  MapExploration::select_map("elsewhere", nullptr);
  EXPECT_EQ(MapExploration::current(), &first);
  make_map(0, 50);
  MapExploration::select_map("elsewhere", &map);
  EXPECT_EQ(MapExploration::current(), &first);
}

TEST_F(MapExplorationTest, TilesBeyondTheGridAreNotWalkable) {
  make_map(760, 4);
  // The map claims 760 columns but tiles exist for 752, so the loop stops there. Columns 752 to
  // 759 still have a place in the record and must read as blocked.
  for (int x = 0; x < 752; ++x) map.tile_at(x, 0)->walkable = 1;
  MapExploration& r = select("arefarm");
  EXPECT_EQ(r.walkable_count, 752);
  EXPECT_EQ(r.walkable[755], 0);
}

TEST_F(MapExplorationTest, DarkMapDarkensByDayUntilTheRevealFadesIn) {
  make_map(40, 40);
  open(0, 0, 39, 39);
  MapExploration& r = select("viderid");
  // With everything seen, the first step reveals the map at once. One tile is darkened afterwards
  // to show the fade, and the reveal stands.
  std::fill(r.explored.begin(), r.explored.end(), 255);
  step_at(20, 20);
  set_explored(r, 0, 0, 0);
  EXPECT_TRUE(r.revealed);
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 40, 40, 0, 0, 1, 1);
  ASSERT_EQ(renderer.pixel_draws.size(), 1u);
  // The clock has not moved since the reveal, so its progress is 0 and the unseen tile shows the
  // plain floor of 42.
  EXPECT_EQ(pixel(renderer.pixel_draws[0], 0, 0), 42) << "no clear circle on a dark map";
  EXPECT_EQ(pixel(renderer.pixel_draws[0], 20, 20), 255);

  now += 900;
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 40, 40, 0, 0, 1, 1);
  ASSERT_EQ(renderer.pixel_draws.size(), 2u);
  // Half way through the fade an unseen tile counts as 127 of 255 seen: 127 x 213 / 255 is 106,
  // plus 42 makes 148.
  EXPECT_EQ(pixel(renderer.pixel_draws[1], 0, 0), 127 * 213 / 255 + 42) << "the reveal lifts the floor";

  now += 900;
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 40, 40, 0, 0, 1, 1);
  EXPECT_EQ(renderer.pixel_draws.size(), 2u) << "fully revealed: nothing left to darken";
}

TEST_F(MapExplorationTest, NothingDrawnWithoutARecordOrWithAnEmptyView) {
  // Night would darken an ordinary map, so each empty result below comes from the missing record,
  // the null renderer, the zero width or the scale that is not positive.
  night();
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 10, 10, 0, 0, 1, 1);
  make_map(10, 10);
  select("arefarm");
  step_at(5, 5);
  MapExploration::draw_guide_overlay(nullptr, 0, 0, 10, 10, 0, 0, 1, 1);
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 0, 10, 0, 0, 1, 1);
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 10, 10, 0, 0, 0, 1);
  MapExploration::draw_guide_overlay(&renderer, 0, 0, 10, 10, 0, 0, 1, -1);
  EXPECT_TRUE(renderer.pixel_draws.empty());
}

// Puts a game and a player at (64, 64) of a 128 x 128 map on top of the base fixture, so that the
// tests go through step_map_exploration, the guide map and the mode change instead of calling the
// record directly. The exploration clock is still the base's `now`; the game's now_ms is set apart
// from it.
class ExplorationInTheGame : public MapExplorationTest {
 protected:
  ExplorationInTheGame() {
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    mouse_cursor::set_event(0);
    // The settings are shared by the whole process, so the display section is saved here and put
    // back by the destructor. Zoom is turned off so that one pixel of the guide map is one tile.
    saved_display_ = ConfigManager::get().display;
    ConfigManager::get().display.zoomMap = false;
    GameModeManager::instance().initialize(&game);
    game.map_data = std::make_unique<CMapData>(nullptr);
    game.map_key = "arefarm";
    game.map_index = 6;
    game.map_data->map_size_x = 128;
    game.map_data->map_size_y = 128;
    player.tile_x = 64;
    player.tile_y = 64;
    game.player = &player;
    game.now_ms = 100000;
  }
  ~ExplorationInTheGame() override {
    // This runs while the members are still alive: the manager lets go of the game, and the game
    // of the player, which is destroyed before it. The renderer belonged to a scope inside the
    // test and is already gone.
    GameModeManager::instance().reset();
    game.player = nullptr;
    game.renderer = nullptr;
    ConfigManager::get().display = saved_display_;
  }

  // Declared before the game, so it is in place while the game is built and until it is destroyed.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  ConfigManager::DisplaySection saved_display_;
};

TEST_F(ExplorationInTheGame, FrameStepFollowsThePlayerAndTheGuideMapDarkens) {
  night();
  now += 2000;
  step_map_exploration(game);
  ASSERT_NE(MapExploration::current(), nullptr);
  // The record is filed under the game's map_key, not its map_index.
  EXPECT_EQ(MapExploration::current(), &MapExploration::records().at("arefarm"));
  EXPECT_EQ(explored(*MapExploration::current(), 64, 64), 255);

  qm::test::RecordingRendererScope scope(std::make_shared<qm::test::CallRecord>());
  ASSERT_TRUE(scope.ok());
  // The scope has made its recorder the current renderer. The game gets it through the usual
  // getter, and the cast below opens up its recorded calls.
  game.renderer = qm::shared::render::get_renderer();
  auto* recording = dynamic_cast<RecordingRenderer*>(game.renderer);
  ASSERT_NE(recording, nullptr);
  qm::test::RecordingText text;
  DialogBox_GuideMap guide(&game);
  guide.on_draw();
  ASSERT_EQ(recording->pixel_draws.size(), 1u);
  const auto& draw = recording->pixel_draws[0];
  EXPECT_EQ(draw.blend, kMultiply);
  EXPECT_EQ(draw.x, guide.x);
  EXPECT_EQ(draw.y, guide.y);
  EXPECT_EQ(draw.width, 128);
  EXPECT_EQ(pixel(draw, 64, 64), 127) << "one tile per pixel: the player's tile is seen";
  // The corner is about 90 tiles from the player, far out of sight, so it has the night floor:
  // half of 42.
  EXPECT_EQ(pixel(draw, 0, 0), 21);
}

TEST_F(ExplorationInTheGame, LeavingForTheMenuLoginOrLostConnectionForgetsTheRecords) {
  const struct {
    std::uint8_t mode;
    bool cleared;
  } cases[] = {{0, true}, {5, true}, {8, true}, {1, false}, {10, false}, {16, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // Stepping in every round makes a record again after a mode that cleared them, so each case
    // starts with something to lose.
    step_map_exploration(game);
    ASSERT_NE(MapExploration::current(), nullptr);
    game.change_game_mode(c.mode);
    EXPECT_EQ(MapExploration::records().empty(), c.cleared);
    EXPECT_EQ(MapExploration::current() == nullptr, c.cleared);
  }
}

}  // namespace
