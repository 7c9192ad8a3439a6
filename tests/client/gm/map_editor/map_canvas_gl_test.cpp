// The Map tab's canvas drawn by the program's own renderer (Xvfb): a 64 x 64
// map at zoom 2 over its minimap picture, with the blocked and safe tiles
// tinted, a spot's outline and a door's marker where their tiles are.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "client/gm/map_editor/canvas_batch.h"
#include "client/gm/map_editor/canvas_geometry.h"
#include "client/gm/map_editor/canvas_layers.h"
#include "client/gm/map_editor/canvas_surface.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/notices/minimap_picture.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::colour_near;

// Both sides of the map and of its picture, so one picture pixel covers one tile. The map's own
// tile array keeps its stride of 752 whatever this is.
constexpr int kMap = 64;
// 300 px over 64 tiles at zoom 2, centred on the map: 32 tiles from tile 16.
constexpr float kScale = 300.0f / 64.0f * 2.0f;
// The view is centred on 32 and shows 16 tiles to each side. It serves as the top edge too, and it
// and the scale hold only while zoom is 2 and the centre stays at 32, 32.
constexpr float kViewLeft = 16.0f;

// SetUp builds one known scene: a blocked block and a safe block, a rectangle spot, a door and a
// two-coloured picture. Tests change the tab's state or the map, draw frames through canvas_shot()
// and read pixels back by tile. Frames come from the real dialog, so the canvas position and
// cached textures in the state are those of the last frame drawn.
class MapCanvasGl : public qm::test::FreshGameScreenGl {
 protected:
  // The order matters: the player, map and picture are in place before the menu opens, and the
  // tab's state exists only after a first frame, so it can be filled only then.
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    game.player->is_game_master = 1;
    game.player->x = 30;
    game.player->y = 30;
    game.map_key = "huntzone1";
    if (!game.map_data) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = kMap;
    game.map_data->map_size_y = kMap;
    for (auto& t : game.map_data->tiles) t.walkable = 1;
    for (int x = 18; x <= 22; ++x) {
      // Map tiles are indexed by x times 752 plus y: tile 20,32 is entry 15072. The safe grid
      // below runs the other way, by y times the map's width plus x.
      for (int y = 30; y <= 34; ++y) game.map_data->tiles[static_cast<std::size_t>(x) * 752 + y].walkable = 0;
    }
    serve_picture(split_picture());

    DialogManager& windows = *get_game_screen()->dialogs();
    windows.enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
    // The cast gives null for a missing dialog or one of another type. The fatal check then ends
    // SetUp, and the test body does not run on a null menu.
    menu = dynamic_cast<DialogBox_TesterMenu*>(windows.get_dialog(dialog_id::kTesterMenu));
    ASSERT_NE(menu, nullptr);
    menu->select_tab(map_editor::kMapTab);
    // The first frame makes the tab's state and follows the player's map.
    shot_of(*menu, 0, 0);
    ASSERT_TRUE(menu->map_state);

