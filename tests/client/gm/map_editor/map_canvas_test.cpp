// The Map tab's canvas as a game master uses it: where the view sits and
// how the wheel, the zoom chips and the pans move it, the hovered tile, the
// tile buffers read from the client's map, clipping, and what a frame draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/map_editor/canvas_geometry.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/world/map/map_data.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

using map_editor::CanvasView;
using map_editor::MapEditorState;
using map_editor::MapSize;
using tester_menu::rgba;

// The canvas of the fixture's window: the content rectangle's corner plus
// the header row, at its largest side.
constexpr int kCanvasX = 92;
constexpr int kCanvasY = 136;
// At this side, a 400-tile map shown at zoom 2 has 200 tiles across 300 pixels, so 1.5 pixels a
// tile. Many expected numbers below rest on that scale.
constexpr int kSide = 300;

// Builds the view from the state, then lets clamp_view correct both: the centre is written back
// into the state and the view's left and top edges follow it. Tests therefore read the corrected
// centre from the state after calling this.
CanvasView placed(MapEditorState& s, MapSize size) {
  CanvasView v = map_editor::make_canvas_view(s, kCanvasX, kCanvasY, kSide, size);
  map_editor::clamp_view(s, v);
  return v;
}

// The inverse of drawing a tile: the pixel offset from the canvas corner, divided by pixels a
// tile, plus the tile at the left edge. At 1.5 pixels a tile, a pointer 150 pixels in lies 100
// tiles right of view_left. The fraction is kept, so a shift smaller than a tile still shows.
float tile_under_x(const CanvasView& v, int mouse_x) {
  return static_cast<float>(mouse_x - v.canvas_x) / v.scale + v.view_left;
}
float tile_under_y(const CanvasView& v, int mouse_y) {
  return static_cast<float>(mouse_y - v.canvas_y) / v.scale + v.view_top;
}

TEST(MapCanvasView, AMapNarrowerThanTheViewKeepsItsMiddleWhateverThePan) {
  struct Case {
    MapSize size;
    int zoom;
    float centre_x, centre_y;
    float want_x, want_y;
  };
  for (const Case& c : {Case{{1, 1}, 1, 0.0f, 0.0f, 0.5f, 0.5f},
                        Case{{1, 1}, 1, 500.0f, -20.0f, 0.5f, 0.5f},
                        Case{{1, 1}, 8, 500.0f, -20.0f, 0.5f, 0.5f},
                        // Zoom 1 shows the larger side whole: the other one is centred.
                        Case{{200, 100}, 1, 10.0f, 90.0f, 100.0f, 50.0f},
                        Case{{100, 200}, 1, 90.0f, 10.0f, 50.0f, 100.0f}}) {
    // The state is new for each case, because the clamping writes into it and would otherwise
    // carry one centre over to the next case.
    MapEditorState s;
    s.zoom = c.zoom;
    s.view_center_x = c.centre_x;
    s.view_center_y = c.centre_y;
    if (c.size.w == 1 && c.zoom == 8) {
      // An eighth of a tile across: the centre stays inside the one tile.
      placed(s, c.size);
      EXPECT_GE(s.view_center_x, 0.0f);
      EXPECT_LE(s.view_center_x, 1.0f);
      EXPECT_GE(s.view_center_y, 0.0f);
      EXPECT_LE(s.view_center_y, 1.0f);
      continue;
    }
    placed(s, c.size);
    EXPECT_FLOAT_EQ(s.view_center_x, c.want_x) << c.size.w << "x" << c.size.h;
    EXPECT_FLOAT_EQ(s.view_center_y, c.want_y) << c.size.w << "x" << c.size.h;
    // A pan cannot move it either.
    s.drag_start_center_x = s.view_center_x;
    s.drag_start_center_y = s.view_center_y;
    // The pan is measured from a recorded start, both mouse position and centre, so all four
    // values are set by hand here in place of a press.
    s.drag_start_mouse_x = kCanvasX + 10;
    s.drag_start_mouse_y = kCanvasY + 10;
    CanvasView v = placed(s, c.size);
    // Of the cases that get this far, just the 1 x 1 map at zoom 1 is square. It is dragged 190
    // pixels across and 240 down, and the clamp puts the centre back at 0.5.
    if (c.size.w == c.size.h) {
      map_editor::pan_view(s, v, kCanvasX + 200, kCanvasY + 250);
      EXPECT_FLOAT_EQ(s.view_center_x, c.want_x);
      EXPECT_FLOAT_EQ(s.view_center_y, c.want_y);
    }
  }
}

TEST(MapCanvasView, TheCentreStaysWhereTheMapStillFillsTheView) {
  MapEditorState s;
  s.zoom = 2;
  struct Case {
    float centre;
    float want;
  };
  // 400 tiles at zoom 2 show 200: the centre lives in [100, 300].
  for (const Case& c : {Case{150.0f, 150.0f}, Case{99.0f, 100.0f}, Case{-1.0f, 100.0f},
                        Case{301.0f, 300.0f}, Case{1.0e9f, 300.0f}}) {
    s.view_center_x = c.centre;
    s.view_center_y = c.centre;
    const CanvasView v = placed(s, {400, 400});
    EXPECT_FLOAT_EQ(s.view_center_x, c.want) << c.centre;
    // Half of the 200 visible tiles lie left of the centre. A wanted centre of 99 becomes 100,
    // which puts the left edge at tile 0; 301 becomes 300, which puts it at 200, so the right edge
    // is tile 400.
    EXPECT_FLOAT_EQ(v.view_left, c.want - 100.0f) << c.centre;
  }
}

