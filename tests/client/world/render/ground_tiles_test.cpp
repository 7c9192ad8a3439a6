// The ground layer's batches over a map fixture with recording sheets: which
// tiles go to which sheet and where, the order of the sheets, holes, the
// map's edges, and the crusade markers that remain with the 3D view on.
#include "client/world/render/ground_tiles.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace render = qm::shared::render;
using qm::test::RecordingSprite;

// Counts the loads a batch asks for.
class LoadCountingSheet : public RecordingSprite {
 public:
  // Starts unloaded, so the first batch that uses the sheet has to ask for a load.
  LoadCountingSheet() { unload(); }
  void ensure_loaded() override {
    // Counts requests rather than real loads: a count that stays at 1 shows that the collector did
    // not even call this for a loaded sheet.
    ++loads;
    RecordingSprite::ensure_loaded();
  }
  int loads = 0;
};

class GroundTiles : public ::testing::Test {
 protected:
  // The screen takes the game's address, so it is declared after the game. The shared layout and
  // projection are reset because other tests may have changed them.
  GroundTiles() : screen(&game) {
    render::get_screen_layout() = render::ScreenLayout{};
    render::view_projection_state() = render::ViewProjectionState{};
    game.map_data = std::make_unique<CMapData>(&game);
    // The player is a member of the fixture and the game only points at it.
    game.player = &player;
  }
  ~GroundTiles() override {
    // Members are destroyed in reverse order, the player before the game, so the game must let go
    // of the pointer first.
    game.player = nullptr;
    render::view_projection_state() = render::ViewProjectionState{};
  }

  void put(int c, int r, int sheet, int frame) {
    MapTile* tile = game.map_data->tile_at(c, r);
    // A failure here leaves put() but not the test that called it; the test goes on and is
    // reported as failed.
    ASSERT_NE(tile, nullptr);
    tile->tile_sprite = static_cast<std::int16_t>(sheet);
    tile->tile_frame = static_cast<std::int16_t>(frame);
  }
  // Returns the recorder so a test can read its load count after the sheet has been registered.
  LoadCountingSheet* sheet(int number) {
    auto* s = new LoadCountingSheet();
    game.tile_sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }
  // The arguments run column, x remainder, row, y remainder. The view in pixels is 32 * column +
  // px and 32 * row + py.
  std::vector<GroundBatch> collect(int column, int px, int row, int py) {
    return collect_ground_batches(*game.map_data, game.tile_sprites, column, px, row, py, 800,
                                  600);
  }
  static std::size_t tile_count(const std::vector<GroundBatch>& batches) {
    std::size_t n = 0;
    for (const auto& b : batches) n += b.tiles.size();
    return n;
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  Screen_OnGame screen;
};

// Rows 19..40 and columns 9..37 (29 x 22 on 800 x 600) around view tile
// (10, 20); sheets in the order their first tile comes, row by row.
TEST_F(GroundTiles, OneBatchPerSheetInFirstAppearanceOrder) {
  sheet(5);
  sheet(3);
  sheet(9);
  // The frame encodes the tile's place: column 12, row 25 gives 1225. Rows stay below 100, so no
  // two tiles share a frame and a swapped or shifted tile shows up. Tile (9, 19) has an even sum,
  // which makes sheet 5 the first to appear.
  for (int r = 19; r <= 40; ++r)
    for (int c = 9; c <= 37; ++c) put(c, r, (c + r) % 2 == 0 ? 5 : 3, (c * 100 + r) % 30000);
  // Takes the place of a tile of sheet 5, so the total stays at 29 * 22 = 638 while sheet 9 gets a
  // single tile, first met after the other two.
  put(20, 30, 9, 4);
  put(8, 19, 9, 1);   // left of the screen's columns
  put(9, 41, 9, 1);   // below its rows
  // 10 * 32 + 5 = 325 and 20 * 32 + 7 = 647, the view the positions below are worked out from.
  const auto batches = collect(10, 5, 20, 7);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].sheet, 5);
  EXPECT_EQ(batches[1].sheet, 3);
  EXPECT_EQ(batches[2].sheet, 9);
  EXPECT_EQ(batches[2].tiles.size(), 1u);
  EXPECT_EQ(tile_count(batches), 29u * 22u);
  // Tile (c, r) at (32c - view x - 16, 32r - view y - 16), view (325, 647).
  for (const auto& b : batches) {
    ASSERT_EQ(b.sprite, game.tile_sprites.get(static_cast<std::uint64_t>(b.sheet)));
    for (const GroundTile& t : b.tiles) {
      // Turns the position back into a tile: x = -53 gives (-53 + 341) / 32 = 9. The division
      // drops any remainder, so the two checks that follow are what prove the position exact.
      const int c = (t.x + 325 + 16) / 32;
      const int r = (t.y + 647 + 16) / 32;
      ASSERT_EQ(32 * c - 325 - 16, t.x);
      ASSERT_EQ(32 * r - 647 - 16, t.y);
      ASSERT_EQ(t.frame, b.sheet == 9 ? 4 : (c * 100 + r) % 30000) << c << "," << r;
    }
  }
  // The corners of the gathered area: the first tile is at (-53, -55) and the last at (843, 617),
  // so the layer reaches past all four sides of the 800 x 600 screen.
  EXPECT_EQ(batches[0].tiles.front().x, 32 * 9 - 325 - 16);
  EXPECT_EQ(batches[0].tiles.front().y, 32 * 19 - 647 - 16);
  EXPECT_EQ(batches[1].tiles.back().x, 32 * 37 - 325 - 16);
  EXPECT_EQ(batches[1].tiles.back().y, 32 * 40 - 647 - 16);
}