    auto& s = *menu->map_state;
    // The state is filled by hand, as no snapshot is delivered here. The map key equals the
    // player's, which lets the canvas use the player's tiles for walkability.
    s.loaded = true;
    s.map_key = "huntzone1";
    s.map_width = kMap;
    s.map_height = kMap;
    s.zoom = 2;
    s.view_center_x = 32.0f;
    s.view_center_y = 32.0f;
    s.show_layers[map_editor::kBlockedLayer] = true;
    s.show_layers[map_editor::kSafeLayer] = true;
    s.safe_map_key = "huntzone1";
    // Sized to exactly one byte a cell, row by row: cell 42,38 is entry 38 * 64 + 42 = 2474.
    s.safe_grid.assign(kMap * kMap, 0);
    for (int x = 40; x <= 44; ++x) {
      for (int y = 36; y <= 40; ++y) s.safe_grid[static_cast<std::size_t>(y) * kMap + x] = 1;
    }
    // The grid was written directly and not through the brush, so the flag has to tell the next
    // frame that the overlay is out of date.
    s.safe_dirty = true;
    map_editor::MapSpot spot;
    spot.id = 0;
    spot.x = 20;
    spot.y = 40;
    spot.w = 6;
    spot.h = 4;
    s.spots = {spot};
    map_editor::MapTeleport door;
    door.id = 0;
    door.x = 44;
    door.y = 24;
    door.dest_map = "fightzone9";
    s.teleports = {door};
  }
  void TearDown() override {
    // The reader is set program-wide, so it is cleared here; otherwise the next test would still
    // be served this picture.
    gm_notices::set_minimap_picture_reader({});
    FreshGameScreenGl::TearDown();
  }

  // Green on the map's left half, grey on its right.
  std::vector<std::uint8_t> split_picture() {
    // The .jpg ending makes SFML write a JPEG, and the file's bytes are read back as the reader's
    // answer. JPEG is lossy, which is one reason the colour checks allow a tolerance.
    sf::Image image;
    image.create(kMap, kMap, sf::Color(60, 60, 60));
    for (unsigned y = 0; y < kMap; ++y) {
      for (unsigned x = 0; x < kMap / 2; ++x) image.setPixel(x, y, sf::Color(40, 160, 60));
    }
    const std::filesystem::path file = dir.path() / "huntzone1.mm.jpg";
    EXPECT_TRUE(image.saveToFile(file.string()));
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  }
  void serve_picture(const std::vector<std::uint8_t>& jpeg) {
    // The bytes are captured by copy, since the reader is called on later frames when the caller's
    // vector is gone. The key it is asked for is ignored.
    gm_notices::set_minimap_picture_reader(
        [jpeg](const std::string&, std::vector<std::uint8_t>& out) {
          out = jpeg;
          return true;
        });
  }

  int canvas_x() const { return menu->map_state->canvas_x; }
  int canvas_y() const { return menu->map_state->canvas_y; }
  // The pixel at the centre of a tile.
  int tile_px(float tile) const { return canvas_x() + static_cast<int>((tile + 0.5f - kViewLeft) * kScale); }
  // Half a tile is added to hit the middle: tile 20 gives 4.5 * 9.375 = 42.19, cut to 42 px from
  // the canvas edge.
  int tile_py(float tile) const { return canvas_y() + static_cast<int>((tile + 0.5f - kViewLeft) * kScale); }
  sf::Color at_tile(const sf::Image& image, float tx, float ty) const {
    return pixel_at(image, tile_px(tx), tile_py(ty));
  }

  sf::Image canvas_shot() {
    // The pointer off the canvas: no coordinates box over the tiles.
    return shot_of(*menu, 0, 0);
  }

  // Borrowed from the dialog manager; the fixture never deletes it.
  DialogBox_TesterMenu* menu = nullptr;
  qm::test::TempDir dir;
};

