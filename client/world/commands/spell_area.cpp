/*
 * Turns a spell's kind, radii, shape and size into a list of distinct tiles in a buffer the caller
 * owns. SpellArea::tiles maps the kind to a form, then builds the list through add_area_tile and
 * add_area_rect, passing the running count from call to call. The order of adding matters, because
 * a full list keeps the tiles that came first.
 */
#include "client/world/commands/spell_area.h"

#include <algorithm>

namespace {

// The two rectangle forms differ in order: with radii 1 and room for 4 tiles around (5, 5),
// kTargetThenRect keeps (5,5), (4,4), (5,4), (6,4), while kRectOrTarget keeps (4,4), (5,4), (6,4),
// (4,5).
enum class AreaForm { kNone, kTarget, kTargetThenRect, kRectOrTarget, kWallOrSquare };

AreaForm form_of(int kind) {
  switch (kind) {
    case 1: case 2: case 4: case 6: case 8: case 9: case 10: case 11: case 12: case 13:
    case 15: case 17: case 18: case 19: case 20: case 26: case 29: case 30: case 31:
    case 32: case 33: case 45:
      return AreaForm::kTarget;
    case 3: case 5: case 7: case 22: case 23: case 57:
      return AreaForm::kTargetThenRect;
    case 16: case 21: case 25: case 28:
      return AreaForm::kRectOrTarget;
    case 14:
      return AreaForm::kWallOrSquare;
    default:
      return AreaForm::kNone;
  }
}

constexpr int kWall = 1;
constexpr int kSquare = 2;

// The wall runs across the caster's line of sight to the target.
void wall_step(int caster_x, int caster_y, int tx, int ty, int& sx, int& sy) {
  if (caster_x == tx && caster_y == ty) {
    sx = 0;
    sy = 0;
  } else if (caster_x == tx) {
    sx = 1;
    sy = 0;
  } else if (caster_y == ty) {
    sx = 0;
    sy = caster_x < tx ? 1 : -1;
  } else {
    sx = caster_y > ty ? 1 : -1;
    sy = caster_x < tx ? 1 : -1;
  }
}

}  // namespace

// The first `count` entries must already be filled in, since the duplicate search reads them. An
// unchanged count means that nothing was added.
int add_area_tile(AreaTile* list, int count, int capacity, int x, int y) {
  if (list == nullptr || count < 0 || count >= capacity) return count;
  const AreaTile tile{x, y};
  if (std::find(list, list + count, tile) != list + count) return count;
  list[count] = tile;
  return count + 1;
}

int add_area_rect(AreaTile* list, int count, int capacity, int cx, int cy, int rx, int ry) {
  // An empty range either way; a wide loop stops as soon as the list is full.
  if (rx < 0 || ry < 0) return count;
  // The 64-bit bounds keep centre plus radius from overflowing near the limits of int.
  for (long long y = static_cast<long long>(cy) - ry; y <= static_cast<long long>(cy) + ry; ++y) {
    for (long long x = static_cast<long long>(cx) - rx; x <= static_cast<long long>(cx) + rx;
         ++x) {
      if (count >= capacity) return count;
      count = add_area_tile(list, count, capacity, static_cast<int>(x), static_cast<int>(y));
    }
  }
  return count;
}

int SpellArea::tiles(int caster_x, int caster_y, int target_x, int target_y, AreaTile* list,
                     int capacity) const {
  if (list == nullptr || capacity < 1) return 0;
  // One positive radius is enough for an area: radii 2 and 0 give a row of five tiles.
  const bool no_area = radius_x <= 0 && radius_y < 1;
  int count = 0;
  switch (form_of(kind)) {
    case AreaForm::kNone:
      return 0;
    case AreaForm::kTarget:
      return add_area_tile(list, 0, capacity, target_x, target_y);
    case AreaForm::kTargetThenRect:
      count = add_area_tile(list, 0, capacity, target_x, target_y);
      if (!no_area) {
        count = add_area_rect(list, count, capacity, target_x, target_y, radius_x, radius_y);
      }
      return count;
    case AreaForm::kRectOrTarget:
      if (no_area) return add_area_tile(list, 0, capacity, target_x, target_y);
      return add_area_rect(list, 0, capacity, target_x, target_y, radius_x, radius_y);
    case AreaForm::kWallOrSquare:
      break;
  }
  // A size of 0 or less still reaches one tile: a 3 by 3 square, or a wall of three.
  const int reach = std::max(size, 1);
  if (shape == kSquare) return add_area_rect(list, 0, capacity, target_x, target_y, reach, reach);
  count = add_area_tile(list, 0, capacity, target_x, target_y);
  if (shape != kWall) return count;
  int sx = 0;
  int sy = 0;
  wall_step(caster_x, caster_y, target_x, target_y, sx, sy);
  if (sx == 0 && sy == 0) return count;
  // Grows outward in pairs, so a short list keeps the middle of the wall. Target (8, 5), step (0,
  // 1) and reach 2 give (8,5), (8,6), (8,4), (8,7), (8,3).
  for (long long k = 1; k <= reach && count < capacity; ++k) {
    count = add_area_tile(list, count, capacity, static_cast<int>(target_x + k * sx),
                          static_cast<int>(target_y + k * sy));
    count = add_area_tile(list, count, capacity, static_cast<int>(target_x - k * sx),
                          static_cast<int>(target_y - k * sy));
  }
  return count;
}