TEST(MapCanvasView, TheWheelStepsThroughTheZoomsAndKeepsTheTileUnderThePointer) {
  struct Case {
    int zoom;
    int delta;
    int want;
    // Down to zoom 1 the whole map shows, so the centre snaps to the middle.
    bool keeps_tile;
  };
  for (const Case& c : {Case{1, 1, 2, true}, Case{2, 1, 4, true}, Case{4, 1, 8, true},
                        Case{8, 1, 8, true}, Case{8, 3, 8, true}, Case{8, -1, 4, true},
                        Case{4, -1, 2, true}, Case{2, -1, 1, false}, Case{1, -1, 1, true},
                        Case{1, -120, 1, true}}) {
    // The middle of the canvas, an uneven spot inside it, and the last pixel column on the top
    // row. Away from the middle the centre itself has to move for the tile under the pointer to
    // stay put.
    for (const auto& pointer : {std::pair{kCanvasX + 150, kCanvasY + 150},
                                std::pair{kCanvasX + 37, kCanvasY + 261},
                                std::pair{kCanvasX + 299, kCanvasY}}) {
      MapEditorState s;
      s.zoom = c.zoom;
      // Both values lie within the limits of zoom 2 and above. At zoom 1 the clamp inside placed
      // turns 210 into 200 before the tile under the pointer is measured.
      s.view_center_x = 200.0f;
      s.view_center_y = 210.0f;
      CanvasView v = placed(s, {400, 400});
      const float before_x = tile_under_x(v, pointer.first);
      const float before_y = tile_under_y(v, pointer.second);
      // Changes the state and the view together, so the checks after it can go on using v. From
      // zoom 1 with the pointer 37 pixels in, the tile is 37 / 0.75 = 49.33; at zoom 2 the left
      // edge must become 49.33 - 37 / 1.5 = 24.67 to keep it there.
      map_editor::wheel_step(s, v, pointer.first, pointer.second, c.delta);
      EXPECT_EQ(s.zoom, c.want) << c.zoom << " " << c.delta;
      if (c.keeps_tile) {
        EXPECT_NEAR(tile_under_x(v, pointer.first), before_x, 1e-3f) << c.zoom << " " << c.delta;
        EXPECT_NEAR(tile_under_y(v, pointer.second), before_y, 1e-3f) << c.zoom << " " << c.delta;
      } else {
        // At zoom 1 all 400 tiles fit, so 200 is the one centre the clamp allows, wherever the
        // pointer was.
        EXPECT_FLOAT_EQ(s.view_center_x, 200.0f);
      }
      // The view the step hands back is the one the state now gives.
      const CanvasView again = map_editor::make_canvas_view(s, kCanvasX, kCanvasY, kSide, {400, 400});
      EXPECT_FLOAT_EQ(again.view_left, v.view_left);
      EXPECT_FLOAT_EQ(again.scale, v.scale);
    }
  }
}

TEST(MapCanvasView, ZoomButtonsStopAtEightAndOne) {
  struct Case {
    int zoom;
    int in;
    int out;
  };
  for (const Case& c : {Case{1, 2, 1}, Case{2, 4, 1}, Case{4, 8, 2}, Case{8, 8, 4}}) {
    MapEditorState s;
    s.zoom = c.zoom;
    map_editor::zoom_in(s);
    EXPECT_EQ(s.zoom, c.in) << c.zoom;
    // The zoom is set back first, so that the step out is measured from the case's own zoom and
    // not from where zoom_in left it.
    s.zoom = c.zoom;
    map_editor::zoom_out(s);
    EXPECT_EQ(s.zoom, c.out) << c.zoom;
  }
  MapEditorState s;
  // Three steps lead from 1 to 8, so five presses run into the limit whichever zoom a new state
  // starts with.
  for (int i = 0; i < 5; ++i) map_editor::zoom_in(s);
  EXPECT_EQ(s.zoom, 8);
  for (int i = 0; i < 5; ++i) map_editor::zoom_out(s);
  EXPECT_EQ(s.zoom, 1);
}

TEST(MapCanvasView, LayerTogglesFlipOneFlagAndIgnoreOthers) {
  MapEditorState s;
  // A copy of all the flags, so the later comparisons also notice a toggle that changes some other
  // layer.
  const auto before = s.show_layers;
  map_editor::toggle_layer(s, map_editor::kBlockedLayer);
  EXPECT_TRUE(s.show_layers[map_editor::kBlockedLayer]);
  map_editor::toggle_layer(s, map_editor::kBlockedLayer);
  EXPECT_EQ(s.show_layers, before);
  // These are the nearest indices outside the array, one below the first flag and one past the
  // last. Neither may change a flag.
  map_editor::toggle_layer(s, -1);
  map_editor::toggle_layer(s, map_editor::kLayerCount);
  EXPECT_EQ(s.show_layers, before);
}

TEST(MapCanvasView, TheHoveredTileIsClampedIntoTheMap) {
  MapEditorState s;
  s.zoom = 1;
  // The view is 10 tiles high but the map has 4 rows, so view_top is 2 - 5 = -3 and the rows cover
  // pixels 90 to 209. A pointer at pixel 0 gives row -3, clamped to 0; pixel 299 gives row 6,
  // clamped to 3. Pixel 119 still falls in row 0 and pixel 120 starts row 1.
  const CanvasView v = placed(s, {10, 4});
  struct Case {
    int mx, my;
    int tx, ty;
  };
  // 10 tiles across 300 pixels: 30 pixels a tile; the 4 rows sit in the middle.
  for (const Case& c : {Case{kCanvasX, kCanvasY + 150, 0, 2}, Case{kCanvasX + 29, kCanvasY + 120, 0, 1},
                        Case{kCanvasX + 30, kCanvasY + 119, 1, 0}, Case{kCanvasX + 299, kCanvasY, 9, 0},
                        Case{kCanvasX + 299, kCanvasY + 299, 9, 3}}) {
    map_editor::update_hover_tile(s, v, c.mx, c.my);
    EXPECT_EQ(s.hover_tile_x, c.tx) << c.mx << "," << c.my;
    EXPECT_EQ(s.hover_tile_y, c.ty) << c.mx << "," << c.my;
  }
}

TEST(MapCanvasClip, SegmentsAreCutToTheCanvasPixels) {
  CanvasView v;
  v.canvas_x = 10;
  v.canvas_y = 20;
  v.side = 100;  // pixels 10..109 across, 20..119 down
  struct Case {
    map_editor::Segment in;
    bool drawn;
    map_editor::Segment out;
  };
  // A cut must slide along the line and not just clamp the coordinates. The segment from 0,20 to
  // 120,140 runs along y = x + 20, so it enters at x 10 with y 30 and leaves at y 119 with x 99.
  // The ends keep their order: the one from 200,200 to 0,0 still starts at the lower right, at
  // 109,109.
  for (const Case& c : {
           Case{{20, 30, 50, 60}, true, {20, 30, 50, 60}},
           Case{{0, 50, 60, 50}, true, {10, 50, 60, 50}},
           Case{{60, 50, 200, 50}, true, {60, 50, 109, 50}},
           Case{{50, 0, 50, 300}, true, {50, 20, 50, 119}},
           Case{{0, 20, 120, 140}, true, {10, 30, 99, 119}},
           Case{{0, 0, 5, 200}, false, {}},
           Case{{120, 30, 130, 40}, false, {}},
           Case{{20, 0, 40, 10}, false, {}},
           Case{{20, 200, 40, 130}, false, {}},
           Case{{50, 50, 50, 50}, true, {50, 50, 50, 50}},
           Case{{5, 50, 5, 50}, false, {}},
           // Touching the last pixel row is inside; one past it is not.
           Case{{30, 119, 60, 119}, true, {30, 119, 60, 119}},
           Case{{30, 120, 60, 120}, false, {}},
           Case{{200, 200, 0, 0}, true, {109, 109, 20, 20}},
           // A far end from broken zone numbers still clips onto the canvas.
           Case{{50, 50, 3e9f, 50}, true, {50, 50, 109, 50}},
           Case{{-4e9f, 60, 4e9f, 60}, true, {10, 60, 109, 60}},
       }) {
    const auto got = map_editor::clip_segment(v, c.in);
    // A mismatch ends the test here, so a result skipped on the next line is one the case wanted
    // to be empty.
    ASSERT_EQ(got.has_value(), c.drawn) << c.in.x0 << "," << c.in.y0 << " " << c.in.x1 << "," << c.in.y1;
    if (!got) continue;
    EXPECT_NEAR(got->x0, c.out.x0, 1e-3f);
    EXPECT_NEAR(got->y0, c.out.y0, 1e-3f);
    EXPECT_NEAR(got->x1, c.out.x1, 1e-3f);
    EXPECT_NEAR(got->y1, c.out.y1, 1e-3f);
  }
  // A canvas with no side has no pixels, so even a segment that is a single point is dropped.
  CanvasView empty;
  empty.side = 0;
  EXPECT_FALSE(map_editor::clip_segment(empty, {0, 0, 0, 0}).has_value());
}