TEST_F(MapCanvasGl, ThePictureAndTheBlockedAndSafeTintsLieOnTheirTiles) {
  const sf::Image image = canvas_shot();
  // All the tile arithmetic rests on a 300 px side and an unmoved centre. If either differed, the
  // colour checks below would read the wrong tiles, so both are fatal.
  ASSERT_EQ(menu->map_state->canvas_side, 300);
  ASSERT_FLOAT_EQ(menu->map_state->view_center_x, 32.0f);

  // The frame around the canvas.
  EXPECT_TRUE(colour_near(pixel_at(image, canvas_x() - 1, canvas_y() + 150), sf::Color(44, 47, 51), 4));
  // The picture under an 18 % veil: green on the left half, grey on the right.
  const sf::Color green = at_tile(image, 27, 20);
  // The veil leaves 82 % of each channel: 40, 160, 60 becomes 33, 131, 49, and the grey's 60
  // becomes 49.
  EXPECT_TRUE(colour_near(green, sf::Color(33, 131, 49), 14)) << int(green.r) << "," << int(green.g) << "," << int(green.b);
  const sf::Color grey = at_tile(image, 37, 20);
  EXPECT_TRUE(colour_near(grey, sf::Color(49, 49, 49), 10)) << int(grey.r) << "," << int(grey.g) << "," << int(grey.b);
  // Blocked tiles: the red overlay over the green picture.
  const sf::Color blocked = at_tile(image, 20, 32);
  // The veiled picture alone has a red of about 33 here, so a value above 120 has to come from the
  // overlay.
  EXPECT_GT(blocked.r, 120) << int(blocked.r) << "," << int(blocked.g);
  EXPECT_GT(blocked.r, blocked.g + 30);
  EXPECT_TRUE(colour_near(at_tile(image, 24, 32), green, 14)) << "past the blocked block";
  // Safe tiles: the blue overlay over the grey half.
  const sf::Color safe = at_tile(image, 42, 38);
  // Grey has equal red and blue, so a lead of 50 for blue can only be the tint.
  EXPECT_GT(safe.b, safe.r + 50) << int(safe.r) << "," << int(safe.g) << "," << int(safe.b);
  EXPECT_GT(safe.b, 115);
  EXPECT_TRUE(colour_near(at_tile(image, 46, 38), grey, 10)) << "past the safe block";

  // Hidden layers leave the picture bare.
  menu->map_state->show_layers[map_editor::kBlockedLayer] = false;
  menu->map_state->show_layers[map_editor::kSafeLayer] = false;
  const sf::Image bare = canvas_shot();
  // The same tiles are compared with the untinted colours measured in the first frame, so picture
  // and veil cancel out.
  EXPECT_TRUE(colour_near(at_tile(bare, 20, 32), green, 14));
  EXPECT_TRUE(colour_near(at_tile(bare, 42, 38), grey, 10));
}

TEST_F(MapCanvasGl, WithoutAPictureTheTileBaseShowsTheBlockedTiles) {
  gm_notices::set_minimap_picture_reader(
      [](const std::string&, std::vector<std::uint8_t>&) { return false; });
  // The tab's map, the game's map and the player's map as the tab knows it change together. The
  // tiles therefore still count as those of the map shown, unlike in the next test, where only the
  // tab's key changes.
  menu->map_state->map_key = "fightzone9";
  game.map_key = "fightzone9";
  menu->map_state->player_map_key = "fightzone9";
  const sf::Image image = canvas_shot();
  // (74, 78, 84) and (30, 34, 38) under the veil.
  EXPECT_TRUE(colour_near(at_tile(image, 20, 32), sf::Color(61, 64, 69), 8));
  EXPECT_TRUE(colour_near(at_tile(image, 27, 20), sf::Color(25, 28, 31), 8));
}

TEST_F(MapCanvasGl, AnotherMapsSnapshotGetsNoWalkabilityFromThePlayersTiles) {
  // The player stays on huntzone1 while the tab shows a map of the same size.
  menu->map_state->map_key = "fightzone9";
  const sf::Image image = canvas_shot();
  // Neither her blocked tiles nor her open ground: the canvas' own dark
  // background under the veil.
  for (const auto& [tx, ty] : {std::pair{20.0f, 32.0f}, std::pair{27.0f, 20.0f}}) {
    const sf::Color c = at_tile(image, tx, ty);
    // The tolerance of 6 is tight enough to tell the background from open ground, which would show
    // as about 25, 28, 31.
    EXPECT_TRUE(colour_near(c, sf::Color(6, 7, 8), 6)) << tx << "," << ty << ": " << int(c.r) << "," << int(c.g);
  }
}

