// The tiles a spell strikes: the target, rectangles, walls and squares, in
// their list order, never past the list's capacity.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "client/world/commands/spell_area.h"

namespace {

using Tiles = std::vector<AreaTile>;

constexpr int kTx = 50;
constexpr int kTy = 60;

// Runs a spell into a list with a guard cell past the capacity.
Tiles run(const SpellArea& area, int caster_x, int caster_y, int capacity) {
  std::vector<AreaTile> list(static_cast<std::size_t>(capacity) + 1, AreaTile{-7, -7});
  const int count = area.tiles(caster_x, caster_y, kTx, kTy, list.data(), capacity);
  EXPECT_GE(count, 0);
  EXPECT_LE(count, capacity);
  EXPECT_EQ(list[static_cast<std::size_t>(capacity)], (AreaTile{-7, -7})) << "written past the end";
  return Tiles(list.begin(), list.begin() + count);
}

// The rectangle around the target in row order.
Tiles rect(int rx, int ry) {
  Tiles out;
  for (int y = kTy - ry; y <= kTy + ry; ++y) {
    for (int x = kTx - rx; x <= kTx + rx; ++x) out.push_back({x, y});
  }
  return out;
}

Tiles target_then(const Tiles& rest) {
  Tiles out{{kTx, kTy}};
  for (const AreaTile& t : rest) {
    if (t != AreaTile{kTx, kTy}) out.push_back(t);
  }
  return out;
}

std::string show(const Tiles& tiles) {
  std::string s;
  for (const AreaTile& t : tiles) s += "(" + std::to_string(t.x) + "," + std::to_string(t.y) + ")";
  return s;
}

struct Case {
  const char* what;
  SpellArea area;
  int caster_x;
  int caster_y;
  int capacity;
  Tiles expected;
};

TEST(SpellAreaTiles, FollowsTheKindsRules) {
  const Tiles t{{kTx, kTy}};
  const Tiles nothing;
  const Case cases[] = {
      {"kind 1 strikes the target alone", {1, 3, 3, 0, 0}, 40, 40, 512, t},
      {"kind 45 strikes the target alone", {45, 2, 2, 0, 0}, 40, 40, 512, t},
      {"kind 3 with no area", {3, 0, 0, 0, 0}, 40, 40, 512, t},
      {"kind 3 with radius 1: target first, then the other eight by rows", {3, 1, 1, 0, 0}, 40, 40,
       512, target_then(rect(1, 1))},
      {"kind 57 with a 2x1 area", {57, 2, 1, 0, 0}, 40, 40, 512, target_then(rect(2, 1))},
      {"kind 3 with radius_x 0 and radius_y 1 is an area", {3, 0, 1, 0, 0}, 40, 40, 512,
       target_then(rect(0, 1))},
      {"kind 3 with radius_x 1 and radius_y 0 is an area", {3, 1, 0, 0, 0}, 40, 40, 512,
       target_then(rect(1, 0))},
      {"kind 16 with radius_x 1, radius_y 0: one row", {16, 1, 0, 0, 0}, 40, 40, 512,
       Tiles{{kTx - 1, kTy}, {kTx, kTy}, {kTx + 1, kTy}}},
      {"kind 16 with no area", {16, 0, 0, 0, 0}, 40, 40, 512, t},
      {"kind 28 with radius 1: the rectangle alone", {28, 1, 1, 0, 0}, 40, 40, 512, rect(1, 1)},
      {"negative radius_x, radius_y 1: kind 3 keeps the target", {3, -1, 1, 0, 0}, 40, 40, 512, t},
      {"negative radius_x, radius_y 1: kind 16 has nothing", {16, -1, 1, 0, 0}, 40, 40, 512,
       nothing},
      {"kind 14 wall along a column, size 2", {14, 0, 0, 1, 2}, kTx, kTy - 5, 512,
       Tiles{{kTx, kTy}, {kTx + 1, kTy}, {kTx - 1, kTy}, {kTx + 2, kTy}, {kTx - 2, kTy}}},
      {"kind 14 wall with the caster below in the column", {14, 0, 0, 1, 1}, kTx, kTy + 3, 512,
       Tiles{{kTx, kTy}, {kTx + 1, kTy}, {kTx - 1, kTy}}},
      {"kind 14 wall with the caster left in the row", {14, 0, 0, 1, 1}, kTx - 4, kTy, 512,
       Tiles{{kTx, kTy}, {kTx, kTy + 1}, {kTx, kTy - 1}}},
      {"kind 14 wall with the caster right in the row", {14, 0, 0, 1, 1}, kTx + 4, kTy, 512,
       Tiles{{kTx, kTy}, {kTx, kTy - 1}, {kTx, kTy + 1}}},
      {"kind 14 wall with the caster up-left", {14, 0, 0, 1, 1}, kTx - 3, kTy - 2, 512,
       Tiles{{kTx, kTy}, {kTx - 1, kTy + 1}, {kTx + 1, kTy - 1}}},
      {"kind 14 wall with the caster down-right", {14, 0, 0, 1, 1}, kTx + 3, kTy + 2, 512,
       Tiles{{kTx, kTy}, {kTx + 1, kTy - 1}, {kTx - 1, kTy + 1}}},
      {"kind 14 wall with the caster on the target", {14, 0, 0, 1, 5}, kTx, kTy, 512, t},
      {"kind 14 wall of size 0 acts as size 1", {14, 0, 0, 1, 0}, kTx, kTy - 5, 512,
       Tiles{{kTx, kTy}, {kTx + 1, kTy}, {kTx - 1, kTy}}},
      {"kind 14 wall of negative size acts as size 1", {14, 0, 0, 1, -4}, kTx, kTy - 5, 512,
       Tiles{{kTx, kTy}, {kTx + 1, kTy}, {kTx - 1, kTy}}},
      {"kind 14 square of size 1: 3x3 in row order", {14, 5, 5, 2, 1}, 40, 40, 512, rect(1, 1)},
      {"kind 14 square of size 0 acts as size 1", {14, 0, 0, 2, 0}, 40, 40, 512, rect(1, 1)},
      {"kind 14 of another shape strikes the target", {14, 3, 3, 7, 3}, 40, 40, 512, t},
      {"kind 24 has no tiles", {24, 3, 3, 0, 0}, 40, 40, 512, nothing},
      {"kind 56 has no tiles", {56, 3, 3, 0, 0}, 40, 40, 512, nothing},
      {"kind 0 has no tiles", {0, 3, 3, 0, 0}, 40, 40, 512, nothing},
      {"kind 58 has no tiles", {58, 3, 3, 0, 0}, 40, 40, 512, nothing},
      {"a negative kind has no tiles", {-3, 3, 3, 0, 0}, 40, 40, 512, nothing},
      {"a capacity smaller than the area keeps the first tiles", {3, 1, 1, 0, 0}, 40, 40, 4,
       Tiles{{kTx, kTy}, {kTx - 1, kTy - 1}, {kTx, kTy - 1}, {kTx + 1, kTy - 1}}},
      {"a short list cuts the wall", {14, 0, 0, 1, 3}, kTx, kTy - 5, 2,
       Tiles{{kTx, kTy}, {kTx + 1, kTy}}},
      {"a short list cuts the square", {14, 0, 0, 2, 2}, 40, 40, 3,
       Tiles{{kTx - 2, kTy - 2}, {kTx - 1, kTy - 2}, {kTx, kTy - 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(run(c.area, c.caster_x, c.caster_y, c.capacity)), show(c.expected)) << c.what;
  }
}

TEST(SpellAreaTiles, ACapacityOfZeroYieldsNothingForEveryKind) {
  for (int kind = -1; kind <= 60; ++kind) {
    for (int shape : {0, 1, 2}) {
      const SpellArea area{kind, 2, 2, shape, 2};
      AreaTile guard{-7, -7};
      EXPECT_EQ(area.tiles(40, 40, kTx, kTy, &guard, 0), 0) << "kind " << kind;
      EXPECT_EQ(guard, (AreaTile{-7, -7}));
      EXPECT_EQ(area.tiles(40, 40, kTx, kTy, &guard, -5), 0) << "kind " << kind;
      EXPECT_EQ(area.tiles(40, 40, kTx, kTy, nullptr, 512), 0) << "kind " << kind;
    }
  }
}

TEST(SpellAreaTiles, HugeAreasStopAtTheCapacity) {
  const struct {
    const char* what;
    SpellArea area;
  } cases[] = {
      {"a vast rectangle", {3, INT_MAX, INT_MAX, 0, 0}},
      {"a vast square", {14, 0, 0, 2, INT_MAX}},
      {"a vast wall", {14, 0, 0, 1, INT_MAX}},
      {"a tall area with no width", {16, -1, INT_MAX, 0, 0}},
      {"a wide area with no height", {16, INT_MAX, -1, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<AreaTile> list(513);
    const int count = c.area.tiles(0, 0, kTx, kTy, list.data(), 512);
    EXPECT_LE(count, 512) << c.what;
  }
}

TEST(SpellAreaLists, AddingSkipsRepeatsAndFullLists) {
  AreaTile list[3] = {};
  int count = add_area_tile(list, 0, 3, 1, 1);
  count = add_area_tile(list, count, 3, 1, 1);
  EXPECT_EQ(count, 1) << "a listed tile is not added again";
  count = add_area_tile(list, count, 3, 2, 1);
  count = add_area_tile(list, count, 3, 1, 2);
  count = add_area_tile(list, count, 3, 9, 9);
  EXPECT_EQ(count, 3) << "a full list stays full";
  EXPECT_EQ(list[2], (AreaTile{1, 2}));

  AreaTile rect_list[16] = {};
  count = add_area_tile(rect_list, 0, 16, 5, 5);
  count = add_area_rect(rect_list, count, 16, 5, 5, 1, 0);
  EXPECT_EQ(count, 3) << "the centre is already listed";
  EXPECT_EQ(rect_list[1], (AreaTile{4, 5}));
  EXPECT_EQ(rect_list[2], (AreaTile{6, 5}));
  EXPECT_EQ(add_area_rect(rect_list, count, 16, 5, 5, -1, 3), count) << "negative radius: empty";
  EXPECT_EQ(add_area_rect(rect_list, count, 16, 5, 5, 3, -1), count) << "negative radius: empty";
}

}  // namespace