// Buffers are stored row by row, four bytes a pixel: in an 8-wide buffer, pixel 3,5 is number 5 *
// 8 + 3 = 43 and starts at byte 172. Nothing is checked against the buffer's size, so callers
// assert the size first or stay within a map they have just built.
std::array<std::uint8_t, 4> pixel(const std::vector<std::uint8_t>& buffer, int w, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  return {buffer[at], buffer[at + 1], buffer[at + 2], buffer[at + 3]};
}

using Pixel = std::array<std::uint8_t, 4>;
// A clear pixel is four zero bytes. The two base colours are opaque, with 255 as the last byte,
// while the blocked overlay has 140 there so that what lies beneath shows through.
constexpr Pixel kClear{0, 0, 0, 0};
constexpr Pixel kWalkBase{30, 34, 38, 255};
constexpr Pixel kBlockBase{74, 78, 84, 255};
constexpr Pixel kBlockOver{235, 52, 40, 140};

TEST(MapCanvasPixels, BlockedBuffersFollowTheWalkableFlagsRowByRow) {
  CMapData map(nullptr);
  // The map's tiles are stored column by column, x * 752 + y, the other way round from the pixel
  // buffers. This clears tile 3,5.
  map.tiles[static_cast<std::size_t>(3) * 752 + 5].walkable = 0;
  MapEditorState s;
  map_editor::build_blocked_pixels(s, map, 8, 6);
  ASSERT_EQ(s.tile_base_pixels.size(), 8u * 6u * 4u);
  ASSERT_EQ(s.blocked_overlay_pixels.size(), 8u * 6u * 4u);
  EXPECT_EQ(pixel(s.tile_base_pixels, 8, 3, 5), kBlockBase);
  EXPECT_EQ(pixel(s.blocked_overlay_pixels, 8, 3, 5), kBlockOver);
  // The mirrored tile 5,3 must still be walkable. A build that swapped x and y would colour this
  // one and miss 3,5.
  EXPECT_EQ(pixel(s.tile_base_pixels, 8, 5, 3), kWalkBase);
  EXPECT_EQ(pixel(s.blocked_overlay_pixels, 8, 5, 3), kClear);
  EXPECT_EQ(pixel(s.tile_base_pixels, 8, 0, 0), kWalkBase);
}

TEST(MapCanvasPixels, EveryPixelOfAnOddSizedMapFollowsItsTile) {
  // 37 x 29 is no multiple of the sixteen tiles done at once: the last ones
  // take the one-by-one path and must agree with it.
  CMapData map(nullptr);
  // The pattern mixes both kinds along rows and columns: 0,0 gives 0 and is blocked, 1,0 gives 2
  // and is walkable, 1,1 gives 20 % 5 = 0 and is blocked again. A tile read from the wrong place
  // is therefore likely to show the wrong colour.
  for (int x = 0; x < 37; ++x) {
    for (int y = 0; y < 29; ++y) {
      map.tiles[static_cast<std::size_t>(x) * 752 + static_cast<std::size_t>(y)].walkable =
          ((x * 7 + y * 13) % 5 < 2) ? 0 : 1;
    }
  }
  MapEditorState s;
  map_editor::build_blocked_pixels(s, map, 37, 29);
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 37; ++x) {
      const bool blocked = (x * 7 + y * 13) % 5 < 2;
      // Asserted instead of expected, so one wrong pixel ends the test and does not print a line
      // for each of the 1073 tiles.
      ASSERT_EQ(pixel(s.tile_base_pixels, 37, x, y), blocked ? kBlockBase : kWalkBase) << x << "," << y;
      ASSERT_EQ(pixel(s.blocked_overlay_pixels, 37, x, y), blocked ? kBlockOver : kClear) << x << "," << y;
    }
  }
}

TEST(MapCanvasPixels, TilesBeyondTheGridStayClearAndAShortTileArrayIsNotOverrun) {
  CMapData map(nullptr);
  // With all tiles blocked, a pixel beyond the grid that is filled from some real tile shows up as
  // blocked and not as clear.
  for (auto& t : map.tiles) t.walkable = 0;
  MapEditorState s;
  map_editor::build_blocked_pixels(s, map, 800, 760);
  ASSERT_EQ(s.tile_base_pixels.size(), 800u * 760u * 4u);
  struct Case {
    int x, y;
    bool inside;
  };
  // 751 is the last index on both axes. Tile 0,752 matters most: its index 0 * 752 + 752 is also
  // that of tile 1,0, so a check on the array's length alone would let it through and draw the
  // wrong tile.
  for (const Case& c : {Case{0, 0, true}, Case{751, 751, true}, Case{752, 0, false},
                        Case{0, 752, false}, Case{10, 759, false}, Case{799, 10, false},
                        Case{799, 759, false}}) {
    EXPECT_EQ(pixel(s.tile_base_pixels, 800, c.x, c.y), c.inside ? kBlockBase : kClear) << c.x << "," << c.y;
    EXPECT_EQ(pixel(s.blocked_overlay_pixels, 800, c.x, c.y), c.inside ? kBlockOver : kClear) << c.x << "," << c.y;
  }
  // A map whose tiles never loaded: nothing read, everything clear.
  map.tiles.resize(752 * 3 + 10);
  map_editor::build_blocked_pixels(s, map, 64, 64);
  // The cut array holds 2266 tiles: columns 0 to 2 whole and ten rows of column 3. Tile 3,9 has
  // index 2265 and is still in the array, yet it is expected clear, so a column that is cut short
  // is not drawn in part.
  EXPECT_EQ(pixel(s.tile_base_pixels, 64, 2, 9), kBlockBase);
  EXPECT_EQ(pixel(s.tile_base_pixels, 64, 3, 9), kClear);
  EXPECT_EQ(pixel(s.tile_base_pixels, 64, 10, 10), kClear);
  map.tiles.clear();
  // The same state is built again on purpose: the blocked pixels of the last build must not
  // survive in the buffers.
  map_editor::build_blocked_pixels(s, map, 64, 64);
  for (std::uint8_t b : s.tile_base_pixels) ASSERT_EQ(b, 0);
}