TEST_F(MapCanvasGl, ASpotsOutlineAndADoorsMarkerLieOnTheirTiles) {
  const sf::Image image = canvas_shot();
  // The rectangle spot (20, 40, 6 x 4): palette colour 0 on its left column.
  const int left = canvas_x() + static_cast<int>((20.0f - kViewLeft) * kScale);
  // No half tile is added to the column: 4 * 9.375 = 37.5, cut to 37, is the spot's outermost
  // pixel column. Row 42 lies within its rows 40 to 43, away from the corners.
  EXPECT_TRUE(colour_near(pixel_at(image, left, tile_py(42)), sf::Color(232, 194, 90), 20));
  // The door at (44, 24): the door colour at its tile centre.
  EXPECT_TRUE(colour_near(at_tile(image, 44, 24), sf::Color(241, 195, 90), 20));
}

// What a texture holds, against the buffer a full build makes.
bool texture_holds(map_editor::CanvasTexture which, const std::vector<std::uint8_t>& want) {
  // Reads the texture back from the graphics card. A texture that does not exist fails the check
  // instead of being dereferenced, and sizes are compared first so that the pixel read cannot run
  // past the image.
  const sf::Texture* t = map_editor::canvas_texture_image(which).texture;
  if (t == nullptr) return false;
  const sf::Image image = t->copyToImage();
  const std::size_t bytes = static_cast<std::size_t>(image.getSize().x) * image.getSize().y * 4;
  return bytes == want.size() && std::equal(want.begin(), want.end(), image.getPixelsPtr());
}

// Exact, with no tolerance: both images come from the same renderer. The size check must come
// first, because this form of std::equal puts no bound on the second range.
bool same_pixels(const sf::Image& a, const sf::Image& b) {
  if (a.getSize() != b.getSize()) return false;
  const std::size_t bytes = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
  return std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
}

