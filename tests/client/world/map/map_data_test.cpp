// The map's object window: a living object stands on one cell at a time,
// whatever order the updates come in.
#include "client/world/map/map_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Sends object updates into a CMapData and compares which cells hold an object afterwards. place
// turns one step into an update_object call, and standing scans the window from the pivot and
// renders what it finds as text. The scan runs row by row, so an expected list is ordered by y and
// then x, not by id or by step.
struct Place {
  std::uint16_t id;
  int x;
  int y;
};

void place(CMapData& map, const Place& p) {
  map.update_object(p.id, p.x, p.y, 1, 0, nullptr, nullptr, "n" + std::to_string(p.id), 0, -1,
                    kFromViewBlock);
}

// The ids standing in the window, as "id@x,y", in cell order.
std::vector<std::string> standing(const CMapData& map) {
  std::vector<std::string> out;
  for (int y = map.pivot_y; y < map.pivot_y + kObjectWindowSize; ++y) {
    for (int x = map.pivot_x; x < map.pivot_x + kObjectWindowSize; ++x) {
      // cell_at gives null outside the window; the loop bounds keep x and y inside it, so the
      // pointer is used unchecked.
      const MapCell* cell = map.cell_at(x, y);
      if (cell->object_type != 0)
        out.push_back(std::to_string(cell->object_id) + "@" + std::to_string(x) + "," +
                      std::to_string(y));
    }
  }
  return out;
}

TEST(MapDataTest, LivingObjectsStandOnOneCell) {
  struct Case {
    const char* what;
    std::vector<Place> steps;
    std::vector<std::string> standing;
  };
  const Case cases[] = {
      {"a move leaves the old cell", {{7, 1, 1}, {7, 2, 1}}, {"7@2,1"}},
      {"standing still keeps the cell", {{7, 1, 1}, {7, 1, 1}}, {"7@1,1"}},
      // Only with a local player record is an occupant thrown out (the
      // eviction tests cover that); without one the newcomer waits.
      {"without a player record a newcomer does not push", {{7, 1, 1}, {8, 1, 1}}, {"7@1,1"}},
      {"the waiting newcomer's target moves away",
       {{7, 1, 1}, {8, 1, 1}, {7, 3, 3}},
       {"7@3,3"}},
      {"the pusher moving on leaves the cell empty",
       {{7, 1, 1}, {8, 1, 1}, {8, 2, 2}, {7, 5, 5}},
       {"8@2,2", "7@5,5"}},
      {"a position outside the window removes it", {{7, 1, 1}, {7, 200, 1}}, {}},
      {"ids of 30000 and above are motion events, never new objects",
       {{65535, 4, 4}, {65535, 0, 0}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new map, since ids and cells carry over from one update to the next.
    CMapData map(nullptr);
    for (const Place& p : c.steps) place(map, p);
    EXPECT_EQ(standing(map), c.standing);
  }
}

TEST(MapDataTest, MapEnterForgetsWhereObjectsStood) {
  CMapData map(nullptr);
  place(map, {7, 1, 1});
  map.reset_for_map_enter();
  map.set_pivot(0, 0);
  // Object 7 stood on 1,1 before the reset. Were it still remembered, 8 would wait as in the table
  // above and the cell would show 7.
  place(map, {8, 1, 1});
  place(map, {7, 2, 2});
  EXPECT_EQ(standing(map), (std::vector<std::string>{"8@1,1", "7@2,2"}));
}

}  // namespace

namespace {

TEST(MapDataTest, TilesFarFromThePivotAreOutsideTheWindow) {
  CMapData map(nullptr);
  // The window is 81 tiles wide: columns run from -100 to -20 and rows from 32700 to 32780, past
  // the signed 16-bit range. INT_MAX less -100 does not fit in an int, so the extreme cases
  // exercise the bounds check where a plain subtraction of the pivot would overflow.
  map.set_pivot(-100, 32700);
  struct Case {
    int x;
    int y;
    bool inside;
  } cases[] = {
      {-100, 32700, true},       {-20, 32780, true},
      {-101, 32700, false},      {-19, 32700, false},
      {INT_MAX, 32700, false},   {INT_MIN, 32700, false},
      {-100, INT_MIN, false},    {-100, INT_MAX, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map.cell_at(c.x, c.y) != nullptr, c.inside) << c.x << "," << c.y;
  }
}

}  // namespace