TEST(MapCanvasPixels, TheSafeOverlayNeedsTheEditedMapsGrid) {
  MapEditorState s;
  s.map_key = "huntzone1";
  s.map_width = 4;
  s.map_height = 3;
  // The case differs from map_key, and the build below must still accept the grid, so the two keys
  // are compared without regard to case.
  s.safe_map_key = "HuntZone1";
  s.safe_grid.assign(12, 0);
  // The grid runs row by row, y * width + x, unlike the map's tiles. Index 9 is column 1 of row 2,
  // and the mirrored tile 2,1 is checked to be clear.
  s.safe_grid[2 * 4 + 1] = 1;
  ASSERT_TRUE(map_editor::build_safe_pixels(s, 4, 3));
  EXPECT_EQ(pixel(s.safe_overlay_pixels, 4, 1, 2), (Pixel{86, 170, 255, 114}));
  EXPECT_EQ(pixel(s.safe_overlay_pixels, 4, 2, 1), kClear);
  // Another map's grid, or one of another size, is left alone.
  EXPECT_FALSE(map_editor::build_safe_pixels(s, 3, 4));
  // The size is right again here, so the key alone must cause the refusal. The 3 x 4 request
  // before it has the same 12 cells as 4 x 3, so comparing the number of cells would not have been
  // enough.
  s.safe_map_key = "fightzone9";
  EXPECT_FALSE(map_editor::build_safe_pixels(s, 4, 3));
  s.safe_map_key = "huntzone1";
  // One cell fewer than 4 x 3 needs: with key and sides matching, the grid's own length must still
  // be checked before it is read.
  s.safe_grid.resize(11);
  EXPECT_FALSE(map_editor::build_safe_pixels(s, 4, 3));
}

struct Tile {
  int x, y;
};

// Turns a walkable tile blocked and a blocked one walkable, so two calls on the same tile restore
// it. The case that flips a tile twice depends on this.
void flip(CMapData& map, Tile t) {
  auto& tile = map.tiles[static_cast<std::size_t>(t.x) * 752 + static_cast<std::size_t>(t.y)];
  tile.walkable = tile.walkable != 0 ? 0 : 1;
}

// The first corner is inside the area and the second is one past it, so tile 5,7 alone is 5,7 to
// 6,8. Equal corners, as in 0,0 to 0,0, make an empty area.
map_editor::TileArea area(int x0, int y0, int x1, int y1) { return {x0, y0, x1, y1, false}; }
// An area marked as covering everything without naming a size, which tells a refresh to look at
// the whole map.
map_editor::TileArea whole() {
  map_editor::TileArea a;
  a.add_all();
  return a;
}

// Any empty area is as good as another, so the corners are not compared when nothing is wanted.
void expect_area(const map_editor::TileArea& got, const map_editor::TileArea& want, const char* name) {
  if (want.empty()) {
    EXPECT_TRUE(got.empty()) << name;
    return;
  }
  EXPECT_EQ(got.x0, want.x0) << name;
  EXPECT_EQ(got.y0, want.y0) << name;
  EXPECT_EQ(got.x1, want.x1) << name;
  EXPECT_EQ(got.y1, want.y1) << name;
}

TEST(MapCanvasPixels, ARefreshRewritesTheTilesThatChangedAsAFullBuildWould) {
  // 760 wide: the columns past the client's grid stay clear whatever happens.
  constexpr int kW = 760;
  constexpr int kH = 40;
  struct Case {
    const char* name;
    std::vector<Tile> flipped;
    map_editor::TileArea touched;
    map_editor::TileArea want;
  };
  // The wanted area is the smallest box around the tiles that really changed, not the area
  // touched. Tiles 1,2 and 700,39 give 1,2 to 701,40, and two tiles inside a larger painted area
  // give a box smaller than that area.
  const Case cases[] = {
      {"nothing changed", {}, whole(), area(0, 0, 0, 0)},
      {"one tile", {{5, 7}}, whole(), area(5, 7, 6, 8)},
      {"two far apart", {{1, 2}, {700, 39}}, whole(), area(1, 2, 701, 40)},
      {"inside the painted area", {{20, 20}, {22, 21}}, area(18, 18, 25, 25), area(20, 20, 23, 22)},
      {"flipped twice is as it was", {{9, 9}, {9, 9}}, whole(), area(0, 0, 0, 0)},
      {"the grid's last column", {{751, 0}}, area(740, 0, 760, 40), area(751, 0, 752, 1)},
      {"an area past the map is cut to it", {{0, 39}}, area(-5, 30, 900, 90), area(0, 39, 1, 40)},
  };
  for (const Case& c : cases) {
    CMapData map(nullptr);
    // Every third column gets one blocked tile, so the buffers hold both kinds before the refresh.
    // Tile 9,9 is among them: the case that flips it twice goes from blocked to walkable and back.
    for (int x = 0; x < 752; x += 3) flip(map, {x, x % kH});
    MapEditorState s;
    map_editor::build_blocked_pixels(s, map, kW, kH);
    // Flipped after the build, so the buffers are out of date by exactly these tiles when the
    // refresh runs.
    for (const Tile& t : c.flipped) flip(map, t);
    expect_area(map_editor::refresh_blocked_pixels(s, map, kW, kH, c.touched), c.want, c.name);
    // A second state built from nothing is the yardstick. Comparing whole buffers shows both that
    // the changed tiles were rewritten and that the rest kept their colours.
    MapEditorState fresh;
    map_editor::build_blocked_pixels(fresh, map, kW, kH);
    EXPECT_TRUE(s.tile_base_pixels == fresh.tile_base_pixels) << c.name;
    EXPECT_TRUE(s.blocked_overlay_pixels == fresh.blocked_overlay_pixels) << c.name;
  }
}