// Proves that updating only what changed gives the same result as starting over. After each step
// three things are compared: the textures with the state's pixel buffers, those buffers with ones
// built in a fresh state, and the frame with one drawn after all caches were dropped. The steps
// are cumulative, so their order is part of the test.
TEST_F(MapCanvasGl, AfterEachEditTheCanvasShowsWhatAFullRebuildShows) {
  auto& s = *menu->map_state;
  CMapData* map = game.map_data.get();
  // Ids 1 and 2 are what the path spot added later refers to.
  s.waypoints = {{1, 30, 45}, {2, 36, 47}};
  // One whole stroke as the mouse would make it. Action 0 blocks tiles or adds safe cells, and 1
  // takes them away; the section decides which of the two action fields counts. Begin and end
  // bracket the stamps so that the following undo step has a stroke to take back.
  const auto paint = [&](int section, int action, int x, int y, int n) {
    s.section = section;
    if (section == map_editor::kSafeZoneSection) {
      s.safe_action = action;
    } else {
      s.tile_action = action;
    }
    map_editor::begin_stroke(s);
    map_editor::stamp_brush(s, map, x, y, n);
    map_editor::end_stroke(*menu, s);
  };
  struct Step {
    const char* name;
    std::function<void()> edit;
  };
  // Several steps need an earlier one: each undo takes back the stroke just before it, and the
  // door move and the last selection need the second door to be in the list.
  const Step steps[] = {
      {"a blocking stroke", [&] { paint(map_editor::kTilesSection, 0, 27, 22, 5); }},
      {"an unblocking stroke over the block", [&] { paint(map_editor::kTilesSection, 1, 20, 32, 3); }},
      {"a rectangle of single tiles",
       [&] {
         s.section = map_editor::kTilesSection;
         s.tile_action = 0;
         // 16 columns by 5 rows make 80 stamps within one stroke, so many small changes reach the
         // canvas between two frames.
         map_editor::begin_stroke(s);
         for (int y = 40; y <= 44; ++y) {
           for (int x = 30; x <= 45; ++x) map_editor::stamp_brush(s, map, x, y, 1);
         }
         map_editor::end_stroke(*menu, s);
       }},
      {"undo of the rectangle", [&] { map_editor::undo_stroke(*menu, s, map); }},
      {"a safe stroke", [&] { paint(map_editor::kSafeZoneSection, 0, 30, 30, 5); }},
      {"a safe stroke removing cells", [&] { paint(map_editor::kSafeZoneSection, 1, 42, 38, 3); }},
      {"undo of the safe removal", [&] { map_editor::undo_stroke(*menu, s, map); }},
      {"a tile the map file changed",
       [&] {
         // Changes tile 45,20 behind the editor's back: no brush reports it. Moving the clock on
         // lets the canvas' periodic look over the map find it.
         game.map_data->tiles[static_cast<std::size_t>(45) * 752 + 20].walkable = 0;
         now += 701;
       }},
      {"a spot added",
       [&] {
         s.section = map_editor::kSpotsSection;
         map_editor::MapSpot spot;
         spot.id = 1;
         spot.x = 34;
         spot.y = 18;
         spot.w = 5;
         spot.h = 3;
         s.spots.push_back(spot);
       }},
      {"a polygon spot",
       [&] {
         map_editor::MapSpot spot;
         spot.id = 2;
         spot.shape = 3;
         // The box below follows from the corners, with both ends counted: x from 25 to 31 gives a
         // width of 7, and y likewise a height of 7.
         spot.corners = {{25, 25}, {31, 26}, {28, 31}};
         spot.x = 25;
         spot.y = 25;
         spot.w = 7;
         spot.h = 7;
         s.spots.push_back(spot);
       }},
      {"a path spot",
       [&] {
         map_editor::MapSpot spot;
         spot.id = 3;
         spot.shape = 2;
         // These are waypoint ids, not positions in the list: the path runs from 30,45 to 36,47.
         spot.waypoints = {1, 2};
         s.spots.push_back(spot);
       }},
      {"a spot selected", [&] { map_editor::select_spot(s, 1, false); }},
      {"a door added",
       [&] {
         map_editor::MapTeleport door;
         door.id = 1;
         door.x = 45;
         door.y = 24;
         door.dest_map = "fightzone9";
         s.teleports.push_back(door);
       }},
      {"a door moved",
       [&] {
         s.section = map_editor::kTeleportsSection;
         // The drag is set up by hand, without a press. The offset of -3, 2 takes the doors from
         // 44,24 and 45,24 to 41,26 and 42,26.
         s.drag_set = {0, 1};
         s.drag_offset_x = -3;
         s.drag_offset_y = 2;
         map_editor::move_doors(*menu, s);
       }},
      {"a door selected", [&] { map_editor::select_teleport(s, s.teleports[1], false); }},
  };
  // Fills the textures and kept layers first, so that the first step already meets something to
  // update.
  canvas_shot();
  for (const Step& step : steps) {
    step.edit();
    // The frame that takes in the edit is discarded and the next one compared, so the check covers
    // what the canvas goes on showing, not just the moment of change.
    canvas_shot();
    const sf::Image incremental = canvas_shot();
    EXPECT_TRUE(texture_holds(map_editor::CanvasTexture::kTileBase, s.tile_base_pixels)) << step.name;
    EXPECT_TRUE(texture_holds(map_editor::CanvasTexture::kBlockedOverlay, s.blocked_overlay_pixels))
        << step.name;
    EXPECT_TRUE(texture_holds(map_editor::CanvasTexture::kSafeOverlay, s.safe_overlay_pixels)) << step.name;
    // Gets only the inputs of the pixel builds: keys, size and safe grid. Walkability is read from
    // the live map, which the strokes have changed in place.
    map_editor::MapEditorState fresh;
    fresh.map_key = s.map_key;
    fresh.safe_map_key = s.safe_map_key;
    fresh.map_width = s.map_width;
    fresh.map_height = s.map_height;
    fresh.safe_grid = s.safe_grid;
    map_editor::build_blocked_pixels(fresh, *map, kMap, kMap);
    ASSERT_TRUE(map_editor::build_safe_pixels(fresh, kMap, kMap));
    EXPECT_TRUE(s.tile_base_pixels == fresh.tile_base_pixels) << step.name;
    EXPECT_TRUE(s.blocked_overlay_pixels == fresh.blocked_overlay_pixels) << step.name;
    EXPECT_TRUE(s.safe_overlay_pixels == fresh.safe_overlay_pixels) << step.name;
    // Everything made again from nothing draws the same frame.
    s.textures_width = 0;
    // Together with the texture width set to 0, these lines drop all that a frame could reuse:
    // overlay pixels, texture contents and marker layers.
    s.safe_overlay_pixels.clear();
    s.safe_dirty = true;
    s.canvas_marks.reset();
    // This frame also refills the caches, so the next step is again an update and not a first
    // build.
    const sf::Image rebuilt = canvas_shot();
    EXPECT_TRUE(same_pixels(incremental, rebuilt)) << step.name;
  }
}

