// The object window's questions: who may step where, what stands on a tile,
// water and teleport tiles, and where an object's floating texts attach.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/world/map/map_data.h"

namespace {

// Places a map's window with set_pivot, writes cells and tiles straight into it, and checks what
// the map's query methods answer and which fields they change. Two coordinate systems run through
// the cases: map tiles, taken by cell_at and tile_at, and window offsets from 0 to 80, taken by
// cell_at_offset; a tile minus the pivot is its offset. The window and the 752 by 752 tile grid
// are separate limits, so several cases sit inside one and outside the other. Table tests that
// change the map build a fresh one per row, so no row sees another's leftovers.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;

// The game pointer is null, so the answers have to come from the map's own cells and tiles. The
// pivot is the tile at window offset (0, 0); some tests pass their own to push the window over the
// edge of the grid.
std::unique_ptr<CMapData> make_map(int pivot_x = kPivotX, int pivot_y = kPivotY) {
  auto map = std::make_unique<CMapData>(nullptr);
  map->set_pivot(pivot_x, pivot_y);
  return map;
}

// Writes an occupant straight into the cell, without update_object, so type and action can be
// combined freely; action 10 makes it a dying one. The helper must return void because ASSERT_NE
// leaves by a plain return, which ends the helper but not the test that called it.
void put_object(CMapData& map, int x, int y, std::int16_t type, std::uint8_t action = 0,
                std::uint16_t id = 10001) {
  MapCell* cell = map.cell_at(x, y);
  ASSERT_NE(cell, nullptr);
  cell->object_type = type;
  cell->object_id = id;
  cell->animation.action = action;
}

// Stepping needs a window offset from 1 to 79 on both axes, although cells exist from 0 to 80. An
// ordinary occupant blocks its own tile until it is dying. Types 66, 73, 81 and 91 also block from
// a neighbouring tile, and type 81 does so even in action 10.
TEST(MapQueries, CanMoveTo) {
  using Setup = std::function<void(CMapData&)>;
  struct Case {
    const char* what;
    int pivot_x;
    int pivot_y;
    int x;
    int y;
    // Null leaves the map as built, with no occupant and walkable tiles.
    Setup setup;
    bool expected;
  };
  const int px = kPivotX;
  const int py = kPivotY;
  // Rows with their own pivot tell the two limits apart: with pivot 700, tile 752 is offset 52,
  // well inside the window, so the refusal comes from the grid, whose last column is 751. With
  // pivot -10, tile -5 is offset 5 but has no grid tile. The last row puts type 81 at offset 0,
  // where nobody may step, and it still blocks offset 1, so the neighbour search has to reach the
  // border cells.
  const Case cases[] = {
      {"an empty tile inside", px, py, px + 40, py + 40, nullptr, true},
      {"window offset 0 on x", px, py, px, py + 40, nullptr, false},
      {"window offset 80 on x", px, py, px + 80, py + 40, nullptr, false},
      {"window offset 0 on y", px, py, px + 40, py, nullptr, false},
      {"window offset 80 on y", px, py, px + 40, py + 80, nullptr, false},
      {"window offset 1", px, py, px + 1, py + 1, nullptr, true},
      {"window offset 79", px, py, px + 79, py + 79, nullptr, true},
      {"outside the window", px, py, px - 5, py + 40, nullptr, false},
      {"a standing monster", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 40, py + 40, 10); }, false},
      {"a dying monster does not block", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 40, py + 40, 10, 10); }, true},
      {"a monster next door does not block", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 41, py + 40, 10); }, true},
      {"a blocked tile", px, py, px + 40, py + 40,
       [&](CMapData& m) { m.tile_at(px + 40, py + 40)->walkable = 0; }, false},
      {"a tile past the grid's east edge", 700, py, 752, py + 40, nullptr, false},
      {"a tile west of the grid", -10, -10, -5, 5, nullptr, false},
      {"ground object kind 4", px, py, px + 40, py + 40,
       [&](CMapData& m) { m.cell_at(px + 40, py + 40)->ground_object_kind = 4; }, false},
      {"ground object kind 5", px, py, px + 40, py + 40,
       [&](CMapData& m) { m.cell_at(px + 40, py + 40)->ground_object_kind = 5; }, false},
      {"ground object kind 3", px, py, px + 40, py + 40,
       [&](CMapData& m) { m.cell_at(px + 40, py + 40)->ground_object_kind = 3; }, true},
      {"type 81 north-west", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 39, py + 39, 81); }, false},
      {"type 81 south-east while it dies", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 41, py + 41, 81, 10); }, false},
      {"type 81 on the tile while it dies", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 40, py + 40, 81, 10); }, false},
      {"type 81 two tiles off", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 42, py + 40, 81); }, true},
      {"type 66 east", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 41, py + 40, 66); }, false},
      {"type 73 south", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 40, py + 41, 73); }, false},
      {"type 91 north-east", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 41, py + 39, 91); }, false},
      {"type 80 next door is ordinary", px, py, px + 40, py + 40,
       [&](CMapData& m) { put_object(m, px + 41, py + 39, 80); }, true},
      {"type 81 beside a tile at offset 1", px, py, px + 1, py + 1,
       [&](CMapData& m) { put_object(m, px, py, 81); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = make_map(c.pivot_x, c.pivot_y);
    // Calling an empty std::function throws, so rows with a null setup must skip the call.
    if (c.setup) c.setup(*map);
    EXPECT_EQ(map->can_move_to(c.x, c.y), c.expected);
  }
}