TEST(MapCanvasPixels, ARefreshBeforeAnyBuildOrAfterAResizeBuildsTheWholeMap) {
  CMapData map(nullptr);
  flip(map, {3, 4});
  MapEditorState s;
  // The area passed in names one tile, but with no buffers yet the rest would have no pixels at
  // all. The refresh must ignore it, build everything and report the whole map as changed.
  expect_area(map_editor::refresh_blocked_pixels(s, map, 8, 6, area(0, 0, 1, 1)), area(0, 0, 8, 6), "unbuilt");
  EXPECT_EQ(pixel(s.tile_base_pixels, 8, 3, 4), kBlockBase);
  // The old buffers are 8 wide, and in a 9-wide map the rows begin elsewhere: tile 3,4 moves from
  // pixel 35 to pixel 39. Patching one tile would leave the others shifted, so the whole map is
  // built again.
  expect_area(map_editor::refresh_blocked_pixels(s, map, 9, 6, area(0, 0, 1, 1)), area(0, 0, 9, 6), "resized");
  EXPECT_EQ(pixel(s.blocked_overlay_pixels, 9, 3, 4), kBlockOver);
}

TEST(MapCanvasPixels, ASafeRefreshRewritesTheCellsThatChanged) {
  struct Case {
    const char* name;
    std::vector<Tile> flipped;
    map_editor::TileArea touched;
    map_editor::TileArea want;
  };
  const Case cases[] = {
      {"nothing changed", {}, whole(), area(0, 0, 0, 0)},
      {"made and removed", {{1, 1}, {6, 4}}, whole(), area(1, 1, 7, 5)},
      {"inside the painted area", {{3, 2}}, area(2, 2, 4, 4), area(3, 2, 4, 3)},
  };
  for (const Case& c : cases) {
    MapEditorState s;
    s.map_key = "huntzone1";
    s.safe_map_key = "huntzone1";
    s.map_width = 8;
    s.map_height = 5;
    s.safe_grid.assign(40, 0);
    // One cell is set from the start, tile 6,4, so that flipping it removes a cell while flipping
    // 1,1 makes one.
    s.safe_grid[4 * 8 + 6] = 1;
    ASSERT_TRUE(map_editor::build_safe_pixels(s, 8, 5));
    for (const Tile& t : c.flipped) {
      std::uint8_t& cell = s.safe_grid[static_cast<std::size_t>(t.y) * 8 + static_cast<std::size_t>(t.x)];
      cell = cell != 0 ? 0 : 1;
    }
    // As with the blocked tiles, the grid has changed since the build, and the refresh must find
    // the changes itself and return the box around them.
    expect_area(map_editor::refresh_safe_pixels(s, 8, 5, c.touched), c.want, c.name);
    MapEditorState fresh = s;
    // The copy brings the refreshed pixels along. They are thrown away so that the comparison is
    // with a real full build and not with the same bytes.
    fresh.safe_overlay_pixels.clear();
    ASSERT_TRUE(map_editor::build_safe_pixels(fresh, 8, 5));
    EXPECT_TRUE(s.safe_overlay_pixels == fresh.safe_overlay_pixels) << c.name;
  }
}

// A loaded snapshot decides the size, otherwise the client's map does, and without either the size
// is 1 x 1. A side of 0 in the client's map counts as 1, as the 300 x 0 map shows.
TEST(MapCanvasSize, TheSnapshotThenTheClientsMapThenOneTile) {
  MapEditorState s;
  EXPECT_EQ(map_editor::canvas_map_size(s, nullptr).w, 1);
  EXPECT_EQ(map_editor::canvas_map_size(s, nullptr).h, 1);
  CMapData map(nullptr);
  map.map_size_x = 300;
  map.map_size_y = 0;
  EXPECT_EQ(map_editor::canvas_map_size(s, &map).w, 300);
  EXPECT_EQ(map_editor::canvas_map_size(s, &map).h, 1);
  // The same client map is passed again below, so the change from 300 x 1 to 64 x 48 comes from
  // the snapshot alone.
  s.loaded = true;
  s.map_width = 64;
  s.map_height = 48;
  EXPECT_EQ(map_editor::canvas_map_size(s, &map).w, 64);
  EXPECT_EQ(map_editor::canvas_map_size(s, &map).h, 48);
}