TEST_F(MapCanvasGl, NothingIsUploadedWhileTheMapStaysAsItIs) {
  using map_editor::CanvasTexture;
  canvas_shot();
  // The counters are running totals of pixels sent, so tests compare them with the values taken
  // after a first frame.
  const auto uploaded = [](CanvasTexture which) { return map_editor::canvas_texture_uploaded_pixels(which); };
  const std::uint64_t base = uploaded(CanvasTexture::kTileBase);
  const std::uint64_t overlay = uploaded(CanvasTexture::kBlockedOverlay);
  const std::uint64_t safe = uploaded(CanvasTexture::kSafeOverlay);
  // Frames in a row, and the periodic looks over the map.
  for (int i = 0; i < 4; ++i) {
    // The clock jumps on each frame so that the periodic look over the map really happens. Without
    // it, the test would show only that idle frames send nothing.
    now += 701;
    canvas_shot();
  }
  EXPECT_EQ(uploaded(CanvasTexture::kTileBase), base);
  EXPECT_EQ(uploaded(CanvasTexture::kBlockedOverlay), overlay);
  EXPECT_EQ(uploaded(CanvasTexture::kSafeOverlay), safe);

  // A 3 x 3 stroke sends its nine tiles to each blocked texture, and then nothing.
  auto& s = *menu->map_state;
  s.section = map_editor::kTilesSection;
  s.tile_action = 0;
  // All tiles around 10,10 are open, the blocked block starting at column 18, so all nine change.
  map_editor::stamp_brush(s, game.map_data.get(), 10, 10, 3);
  canvas_shot();
  // A second frame with nothing new: the exact count of 9 below would show it if the tiles were
  // sent again.
  canvas_shot();
  EXPECT_EQ(uploaded(CanvasTexture::kTileBase), base + 9);
  EXPECT_EQ(uploaded(CanvasTexture::kBlockedOverlay), overlay + 9);
  EXPECT_EQ(uploaded(CanvasTexture::kSafeOverlay), safe);
  // Cells the safe grid already holds change nothing to send.
  s.section = map_editor::kSafeZoneSection;
  s.safe_action = 0;
  // The stamp lies wholly inside the safe block of 40 to 44 by 36 to 40. With the dirty flag set
  // by hand the overlay is looked at again, yet no cell differs and nothing may be sent.
  map_editor::stamp_brush(s, game.map_data.get(), 42, 38, 3);
  s.safe_dirty = true;
  canvas_shot();
  EXPECT_EQ(uploaded(CanvasTexture::kSafeOverlay), safe);
}