TEST_F(GroundTiles, OrderDoesNotDependOnSheetNumbers) {
  // Each pair is tried both ways round, so a batch order sorted by number would fail in one of the
  // two.
  const int numbers[][2] = {{1, 900}, {900, 1}, {313, 19}, {19, 313}};
  for (const auto& pair : numbers) {
    game.tile_sprites.clear();
    sheet(pair[0]);
    sheet(pair[1]);
    // The view takes in rows 4 to 25, so rows 4 to 9 show the first sheet and the rest the second.
    // The loops also cover every visible tile again, leaving none from the round before.
    for (int r = 0; r <= 30; ++r)
      for (int c = 0; c <= 40; ++c) put(c, r, r < 10 ? pair[0] : pair[1], 0);
    const auto batches = collect(5, 0, 5, 0);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].sheet, pair[0]);
    EXPECT_EQ(batches[1].sheet, pair[1]);
  }
}

// At the map's edges the tiles past it are left out, nothing wraps.
TEST_F(GroundTiles, MapEdgesAreNotCrossed) {
  sheet(7);
  for (int r = 0; r < kMapGridSize; r += 1) {
    // Both side strips are filled over the full height. A column that wrapped round to the other
    // side would find a real tile there and raise the count.
    for (int c = 0; c < 60; ++c) put(c, r, 7, 0);
    for (int c = kMapGridSize - 60; c < kMapGridSize; ++c) put(c, r, 7, 0);
  }
  const struct {
    // On open ground the view holds 29 columns from column - 1 and 22 rows from row - 1. At column
    // 740 only 739 to 751 exist, which makes 13, and the first stands at -32 - 16 = -48. With
    // column 751 and remainder 31, column 750 is at -32 - 31 - 16 = -79.
    int column, px, row, py;
    std::size_t tiles;
    int min_x;
  } cases[] = {
      {0, 5, 0, 3, 28u * 21u, -21},          // column and row -1 skipped
      {1, 0, 1, 0, 29u * 22u, -48},          // column 0 is the first
      {740, 0, 740, 0, 13u * 13u, -48},      // only up to 751
      {751, 31, 0, 0, 2u * 21u, -79},        // two columns left
  };
  for (const auto& c : cases) {
    const auto batches = collect(c.column, c.px, c.row, c.py);
    ASSERT_EQ(batches.size(), 1u) << c.column;
    EXPECT_EQ(tile_count(batches), c.tiles) << c.column;
    // Larger than any position on the screen, so the first tile replaces it.
    int min_x = 100000;
    for (const auto& t : batches[0].tiles) min_x = std::min(min_x, t.x);
    EXPECT_EQ(min_x, c.min_x) << c.column;
  }
}