// The canvas inside the open window.
class MapCanvasTest : public TesterMenuFixture {
 protected:
  // The order matters: the clock and the map's size must be set before the first frame, because
  // that frame centres the view and stamps the time the tile buffers were built.
  MapCanvasTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    if (!game.map_data) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 400;
    game.map_data->map_size_y = 400;
    game.map_key = "huntzone1";
    tester().select_tab(map_editor::kMapTab);
    frame();
  }
  // The clock source holds a pointer to this fixture and reads its time field, so it has to be
  // taken away before the fixture is gone.
  ~MapCanvasTest() override { qm::shared::set_time_ms_source({}); }

  MapEditorState& state() { return *tester().map_state; }
  // Sets just the fields that say a snapshot has arrived, with no tiles or zone grid. The key is
  // the one the game is on, so the edited map counts as the player's own.
  void load_snapshot(int w, int h) {
    state().loaded = true;
    state().map_key = "huntzone1";
    state().map_width = w;
    state().map_height = h;
  }

  using Shape = RecordingRenderer::ShapeCall;
  // The cast holds because renderer_scope keeps a recording renderer installed for as long as the
  // fixture lives.
  std::vector<Shape>& shapes() {
    return static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes;
  }
  // Returns the first match's place in drawing order, or -1, so two results can be compared to
  // tell which shape lies on top.
  int find_fill(int x, int y, int w, int h, std::uint32_t colour) {
    for (std::size_t i = 0; i < shapes().size(); ++i) {
      const Shape& s = shapes()[i];
      if (s.kind == Shape::kFill && s.x == x && s.y == y && s.width == w && s.height == h &&
          tester_menu::pack(s.color) == colour) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  int count_colour(std::uint32_t colour) {
    int n = 0;
    for (const Shape& s : shapes()) n += tester_menu::pack(s.color) == colour ? 1 : 0;
    return n;
  }
  // Earlier shapes are dropped first, so counts speak of this frame alone. The default pointer,
  // 0,0, lies off the canvas.
  void shapes_frame(int x = 0, int y = 0) {
    shapes().clear();
    frame(x, y);
  }

  std::int64_t now = 100000;
  // Being a member, this is in place before the constructor's body runs, so the first frame is
  // already recorded.
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
};

TEST_F(MapCanvasTest, TheFirstFramePlacesTheCanvasAndCentresOnThePlayer) {
  EXPECT_EQ(state().canvas_x, kCanvasX);
  EXPECT_EQ(state().canvas_y, kCanvasY);
  EXPECT_EQ(state().canvas_side, kSide);
  // The half puts the centre in the middle of tile 120. At zoom 2 the limits are 100 and 300, so
  // the clamp leaves it as it is.
  EXPECT_FLOAT_EQ(state().view_center_x, 120.5f);
  EXPECT_FLOAT_EQ(state().view_center_y, 130.5f);
  // Placed once: a later frame leaves a moved centre alone.
  state().view_center_x = 250.0f;
  frame();
  // 250 is also within the limits, so a change here could come only from centring on the player
  // again.
  EXPECT_FLOAT_EQ(state().view_center_x, 250.0f);
}

TEST_F(MapCanvasTest, TheHoveredTileKeepsItsValueOffTheCanvas) {
  frame(kCanvasX + 150, kCanvasY + 150);
  EXPECT_TRUE(state().hovering);
  const int tx = state().hover_tile_x;
  const int ty = state().hover_tile_y;
  // The pointer is in the middle of the canvas: the left edge is 120.5 - 100 = 20.5, and 150
  // pixels at 1.5 a tile add 100, which gives 120.5 and so tile 120.
  EXPECT_EQ(tx, 120);
  EXPECT_EQ(ty, 130);
  // One pixel outside each edge. The left and top edges belong to the canvas, while kSide pixels
  // further is already outside.
  for (const auto& off : {std::pair{kCanvasX - 1, kCanvasY + 10}, std::pair{kCanvasX + kSide, kCanvasY + 10},
                          std::pair{kCanvasX + 10, kCanvasY - 1}, std::pair{kCanvasX + 10, kCanvasY + kSide}}) {
    shapes_frame(off.first, off.second);
    EXPECT_FALSE(state().hovering) << off.first << "," << off.second;
    EXPECT_EQ(state().hover_tile_x, tx);
    EXPECT_EQ(state().hover_tile_y, ty);
    // No coordinates box without a hovered tile.
    EXPECT_EQ(count_colour(rgba(0, 0, 0, 160)), 0);
  }
  shapes_frame(kCanvasX + 150, kCanvasY + 150);
  EXPECT_EQ(count_colour(rgba(0, 0, 0, 160)), 1);
}

TEST_F(MapCanvasTest, TheWheelOnTheCanvasZoomsAndIsUsedUp) {
  input()->begin_frame();
  input()->feed_wheel(1);
  input()->feed_mouse_position(kCanvasX + 100, kCanvasY + 100);
  dialogs().draw_all();
  EXPECT_EQ(state().zoom, 4);
  // The canvas sets the delta to 0 once it has zoomed, so later parts of the window do not act on
  // the same turn of the wheel.
  EXPECT_EQ(tester().wheel_delta, 0);
  // Off the canvas the wheel is left for the rest of the window.
  input()->begin_frame();
  input()->feed_wheel(1);
  input()->feed_mouse_position(kCanvasX + kSide + 20, kCanvasY + 100);
  dialogs().draw_all();
  EXPECT_EQ(state().zoom, 4);
}

TEST_F(MapCanvasTest, ZoomChipsStepTheZoomWithinItsLimits) {
  // "+" sits 4 px inside the right edge, on the top edge.
  const int plus_x = kCanvasX + kSide - 4 - tester().chip_width("+") + 2;
  const int y = kCanvasY + 4 + 5;
  // The view starts at zoom 2, so the third tap meets the limit and changes nothing.
  for (int want : {4, 8, 8}) {
    tap(plus_x, y);
    EXPECT_EQ(state().zoom, want);
  }
  // The chips are laid out from the right edge as plus, zoom label and minus, 2 pixels apart. The
  // label's width is taken for x8 because the taps above left the zoom there.
  const int minus_x = kCanvasX + kSide - 4 - tester().chip_width("+") - 2 -
                      tester().chip_width("x8") - 2 - tester().chip_width("-") + 2;
  tap(minus_x, y);
  EXPECT_EQ(state().zoom, 4);
}

TEST_F(MapCanvasTest, ARightPressIsTakenOnTheCanvasOnlyAndPansWhileHeld) {
  load_snapshot(400, 400);
  frame(kCanvasX + 100, kCanvasY + 100);
  const float cx = state().view_center_x;
  const float cy = state().view_center_y;

  input()->begin_frame();
  input()->feed_mouse_position(kCanvasX + 100, kCanvasY + 100);
  input()->feed_mouse_down(1);
  // Returns whether the press was taken, and on the canvas it also starts the pan from the
  // pointer's present place.
  EXPECT_TRUE(tester().canvas_right_press());
  EXPECT_EQ(state().drag_mode, map_editor::kRightPan);
  // 300 px show 200 tiles at zoom 2: 1.5 px a tile.
  input()->begin_frame();
  input()->feed_mouse_position(kCanvasX + 130, kCanvasY + 85);
  dialogs().draw_all();
  // The map follows the pointer, so the centre goes the other way: 30 pixels right is 20 tiles
  // left, and 15 up is 10 tiles down. This ends at 100.5, just inside the limit of 100; a longer
  // drag would be cut short by the clamp.
  EXPECT_FLOAT_EQ(state().view_center_x, cx - 20.0f);
  EXPECT_FLOAT_EQ(state().view_center_y, cy + 10.0f);
  input()->begin_frame();
  input()->feed_mouse_up(1);
  dialogs().draw_all();
  // Letting go is noticed while drawing, so the pan ends with the frame after the release.
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);

  input()->begin_frame();
  input()->feed_mouse_position(kCanvasX + kSide, kCanvasY + 100);
  EXPECT_FALSE(tester().canvas_right_press());
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  input()->feed_mouse_position(kCanvasX + 5, kCanvasY - 1);
  EXPECT_FALSE(tester().canvas_right_press());
}

TEST_F(MapCanvasTest, ALeftDragThroughTheGamesInputPansTheViewUntilTheButtonIsLetGo) {
  load_snapshot(400, 400);
  // This section has no use for a left press on the canvas, so the press becomes a pan.
  state().section = map_editor::kAccessSection;
  frame(kCanvasX + 100, kCanvasY + 100);
  const float start_x = state().view_center_x;
  const float start_y = state().view_center_y;
  // Pressed on the canvas, held while the pointer moves 30 px left and up.
  hand(kCanvasX + 100, kCanvasY + 100, true);
  EXPECT_EQ(state().drag_mode, map_editor::kLeftPan);
  // Both calls are needed in each step: hand passes the pointer through the game's input, and the
  // frame then draws with the button still held.
  for (int step = 1; step <= 3; ++step) {
    hand(kCanvasX + 100 - 10 * step, kCanvasY + 100 - 10 * step, true);
    frame(kCanvasX + 100 - 10 * step, kCanvasY + 100 - 10 * step);
  }
  EXPECT_GT(state().view_center_x, start_x);
  EXPECT_GT(state().view_center_y, start_y);
  EXPECT_TRUE(window_open(dialog_id::kTesterMenu));
  hand(kCanvasX + 70, kCanvasY + 70, false);
  frame(kCanvasX + 70, kCanvasY + 70);
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  // A tap on the canvas starts no pan that outlives it.
  tap(kCanvasX + 80, kCanvasY + 80);
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
}