TEST_F(MapCanvasGl, KeptMarkerLayersDrawWhatEachMarkerDrawnAloneDraws) {
  auto& s = *menu->map_state;
  // Doors close enough for their shadows to overlap, one of them selected.
  for (int i = 1; i < 40; ++i) {
    // Three rows of up to 13 doors on y 19, 21 and 23. Door i also ends up at index i, since
    // SetUp's door is number 0, and destinations alternate so that the filter case has doors of
    // both kinds.
    map_editor::MapTeleport door;
    door.id = i;
    door.x = 18 + i % 13;
    door.y = 19 + (i / 13) * 2;
    door.dest_x = 10 * i;
    door.dest_y = 7;
    door.dest_map = i % 2 == 0 ? "fightzone9" : "middleland";
    s.teleports.push_back(door);
  }
  s.waypoints = {{1, 30, 45}, {2, 36, 47}, {3, 33, 41}};
  map_editor::MapSpot polygon;
  polygon.id = 1;
  polygon.shape = 3;
  polygon.corners = {{25, 25}, {31, 26}, {28, 31}, {24, 29}};
  polygon.x = 24;
  polygon.y = 25;
  polygon.w = 8;
  polygon.h = 7;
  map_editor::MapSpot path;
  path.id = 2;
  path.shape = 2;
  path.waypoints = {1, 2, 3};
  s.spots.push_back(polygon);
  s.spots.push_back(path);
  struct Case {
    const char* name;
    int section;
    std::int32_t selected_teleport;
  };
  for (const Case& c : {Case{"spots open", map_editor::kSpotsSection, -1},
                        Case{"doors open, one selected", map_editor::kTeleportsSection, 7},
                        Case{"doors open, a filter", map_editor::kTeleportsSection, -1}}) {
    s.section = c.section;
    s.selected_teleport = c.selected_teleport;
    // The selection is written directly here, so the form has to be given the same door by hand.
    if (c.selected_teleport >= 0) s.teleport_edit = s.teleports[static_cast<std::size_t>(c.selected_teleport)];
    // The case's name switches the filter on, so the word has to stay in it.
    s.teleport_filter = std::string(c.name).find("filter") != std::string::npos ? "fightzone9" : "";
    if (c.section == map_editor::kSpotsSection) map_editor::select_spot(s, 1, false);
    // A frame with the new settings comes first: the view below is made from the canvas position
    // and side held in the state.
    canvas_shot();
    map_editor::CanvasView v = map_editor::make_canvas_view(s, s.canvas_x, s.canvas_y, s.canvas_side,
                                                            {kMap, kMap});
    map_editor::clamp_view(s, v);
    // With null each marker is drawn on its own, which is the reference; with marks the kept
    // layers are used. Both go through the same calls and the same view.
    const auto layers = [&](map_editor::CanvasMarks* marks) {
      return shot_drawing(0, 0, [&] {
        map_editor::draw_spot_layers(*menu, s, v, 0, marks);
        map_editor::draw_teleport_layer(*menu, s, v, marks);
      });
    };
    const sf::Image alone = layers(nullptr);
    // New for each case, so the first drawing has to make the layers and the second can reuse
    // them.
    map_editor::CanvasMarks marks;
    map_editor::check_canvas_marks(marks, *menu, s, v);
    const sf::Image made = layers(&marks);
    map_editor::check_canvas_marks(marks, *menu, s, v);
    // The layer must still stand after the second check, or the next picture would not be a test
    // of reuse.
    ASSERT_TRUE(marks.doors.made()) << c.name;
    const sf::Image kept = layers(&marks);
    EXPECT_TRUE(same_pixels(alone, made)) << c.name;
    EXPECT_TRUE(same_pixels(alone, kept)) << c.name;
    // Guards against three equal but empty pictures. Door 4 stands at 22,19, and being even it
    // leads to fightzone9, so the filter keeps it too.
    EXPECT_TRUE(colour_near(at_tile(alone, 22, 19), sf::Color(241, 195, 90), 20)) << c.name;
  }
}

// Only the label of spot 2 is changed; other text comes back as the same pointer. The replacement
// is a literal, so it stays valid after the call.
const char* far_second_id(const char* text) {
  // A far byte sends the label to font 0.
  return std::string_view(text) == "#2" ? "\xE3\x81\x82" : text;
}