// The result alone does not tell the cases apart: an empty cell answers true with type 0, a dying
// object false with the outputs reset, and a tile outside the window false with type, id and
// npc_type left alone.
TEST(MapQueries, GetObjectAt) {
  auto map = make_map();
  MapCell* cell = map->cell_at(kPivotX + 3, kPivotY + 4);
  cell->object_type = 12;
  cell->object_id = 10007;
  cell->npc_type = 33;
  cell->name = "Slime";
  cell->appearance[5] = 77;
  // Filled like the standing object apart from the action, so the different answer can only come
  // from action 10.
  MapCell* dying = map->cell_at(kPivotX + 6, kPivotY + 4);
  dying->object_type = 12;
  dying->object_id = 10008;
  dying->npc_type = 34;
  dying->name = "Dying";
  dying->animation.action = 10;

  struct Case {
    const char* what;
    int x;
    int y;
    bool result;
    std::int16_t type;
    std::uint16_t id;
    std::string name;
    std::int16_t npc_type;
    std::uint8_t appearance5;
  };
  // Untouched outputs keep these.
  constexpr std::int16_t kType = -7;
  // The sentinels differ from both the stored values and the reset values (0 and -1), so an output
  // that was written cannot pass for one that was not.
  constexpr std::uint16_t kId = 4242;
  constexpr std::int16_t kNpc = -9;
  // The name is emptied even outside the window, unlike the other outputs. The appearance buffer
  // is written for the standing object and the empty cell, and stays as it was for the dying one.
  const Case cases[] = {
      {"a standing object", kPivotX + 3, kPivotY + 4, true, 12, 10007, "Slime", 33, 77},
      {"a dying object", kPivotX + 6, kPivotY + 4, false, 0, 0, "", -1, 0xAA},
      {"an empty cell", kPivotX + 9, kPivotY + 4, true, 0, 0, "", -1, 0},
      {"outside the window", kPivotX - 1, kPivotY + 4, false, kType, kId, "", kNpc, 0xAA},
      {"far outside", kPivotX + 81, kPivotY + 81, false, kType, kId, "", kNpc, 0xAA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "old";
    std::int16_t type = kType;
    std::uint16_t id = kId;
    std::int16_t npc = kNpc;
    std::array<std::uint8_t, kMapAppearanceBytes> appearance;
    // A new cell's appearance byte 5 is 0, so a zero-filled buffer could not show whether the
    // empty cell's record was copied. With 0xAA, a copy reads 0 and an untouched buffer reads
    // 0xAA.
    appearance.fill(0xAA);
    EXPECT_EQ(map->get_object_at(c.x, c.y, name, type, appearance.data(), id, &npc), c.result);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(npc, c.npc_type);
    EXPECT_EQ(appearance[5], c.appearance5);
  }
}

TEST(MapQueries, IsTeleportAt) {
  // The window covers x from -5 to 75 and y from 100 to 180, so part of it lies west of the grid.
  auto map = make_map(-5, 100);
  map->tile_at(10, 120)->teleport = 1;
  map->tile_at(80, 120)->teleport = 1;  // offset 85: outside the window
  EXPECT_TRUE(map->is_teleport_at(10, 120));
  EXPECT_FALSE(map->is_teleport_at(11, 120));
  EXPECT_FALSE(map->is_teleport_at(80, 120));
  // Tile -1 is offset 4, inside the window; the missing grid tile is what has to make the answer
  // false.
  EXPECT_FALSE(map->is_teleport_at(-1, 120)) << "a tile outside the grid";
}

// The remainders named in the rows are by 20: 237 is 11 * 20 + 17 and counts as water, 238 leaves
// 18 and does not. The remainder alone does not decide, since 165 and 185 both leave 5 and only
// 165 is water. Pixel offsets count from the tile's centre, so -16 to 15 stay on it. The division
// must round down: -17 + 16 is -1, which truncation would put back on tile 3, a water tile in that
// row.
TEST(MapQueries, IsWaterAt) {
  struct Case {
    const char* what;
    std::int16_t sheet;
    std::int16_t frame;
    int offset_x;
    int offset_y;
    bool expected;
  };
  // Tile (3, 3) holds the case's sheet and frame; its neighbours are sheet 19
  // frame 0 (not water), tile (4, 3) sheet 19 frame 170 (water).
  const Case cases[] = {
      {"frame 185: remainder 5 but past 179", 19, 185, 0, 0, false},
      {"frame 170", 19, 170, 0, 0, true},
      {"frame 20", 19, 20, 0, 0, true},
      {"frame 165", 19, 165, 0, 0, true},
      {"frame 0", 19, 0, 0, 0, false},
      {"frame 19", 19, 19, 0, 0, false},
      {"frame 179: remainder 19", 19, 179, 0, 0, false},
      {"frame 237: remainder 17", 19, 237, 0, 0, true},
      {"frame 238: remainder 18", 19, 238, 0, 0, false},
      {"frame 240", 19, 240, 0, 0, false},
      {"a negative frame", 19, -5, 0, 0, false},
      {"another sheet", 18, 170, 0, 0, false},
      {"15 px east stays on the tile", 19, 170, 15, 0, true},
      {"16 px east is the next tile", 19, 0, 16, 0, true},
      {"-16 px stays on the tile", 19, 170, -16, 0, true},
      {"-17 px is the tile west", 19, 170, -17, 0, false},
      {"a tile below is past the map", 19, 170, 0, 7 * 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = make_map();
    // Must be set before asking, because a new map's size is 0 and tiles past the size are not
    // water.
    map->map_size_x = 10;
    map->map_size_y = 10;
    // Fills two tiles beyond the size of 10, so the cells just outside it hold known values too.
    for (int x = 0; x < 12; ++x) {
      for (int y = 0; y < 12; ++y) {
        map->tile_at(x, y)->tile_sprite = 19;
        // Row 9, the last inside the map, is water. An offset of 7 * 32 from row 3 leads to row
        // 10, and pulling it back to row 9 would wrongly answer true.
        map->tile_at(x, y)->tile_frame = y == 9 ? 170 : 0;
      }
    }
    // The special tiles come after the fill, which would otherwise overwrite them.
    map->tile_at(4, 3)->tile_frame = 170;
    map->tile_at(3, 3)->tile_sprite = c.sheet;
    map->tile_at(3, 3)->tile_frame = c.frame;
    map->tile_at(3, 10)->tile_frame = 170;  // water, but outside the map's size
    EXPECT_EQ(map->is_water_at(3, 3, c.offset_x, c.offset_y), c.expected);
  }
}

// Here the map's size equals the grid's, so the bound on the size and the end of the tile array
// fall together at 751.
TEST(MapQueries, IsWaterAtEdges) {
  auto map = make_map();
  map->map_size_x = 752;
  map->map_size_y = 752;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{751, 751}}) {
    map->tile_at(x, y)->tile_sprite = 19;
    map->tile_at(x, y)->tile_frame = 170;
  }
  EXPECT_TRUE(map->is_water_at(0, 0, 0, 0));
  EXPECT_TRUE(map->is_water_at(751, 751, 0, 0));
  // The centre rule moves 16 px to tile 752 and, in the next check, -17 px to tile -1; both are
  // off the grid.
  EXPECT_FALSE(map->is_water_at(751, 751, 16, 0));
  EXPECT_FALSE(map->is_water_at(0, 0, -17, 0));
  // Extreme offsets must answer false without overflowing: INT_MAX + 16 no longer fits an int, and
  // signed overflow is undefined.
  EXPECT_FALSE(map->is_water_at(0, 0, INT_MIN, INT_MAX));
  EXPECT_FALSE(map->is_water_at(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
}

// The search first looks around the given position, then through the whole window, and hands the
// slot to the first cell whose living or corpse id matches.
TEST(MapQueries, SetTextSlot) {
  // Window offsets, not map tiles; corpse tells which of the cell's two ids is set, and so which
  // of its two slots is expected.
  struct Where {
    int dx;
    int dy;
    bool corpse;
  };
  struct Case {
    const char* what;
    std::uint16_t id;
    int x;
    int y;
    std::vector<Where> holders;  // cells naming id 5
    bool result;
    int taker;  // index into holders that gets the slot, -1 none
  };
  // Id 0 has to fail up front, because empty cells carry object_id 0 and would match. In the row
  // with three holders, (0, 0) would win a search of the whole window, but the two near (40, 40)
  // come first, and of those dx 39 precedes dx 40 although its dy is larger. With nothing near, dx
  // 3 likewise beats dx 70.
  const Case cases[] = {
      {"id 0", 0, kPivotX + 40, kPivotY + 40, {{40, 40, false}}, false, -1},
      {"(-10, -10) finds it anywhere", 5, -10, -10, {{80, 80, false}}, true, 0},
      {"a position outside the window fails without searching", 5, kPivotX - 1, kPivotY,
       {{40, 40, false}}, false, -1},
      {"nearby first, x outermost", 5, kPivotX + 40, kPivotY + 40,
       {{0, 0, false}, {40, 36, false}, {39, 44, false}}, true, 2},
      {"a corpse takes the corpse slot", 5, kPivotX + 40, kPivotY + 40, {{41, 41, true}}, true,
       0},
      {"nothing near: the whole window", 5, kPivotX + 40, kPivotY + 40,
       {{70, 5, false}, {3, 77, true}}, true, 1},
      {"a search near the window's corner", 5, kPivotX, kPivotY, {{2, 3, false}}, true, 0},
      {"nobody", 5, kPivotX + 40, kPivotY + 40, {}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = make_map();
    for (const Where& w : c.holders) {
      MapCell* cell = map->cell_at_offset(w.dx, w.dy);
      if (w.corpse) {
        cell->corpse_id = 5;
      } else {
        cell->object_id = 5;
      }
    }
    EXPECT_EQ(map->set_text_slot(c.id, c.x, c.y, 321), c.result);
    for (std::size_t n = 0; n < c.holders.size(); ++n) {
      const Where& w = c.holders[n];
      const MapCell* cell = map->cell_at_offset(w.dx, w.dy);
      // Holders other than the taker must keep 0, so one call fills one slot. The cast keeps the
      // comparison signed, and a taker of -1 then matches no index.
      const int expected = static_cast<int>(n) == c.taker ? 321 : 0;
      EXPECT_EQ(w.corpse ? cell->corpse_text_slot : cell->text_slot, expected) << "holder " << n;
    }
  }
}

// One cell can name the same id as living object and as corpse; the living one takes the slot and
// the corpse's stays 0.
TEST(MapQueries, SetTextSlotPrefersTheLivingObjectOfACell) {
  auto map = make_map();
  MapCell* cell = map->cell_at(kPivotX + 10, kPivotY + 10);
  cell->object_id = 5;
  cell->corpse_id = 5;
  EXPECT_TRUE(map->set_text_slot(5, kPivotX + 10, kPivotY + 10, 9));
  EXPECT_EQ(cell->text_slot, 9);
  EXPECT_EQ(cell->corpse_text_slot, 0);
}

TEST(MapQueries, TextSlotReleases) {
  auto map = make_map();
  MapCell* cell = map->cell_at(kPivotX + 2, kPivotY + 2);
  cell->text_slot = 7;
  cell->corpse_text_slot = 8;
  // Both positions are one tile outside the window, x at offset -1 and y at offset 81, so neither
  // call may touch a slot.
  map->release_text_slot(kPivotX - 1, kPivotY + 2);
  map->forget_corpse_text_slot(kPivotX + 2, kPivotY + 81);
  EXPECT_EQ(cell->text_slot, 7);
  EXPECT_EQ(cell->corpse_text_slot, 8);
  map->forget_corpse_text_slot(kPivotX + 2, kPivotY + 2);
  EXPECT_EQ(cell->text_slot, 7);
  EXPECT_EQ(cell->corpse_text_slot, 0);
  // Giving back the cell's sprite also clears the living text slot, which the corpse call before
  // it left at 7.
  map->release_cell_sprite(kPivotX + 2, kPivotY + 2);
  EXPECT_EQ(cell->text_slot, 0);
}

TEST(MapQueries, FindObject) {
  auto map = make_map();
  // The two cells are chosen so that the scan order shows: with dx outermost (2, 70) comes first,
  // with dy outermost (5, 1) would.
  MapCell* later = map->cell_at_offset(5, 1);
  MapCell* first = map->cell_at_offset(2, 70);
  for (MapCell* cell : {later, first}) {
    cell->object_id = 10002;
    // Wider than a byte on purpose: the type output is 8 bits, so 0x0123 comes back as 0x23.
    cell->object_type = 0x0123;
    cell->animation.direction = 6;
  }
  first->name = "first";
  first->drawing[3] = 1;
  first->appearance[4] = 2;
  later->name = "later";

  std::uint8_t type = 0;
  std::uint8_t direction = 0;
  std::array<std::uint8_t, kMapDrawingBytes> drawing{};
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::string name = "untouched";
  // An unknown id must leave the caller's outputs as they were.
  EXPECT_FALSE(map->find_object(10003, type, direction, drawing.data(), appearance.data(), name));
  EXPECT_EQ(name, "untouched");
  EXPECT_EQ(type, 0);

  EXPECT_TRUE(map->find_object(10002, type, direction, drawing.data(), appearance.data(), name));
  EXPECT_EQ(name, "first") << "dx runs outermost";
  EXPECT_EQ(type, 0x23);
  EXPECT_EQ(direction, 6);
  EXPECT_EQ(drawing[3], 1);
  EXPECT_EQ(appearance[4], 2);
}

// Clears the living occupant from cells that share an id, sparing the one at the given window
// offset, and returns how many it cleared.
TEST(MapQueries, RemoveDuplicateObject) {
  auto map = make_map();
  for (auto [dx, dy] : {std::pair{1, 1}, std::pair{40, 40}, std::pair{80, 0}}) {
    MapCell* cell = map->cell_at_offset(dx, dy);
    cell->object_id = 9;
    cell->object_type = 3;
    cell->npc_type = 4;
    cell->name = "twin";
    cell->status_kind = 1;
  }
  map->cell_at_offset(2, 2)->corpse_id = 9;
  // Id 0 has to be refused, since it would match the window's empty cells.
  EXPECT_EQ(map->remove_duplicate_object(0, 40, 40), 0);
  EXPECT_EQ(map->remove_duplicate_object(9, 40, 40), 2);
  EXPECT_EQ(map->cell_at_offset(40, 40)->object_id, 9);
  EXPECT_EQ(map->cell_at_offset(40, 40)->name, "twin");
  for (auto [dx, dy] : {std::pair{1, 1}, std::pair{80, 0}}) {
    const MapCell* cell = map->cell_at_offset(dx, dy);
    EXPECT_EQ(cell->object_id, 0);
    EXPECT_EQ(cell->object_type, 0);
    EXPECT_EQ(cell->npc_type, -1);
    EXPECT_EQ(cell->name, "");
    EXPECT_EQ(cell->status_kind, 0);
  }
  EXPECT_EQ(map->cell_at_offset(2, 2)->corpse_id, 9) << "corpses are not duplicates";
  EXPECT_EQ(map->remove_duplicate_object(9, 40, 40), 0);
  // Offset (-3, 900) names no cell, so nothing is spared and the last holder at (40, 40) goes too.
  EXPECT_EQ(map->remove_duplicate_object(9, -3, 900), 1) << "a keep cell outside the window";
}

// Both arrays run down a column first: a cell's index is dx * 81 + dy and a tile's is x * 752 + y,
// so one step east moves 81 cells or 752 tiles. Code that indexes them directly relies on this.
// Positions out of range give nullptr.
TEST(MapQueries, WindowCellsAreColumnsOfTheTileGrid) {
  auto map = make_map(10, 20);
  EXPECT_EQ(map->cell_at(10, 20), &map->cells[0]);
  EXPECT_EQ(map->cell_at(10, 21), &map->cells[1]);
  EXPECT_EQ(map->cell_at(11, 20), &map->cells[81]);
  EXPECT_EQ(map->cell_at(90, 100), &map->cells[80 * 81 + 80]);
  EXPECT_EQ(map->tile_at(0, 1), &map->tiles[1]);
  EXPECT_EQ(map->tile_at(1, 0), &map->tiles[752]);
  EXPECT_EQ(map->tile_at(751, 751), &map->tiles[752 * 752 - 1]);
  EXPECT_EQ(map->tile_at(752, 0), nullptr);
  EXPECT_EQ(map->tile_at(0, -1), nullptr);
  EXPECT_EQ(map->cell_at_offset(81, 0), nullptr);
  EXPECT_EQ(map->cell_at_offset(0, -1), nullptr);
}

}  // namespace