TEST_F(GroundTiles, TilesNamingNoSheetAreHoles) {
  sheet(4);
  // A number that is registered but holds no sprite, unlike 77, which was not set at all.
  game.tile_sprites.set(6, nullptr);
  for (int r = 0; r <= 30; ++r)
    for (int c = 0; c <= 40; ++c) put(c, r, 4, 0);
  const struct {
    // Sheet numbers that lead to no sprite: one not registered, two negative, one set to null and
    // the largest 16-bit value. All five tiles are in view, so each must lower the count by one.
    int c, r, sheet;
  } holes[] = {{5, 5, 77}, {6, 5, -5}, {7, 5, 6}, {8, 5, -32768}, {9, 5, 32767}};
  for (const auto& h : holes) put(h.c, h.r, h.sheet, 0);
  const auto batches = collect(5, 0, 5, 0);
  // The holes must not open batches of their own either.
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(tile_count(batches), 29u * 22u - std::size(holes));
}

TEST_F(GroundTiles, EachSheetLoadsOnceWhenFirstOnScreen) {
  LoadCountingSheet* seen = sheet(2);
  LoadCountingSheet* unseen = sheet(8);
  for (int r = 0; r <= 30; ++r)
    for (int c = 0; c <= 40; ++c) put(c, r, 2, 0);
  // Far outside the view collected below, so sheet 8 is named on the map but not on the screen.
  put(200, 200, 8, 0);
  collect(5, 0, 5, 0);
  EXPECT_EQ(seen->loads, 1);
  EXPECT_EQ(unseen->loads, 0) << "sheets are loaded only when on screen";
  collect(5, 0, 5, 0);
  EXPECT_EQ(seen->loads, 1) << "a loaded sheet is not loaded again";
}

class GroundMarkers : public GroundTiles {
 protected:
  // The base constructor has already made the map, so tiles can be put here. The markers are drawn
  // from sprite 72, which is why the recorder is set there. Rows and columns 0 to 40 cover the
  // whole view around tile (10, 20).
  GroundMarkers() {
    marks = new RecordingSprite(64);
    game.sprites.set(72, marks);
    ground = sheet(2);
    for (int r = 0; r <= 40; ++r)
      for (int c = 0; c <= 40; ++c) put(c, r, 2, 0);
  }
  RecordingSprite* marks = nullptr;
  LoadCountingSheet* ground = nullptr;
};

// View (325, 647): the player's marked tile (12, 25) and the travel target
// (15, 22), drawn without colour key while the crusade runs.
TEST_F(GroundMarkers, CrusadeMarkersWhileTheCrusadeRuns) {
  const struct {
    std::uint8_t crusade;
    int site_x, travel_x;
    // The frames expected, in drawing order: 41 marks the player's site and 42 the travel target.
    std::vector<int> frames;
  } cases[] = {
      {1, 12, 15, {41, 42}},
      {0, 12, 15, {}},
      {1, -1, 15, {42}},
      {1, 12, -1, {41}},
      {1, -1, -1, {}},
  };
  for (const auto& c : cases) {
    // The recorder keeps adding draws, so it is emptied before each case.
    marks->clear();
    screen.crusade_active = c.crusade;
    player.crusade_site_x = c.site_x;
    // The row stays valid in every case, so a site column of -1 is enough to hide its marker. The
    // travel target below works the same way.
    player.crusade_site_y = 25;
    // The travel manager is one shared instance, so each case sets its target again instead of
    // relying on what the last one left.
    TravelManager::instance().target_x = c.travel_x;
    TravelManager::instance().target_y = 22;
    screen.draw_ground_tiles(10, 5, 20, 7);
    std::vector<int> frames;
    for (const auto& d : marks->draws()) {
      frames.push_back(d.frame);
      EXPECT_FALSE(d.params.color_key);
      EXPECT_EQ(d.params.alpha, 1.0f);
      if (d.frame == 41) {
        // 384 - 325 = 59 and 800 - 647 = 153. Markers have no 16 pixel shift, unlike the ground
        // tiles.
        EXPECT_EQ(d.x, 32 * 12 - 325);
        EXPECT_EQ(d.y, 32 * 25 - 647);
      } else {
        EXPECT_EQ(d.x, 32 * 15 - 325);
        EXPECT_EQ(d.y, 32 * 22 - 647);
      }
    }
    EXPECT_EQ(frames, c.frames) << int(c.crusade) << " " << c.site_x << " " << c.travel_x;
  }
}

