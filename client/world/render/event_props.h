// Fixed decorations that exist only for events (the book on the city hall map
// and the hunt's pedestals), their sparkles, and the traps laid on the map,
// all drawn on the ground under the world objects.
#pragma once

#include <array>
#include <cstdint>

namespace event_props {

// A decoration on a map tile, drawn from the tile-sprite table.
struct EventProp {
  const char* map;
  int tile_x;
  int tile_y;
  int sprite;
  int frame;
  int kind;           // 69 adds the ground glow
  const char* label;  // null: none
  bool sparkles;
  int pedestal;  // bit of the hunt's pedestal mask; -1: always shown
};

inline constexpr int kPropCount = 9;
const std::array<EventProp, kPropCount>& props();

inline constexpr int kSparkleCount = 12;

// One twinkle of a sparkling prop: a cross of two lines of half-length `arm`.
struct Sparkle {
  bool shown = false;  // false while too faint to draw
  int x = 0;
  int y = 0;
  int arm = 0;
  int alpha = 0;
};

// Sparkle `row` (0..kSparkleCount-1) of a frame centred on (cx, cy) whose
// twinkles spread hx, hy pixels out from it, at the frame time.
Sparkle sparkle_at(int row, std::uint32_t now_ms, int cx, int cy, int hx, int hy);

}  // namespace event_props