TEST_F(MapCanvasGl, KeptLabelsShowWhatDrawingAnewShowsAfterEditsZoomsScrollsAndAFontChange) {
  auto& s = *menu->map_state;
  // Zones with their ids and their monsters' counts (no sheets: no figures),
  // a selected door with its destination.
  s.spots.clear();
  // Two rows of three zones, 9 tiles apart and 7 wide. The gap leaves room for the step that moves
  // spot 1 by 2 tiles, from 27 to 29.
  for (int i = 0; i < 6; ++i) {
    map_editor::MapSpot spot;
    spot.id = i;
    spot.x = 18 + (i % 3) * 9;
    spot.y = 20 + (i / 3) * 10;
    spot.w = 7;
    spot.h = 6;
    spot.monster = 1 + i % 2;
    spot.max_alive = 4 + i * 3;
    s.spots.push_back(spot);
  }
  s.appearance_by_monster[1] = 40;
  s.appearance_by_monster[2] = 41;
  s.section = map_editor::kTeleportsSection;
  // Fills the form with door 0, whose destination a later step edits there, and leaves the view
  // where it is.
  map_editor::select_teleport(s, s.teleports[0], false);
  // Font -4, the labels' own.
  constexpr int kLabelFace = 3;
  // Kept to be put back at the end, since one step replaces the renderer for the whole program.
  qm::shared::text::ITextRenderer* const own_face = qm::shared::text::get_text_renderer(kLabelFace);
  ASSERT_NE(own_face, nullptr);
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // Changes pile up and are not undone between steps, so the later ones are drawn zoomed and
  // scrolled. The new count takes spot 4 from 16 to 117, which makes its label a digit longer.
  const Step steps[] = {
      {"as it stands", [] {}},
      {"a spot moved", [&] { s.spots[1].x += 2; }},
      {"a count changed", [&] { s.spots[4].max_alive = 117; }},
      {"the door's destination edited", [&] { s.teleport_edit.dest_x = 321; }},
      {"zoomed", [&] { s.zoom = 3; }},
      {"scrolled", [&] { s.view_center_x = 27.0f; }},
      {"the labels' face replaced by the default one",
       [&] {
         qm::shared::text::set_text_renderer(kLabelFace,
                                             qm::shared::text::get_default_text_renderer());
       }},
      {"an id sent to font 0 by its translation",
       [] { qm::shared::text::set_text_translator(&far_second_id); }},
  };
  // Shared by all steps, unlike in the test before: layers made for one step are still there at
  // the next, so a change that went unnoticed would show up as old labels.
  map_editor::CanvasMarks marks;
  for (const Step& step : steps) {
    step.change();
    canvas_shot();
    map_editor::CanvasView v = map_editor::make_canvas_view(s, s.canvas_x, s.canvas_y, s.canvas_side,
                                                            {kMap, kMap});
    map_editor::clamp_view(s, v);
    const auto layers = [&](map_editor::CanvasMarks* kept) {
      return shot_drawing(0, 0, [&] {
        if (kept != nullptr) map_editor::check_canvas_marks(*kept, *menu, s, v);
        map_editor::draw_spot_layers(*menu, s, v, 0, kept);
        map_editor::draw_teleport_layer(*menu, s, v, kept);
      });
    };
    const sf::Image anew = layers(nullptr);
    // The first comparison draws right after the change, the second with nothing changed since, so
    // both the remaking and the reuse of the labels are checked.
    EXPECT_TRUE(same_pixels(anew, layers(&marks))) << step.name;
    EXPECT_TRUE(same_pixels(anew, layers(&marks))) << step.name << ", kept";
  }
  // Translator and renderer are program-wide and would alter the text of later tests. The loop
  // uses no fatal checks, so these two lines are reached even when a step fails.
  qm::shared::text::set_text_translator(nullptr);
  qm::shared::text::set_text_renderer(kLabelFace, own_face);
}

}  // namespace