TEST_F(MapCanvasTest, TheGamesRightClickKeepsTheWindowOpenOnlyOverTheCanvas) {
  load_snapshot(400, 400);
  frame(kCanvasX + 40, kCanvasY + 40);
  right_press_and_release(kCanvasX + 40, kCanvasY + 40);
  EXPECT_TRUE(window_open(dialog_id::kTesterMenu));
  // The button is already up, but no frame has been drawn since, so the pan is still marked. The
  // next frame ends it.
  EXPECT_EQ(state().drag_mode, map_editor::kRightPan);
  EXPECT_EQ(state().drag_start_mouse_x, kCanvasX + 40);
  frame(kCanvasX + 40, kCanvasY + 40);
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  // Beside the canvas, in the section panel, the window's own rule holds.
  now += 1000;
  right_press_and_release(kCanvasX + kSide + 40, kCanvasY + 40);
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
  // Compared with the window's own setting, so the check holds whichever way that is set.
  EXPECT_EQ(window_open(dialog_id::kTesterMenu), !tester().close_on_right_click);
}

TEST_F(MapCanvasTest, ARightPressDuringAStrokeIsTakenWithoutAPan) {
  load_snapshot(400, 400);
  struct Case {
    std::int32_t mode;
    std::int32_t after;
  };
  // A stroke, rectangle or teleport drag in progress must keep its mode, or the right press would
  // break it off halfway. The press still reports as taken, so it does not pass on to the window.
  // A left pan has nothing to lose and becomes a right pan.
  for (const Case& c : {Case{map_editor::kBrushStroke, map_editor::kBrushStroke},
                        Case{map_editor::kRectangleDrag, map_editor::kRectangleDrag},
                        Case{map_editor::kTeleportDrag, map_editor::kTeleportDrag},
                        Case{map_editor::kLeftPan, map_editor::kRightPan},
                        Case{map_editor::kNoDrag, map_editor::kRightPan}}) {
    state().drag_mode = c.mode;
    input()->feed_mouse_position(kCanvasX + 50, kCanvasY + 50);
    EXPECT_TRUE(tester().canvas_right_press()) << c.mode;
    EXPECT_EQ(state().drag_mode, c.after) << c.mode;
  }
}

TEST_F(MapCanvasTest, ARightPressOnAnotherTabIsNotTheCanvas) {
  tester().select_tab(1);
  frame();
  // The pointer is where the canvas was drawn on the Map tab, so position alone must not be enough
  // to take the press.
  input()->feed_mouse_position(kCanvasX + 50, kCanvasY + 50);
  EXPECT_FALSE(tester().canvas_right_press());
}

TEST_F(MapCanvasTest, ALeftPressPansOnlyWhereTheSectionHasNoToolForIt) {
  load_snapshot(400, 400);
  struct Case {
    std::int32_t section;
    bool pans;
    std::int32_t otherwise;
  };
  // Tiles starts a stroke; Safe Zone waits for its grid.
  for (const Case& c : {Case{map_editor::kAccessSection, true, 0},
                        Case{map_editor::kSpotsSection, true, 0},
                        Case{map_editor::kTeleportsSection, true, 0},
                        Case{map_editor::kTilesSection, false, map_editor::kBrushStroke},
                        Case{map_editor::kSafeZoneSection, false, map_editor::kNoDrag}}) {
    state().drag_mode = map_editor::kNoDrag;
    state().section = c.section;
    // The frame puts the pointer in place before the press, which takes no position of its own.
    frame(kCanvasX + 60, kCanvasY + 60);
    tester().canvas_press();
    EXPECT_EQ(state().drag_mode, c.pans ? map_editor::kLeftPan : c.otherwise) << c.section;
    EXPECT_EQ(state().drag_start_mouse_x, c.pans ? kCanvasX + 60 : state().drag_start_mouse_x);
  }
  // Before the snapshot, nothing.
  state().loaded = false;
  state().drag_mode = map_editor::kNoDrag;
  state().section = map_editor::kAccessSection;
  frame(kCanvasX + 60, kCanvasY + 60);
  tester().canvas_press();
  EXPECT_EQ(state().drag_mode, map_editor::kNoDrag);
}

TEST_F(MapCanvasTest, AFrameDrawsTheFrameBackgroundVeilAndWaitingLineInOrder) {
  shapes_frame();
  // One pixel larger on each side than the canvas. The background drawn over it leaves a border
  // one pixel wide.
  const int frame_at = find_fill(kCanvasX - 1, kCanvasY - 1, kSide + 2, kSide + 2, rgba(44, 47, 51, 255));
  const int back_at = find_fill(kCanvasX, kCanvasY, kSide, kSide, rgba(7, 8, 10, 255));
  const int veil_at = find_fill(kCanvasX, kCanvasY, kSide, kSide, rgba(0, 0, 0, 46));
  ASSERT_GE(frame_at, 0);
  // A shape that was not found has index -1 and cannot be greater than the one before it, so these
  // checks cover both presence and order.
  ASSERT_GT(back_at, frame_at);
  ASSERT_GT(veil_at, back_at);
  bool centred = false;
  for (const RecordedText& t : text.all("Loading map...")) {
    centred |= t.x == kCanvasX && t.y == kCanvasY && t.w == kSide && t.h == kSide;
  }
  EXPECT_TRUE(centred);
  load_snapshot(400, 400);
  // Recorded text adds up over frames, so the line from before the snapshot has to be cleared for
  // its absence to mean anything.
  text.draws.clear();
  frame();
  EXPECT_TRUE(text.all("Loading map...").empty());
}

TEST_F(MapCanvasTest, TheOwnScreenIsOutlinedOnTheOwnMapWhileShown) {
  load_snapshot(400, 400);
  state().zoom = 1;
  shapes_frame();
  // 800 x 600 at 32 px a tile around tile 120.5, 130.5, at 0.75 px a tile
  // with the 400 tiles centred.
  EXPECT_GT(count_colour(rgba(255, 255, 255, 140)), 0);
  bool marker = false;
  for (const Shape& s : shapes()) marker |= s.kind == Shape::kRoundFill && s.width == 11;
  EXPECT_TRUE(marker);
  map_editor::toggle_layer(state(), map_editor::kMeLayer);
  shapes_frame();
  EXPECT_EQ(count_colour(rgba(255, 255, 255, 140)), 0);
  // The layer is switched back on first, so that the outline's absence on the next frame is due to
  // the other map's key.
  map_editor::toggle_layer(state(), map_editor::kMeLayer);
  state().map_key = "fightzone9";
  shapes_frame();
  EXPECT_EQ(count_colour(rgba(255, 255, 255, 140)), 0);
}