TEST_F(GroundMarkers, With3DViewOnlyTheMarkersRemain) {
  screen.crusade_active = 1;
  player.crusade_site_x = 12;
  player.crusade_site_y = 25;
  render::view_projection_state().view_active = true;
  screen.draw_ground_tiles(10, 5, 20, 7);
  // Gathering batches would have loaded the ground sheet, so a count of 0 shows that the
  // collector's work was skipped and not just its draw.
  EXPECT_EQ(ground->loads, 0) << "no tile is gathered";
  // No travel target is set in this test, so the site's marker is the only one.
  ASSERT_EQ(marks->draws().size(), 1u);
  render::view_projection_state().view_active = false;
  screen.draw_ground_tiles(10, 5, 20, 7);
  // The same call in the flat view does load the sheet, which shows that the 0 above came from the
  // 3D view and not from an empty map.
  EXPECT_EQ(ground->loads, 1);
}

TEST_F(GroundMarkers, RenderPassDrawsTheGroundAtTheScreensView) {
  screen.crusade_active = 1;
  player.crusade_site_x = 12;
  player.crusade_site_y = 25;
  // The pass adds origin and tile: 4 + 6 = 10 and 15 + 5 = 20. With remainders 5 and 7 that is
  // again the view (325, 647), so the marker lands where a direct call puts it.
  screen.view_origin_x = 4;
  screen.view_tile_x = 6;
  screen.view_pixel_x = 5;
  screen.view_origin_y = 15;
  screen.view_tile_y = 5;
  screen.view_pixel_y = 7;
  RenderPassCalls calls(screen);
  calls.call(RenderCall::kGroundTiles);
  ASSERT_EQ(marks->draws().size(), 1u);
  EXPECT_EQ(marks->draws()[0].x, 32 * 12 - 325);
  EXPECT_EQ(marks->draws()[0].y, 32 * 25 - 647);
  // One load shows that the pass reached the ground tiles too, not only the markers.
  EXPECT_EQ(ground->loads, 1);
}

TEST_F(GroundMarkers, NoMapStillDrawsTheMarkers) {
  // The tiles need the map, but the markers take their places from the player and the travel
  // manager.
  game.map_data.reset();
  screen.crusade_active = 1;
  player.crusade_site_x = 12;
  screen.draw_ground_tiles(10, 5, 20, 7);
  EXPECT_EQ(marks->draws().size(), 1u);
}

// The server's travel target and marked position, as the network delivers
// them, are what the crusade markers show.
TEST_F(GroundMarkers, ServerTargetsBecomeTheCrusadeMarkers) {
  screen.crusade_active = 1;
  // Column and row are 16-bit values at offsets 6 and 8. Message 3168 also carries a map name from
  // offset 10 and sets the site; 3167 sets the travel target.
  const qm::test::MessageBuilder marked =
      qm::test::MessageBuilder(0x0FA314D0, 3168).i16(6, 12).i16(8, 25).text(10, "middleland", 11);
  const qm::test::MessageBuilder travel =
      qm::test::MessageBuilder(0x0FA314D0, 3167).i16(6, 15).i16(8, 22);
  // Goes through the game's own message entry, so the fields are filled by the handlers and not by
  // the test.
  game.on_game_message(marked.size(), marked.data());
  game.on_game_message(travel.size(), travel.data());
  screen.draw_ground_tiles(10, 5, 20, 7);
  ASSERT_EQ(marks->draws().size(), 2u);
  EXPECT_EQ(marks->draws()[0].frame, 41);
  EXPECT_EQ(marks->draws()[0].x, 32 * 12 - 325);
  EXPECT_EQ(marks->draws()[0].y, 32 * 25 - 647);
  EXPECT_EQ(marks->draws()[1].frame, 42);
  EXPECT_EQ(marks->draws()[1].x, 32 * 15 - 325);
  EXPECT_EQ(marks->draws()[1].y, 32 * 22 - 647);

  // Negative tiles take both away.
  marks->clear();
  // The crusade stays active, so only the negative coordinates can make the markers disappear. No
  // map name is sent this time.
  const qm::test::MessageBuilder unmarked =
      qm::test::MessageBuilder(0x0FA314D0, 3168).i16(6, -1).i16(8, -1);
  const qm::test::MessageBuilder no_travel =
      qm::test::MessageBuilder(0x0FA314D0, 3167).i16(6, -1).i16(8, -1);
  game.on_game_message(unmarked.size(), unmarked.data());
  game.on_game_message(no_travel.size(), no_travel.data());
  screen.draw_ground_tiles(10, 5, 20, 7);
  EXPECT_TRUE(marks->draws().empty());
}

}  // namespace
