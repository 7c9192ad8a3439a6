// The tiles a spell strikes, for the aiming preview: the target alone, a
// rectangle around it, or a wall across the line from the caster.
#pragma once

#include <cstdint>

struct AreaTile {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const AreaTile&) const = default;
};

// The area fields of a spell definition.
struct SpellArea {
  std::int32_t kind = 0;
  std::int32_t radius_x = 0;
  std::int32_t radius_y = 0;
  // Kind 14 only: 1 a wall, 2 a square.
  std::int32_t shape = 0;
  // Kind 14 only: half-length of the wall or half-side of the square.
  std::int32_t size = 0;

  // Writes at most `capacity` tiles into `list`; the count written.
  int tiles(int caster_x, int caster_y, int target_x, int target_y, AreaTile* list,
            int capacity) const;
};

// Appends (x, y) unless the list is full or already holds it; the new count.
int add_area_tile(AreaTile* list, int count, int capacity, int x, int y);
// Rows top to bottom, each left to right, as add_area_tile adds them.
int add_area_rect(AreaTile* list, int count, int capacity, int cx, int cy, int rx, int ry);