TEST_F(MapCanvasTest, TheGridShowsFromSixPixelsATile) {
  load_snapshot(100, 100);
  struct Case {
    int zoom;
    bool grid;
  };
  // 300 px over 100 tiles: 3, 6, 12 and 24 px a tile.
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{4, true}, Case{8, true}}) {
    state().zoom = c.zoom;
    shapes_frame();
    // The zoom multiplies the 3 pixels a tile of zoom 1, so zoom 2 gives exactly 6 and shows that
    // the limit itself counts as enough.
    EXPECT_EQ(count_colour(rgba(255, 255, 255, 16)) > 0, c.grid) << c.zoom;
  }
}

TEST_F(MapCanvasTest, TheBrushCursorAndRectanglePreviewTakeTheSectionsColours) {
  load_snapshot(400, 400);
  state().section = map_editor::kTilesSection;
  state().tile_action = 1;
  shapes_frame(kCanvasX + 100, kCanvasY + 100);
  EXPECT_GT(count_colour(rgba(139, 224, 107, 255)), 0);
  state().tile_action = 0;
  shapes_frame(kCanvasX + 100, kCanvasY + 100);
  EXPECT_EQ(count_colour(rgba(139, 224, 107, 255)), 0);
  EXPECT_GT(count_colour(rgba(255, 140, 122, 255)), 0);
  // Off the canvas: no cursor.
  shapes_frame(kCanvasX - 20, kCanvasY + 100);
  EXPECT_EQ(count_colour(rgba(255, 140, 122, 255)), 0);

  // The rectangle is dragged leftwards, from x 120 to 118, so the preview has to put its corners
  // in order before it can be drawn.
  state().drag_mode = map_editor::kRectangleDrag;
  state().rect_start_x = 120;
  state().rect_start_y = 130;
  state().rect_end_x = 118;
  state().rect_end_y = 133;
  // Shown while the left button holds the drag.
  input()->feed_mouse_down(0);
  // The pointer stays off the canvas, where the brush cursor was just shown to be missing, so both
  // colours counted below belong to the preview.
  shapes_frame(kCanvasX - 20, kCanvasY + 100);
  input()->feed_mouse_up(0);
  EXPECT_GT(count_colour(rgba(255, 140, 122, 40)), 0);
  EXPECT_GT(count_colour(rgba(255, 140, 122, 255)), 0);
}

TEST_F(MapCanvasTest, BlockedBuffersAreRebuiltWhenChangedOrStaleOrResized) {
  frame();
  const std::uint32_t built = state().textures_built_at;
  EXPECT_FALSE(state().blocked_dirty);
  EXPECT_EQ(state().textures_width, 400);
  now += 700;
  frame();
  // Exactly 700 ms is not yet stale; the limit has to be passed, which the next millisecond does.
  EXPECT_EQ(state().textures_built_at, built);
  now += 1;
  frame();
  EXPECT_EQ(state().textures_built_at, built + 701);
  now += 5;
  state().blocked_dirty = true;
  frame();
  // The flag forces the work after just 5 ms, without waiting for the 700.
  EXPECT_EQ(state().textures_built_at, built + 706);
  now += 5;
  load_snapshot(64, 48);
  // The flag is not set this time and only 5 ms have passed, so it is the new size that causes the
  // rebuild.
  frame();
  EXPECT_EQ(state().textures_width, 64);
  EXPECT_EQ(state().textures_height, 48);
  EXPECT_EQ(state().tile_base_pixels.size(), 64u * 48u * 4u);
}

TEST_F(MapCanvasTest, PaintedTilesShowAtOnceAndOthersAtTheNextLookOverTheMap) {
  load_snapshot(400, 400);
  frame();
  ASSERT_EQ(pixel(state().tile_base_pixels, 400, 12, 30), kWalkBase);
  state().section = map_editor::kTilesSection;
  state().tile_action = 0;
  // A brush of 3 around 12,30 covers 11 to 13 across and 29 to 31 down; two opposite corners are
  // checked below.
  map_editor::stamp_brush(state(), game.map_data.get(), 12, 30, 3);
  now += 5;
  frame();
  EXPECT_EQ(pixel(state().tile_base_pixels, 400, 11, 29), kBlockBase);
  EXPECT_EQ(pixel(state().blocked_overlay_pixels, 400, 13, 31), kBlockOver);
  // The frame uses up the painted area, so the next one does not go over the same tiles again.
  EXPECT_TRUE(state().blocked_area.empty());
  // A tile the map file changed, not the brush: seen once the canvas looks again.
  game.map_data->tiles[static_cast<std::size_t>(200) * 752 + 300].walkable = 0;
  // This makes 605 ms since the first build and 600 since the brush was shown, both under the 700
  // limit, and the tile was changed without setting any flag. The old colour must still be there.
  now += 600;
  frame();
  EXPECT_EQ(pixel(state().tile_base_pixels, 400, 200, 300), kWalkBase);
  // Now 701 ms have passed since the brush was shown, so the canvas looks over the whole map and
  // finds the tile.
  now += 101;
  frame();
  EXPECT_EQ(pixel(state().tile_base_pixels, 400, 200, 300), kBlockBase);
  // A flag set without an area is a change anywhere.
  game.map_data->tiles[static_cast<std::size_t>(390) * 752 + 2].walkable = 0;
  state().blocked_dirty = true;
  now += 5;
  // The painted area is empty here, so taking it literally would refresh nothing. The flag alone
  // must lead to a look at the whole map.
  frame();
  EXPECT_EQ(pixel(state().blocked_overlay_pixels, 400, 390, 2), kBlockOver);
}

TEST_F(MapCanvasTest, TilesBeyondTheGridOfTheGamesMapAreNeverRead) {
  game.map_data->map_size_x = 800;
  game.map_data->map_size_y = 800;
  // Tile 10,760 would have index 8280, which is really tile 11,8. With all tiles blocked, such a
  // misread would show as a blocked pixel.
  for (auto& t : game.map_data->tiles) t.walkable = 0;
  state().blocked_dirty = true;
  frame();
  ASSERT_EQ(state().tile_base_pixels.size(), 800u * 800u * 4u);
  EXPECT_EQ(pixel(state().tile_base_pixels, 800, 751, 751), kBlockBase);
  EXPECT_EQ(pixel(state().tile_base_pixels, 800, 10, 760), kClear);
  EXPECT_EQ(pixel(state().blocked_overlay_pixels, 800, 760, 10), kClear);
}

}  // namespace
}  // namespace qm::test
