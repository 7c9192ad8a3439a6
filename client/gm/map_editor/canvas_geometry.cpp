/*
 * Converts between screen pixels and map tiles for the square canvas and paints the tile buffers
 * shown on it. Zoom and centre in MapEditorState are the source; CanvasView is derived from them,
 * first the scale by set_scale and then the corner by place, which needs the new view width. The
 * build functions paint a whole buffer, while the refresh functions repaint what differs inside a
 * touched area, report those tiles, and fall back to a full build when buffer sizes do not fit.
 * walkable_rows stays behind as the record of what the blocked buffers show.
 */
#include "client/gm/map_editor/canvas_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "client/gm/map_editor/map_editor_state.h"
#include "client/world/map/map_data.h"

namespace map_editor {
namespace {

constexpr std::uint8_t kWalkableBase[4] = {30, 34, 38, 255};
constexpr std::uint8_t kBlockedBase[4] = {74, 78, 84, 255};
constexpr std::uint8_t kBlockedOverlay[4] = {235, 52, 40, 140};
// Its alpha must stay above zero: refresh_safe_pixels reads a zero alpha as a cell not shown safe.
constexpr std::uint8_t kSafeOverlay[4] = {86, 170, 255, 114};
constexpr std::uint8_t kClear[4] = {0, 0, 0, 0};
// Columns read together: the grid is stored column by column while the
// buffers go row by row, so a narrow band keeps both sides in cache.
constexpr std::int32_t kColumnBand = 16;

// Keeps the view inside the map, or centres the map when the view is wider. For size 100, a view
// of 40 holds the centre within 20..80, and a view of 200 puts it at 50. The early return also
// keeps the bounds of std::clamp in order.
float clamp_axis(float centre, float view, std::int32_t size) {
  const float s = static_cast<float>(size);
  if (view >= s) return s * 0.5f;
  return std::clamp(centre, view * 0.5f, s - view * 0.5f);
}

// Has to run again after any change of centre or scale, or the corner no longer matches them.
void place(CanvasView& v, const MapEditorState& s) {
  v.view_left = s.view_center_x - v.view * 0.5f;
  v.view_top = s.view_center_y - v.view * 0.5f;
}

// The scale is pixels per tile, with the longer map side filling the canvas at zoom 1. Side 400,
// map 200x100 and zoom 2 give 400 / 200 * 2 = 4 pixels per tile and a view of 100 tiles.
void set_scale(CanvasView& v, std::int32_t zoom) {
  v.scale = static_cast<float>(v.side) / static_cast<float>(std::max(v.map_w, v.map_h)) *
            static_cast<float>(zoom);
  // A canvas squeezed to nothing still divides by a real scale.
  if (!(v.scale > 0.0f)) v.scale = 1.0f;
  v.view = static_cast<float>(v.side) / v.scale;
}

// Flags of the grid's tiles, as the buffers show them.
constexpr std::uint8_t kBlocked = 0;
// build_blocked_pixels tests for the plain numbers 0 and 1, so these values cannot change without
// it.
constexpr std::uint8_t kWalkable = 1;
// Past the grid or a short tile array: transparent in both buffers.
constexpr std::uint8_t kNoTile = 2;

// The flags of the tiles in `area` into `out` (row by row, `stride` apart,
// the area's top-left first); tiles the grid does not hold are left as they
// are. The grid keeps tiles column by column and the buffers want rows, so
// a narrow band of columns is read at a time to keep both sides in cache.
void read_flags(const CMapData& map, const TileArea& area, std::uint8_t* out, std::int32_t stride) {
  const std::int32_t cols = std::min(area.x1, kGridSide);
  const std::int32_t rows = std::min(area.y1, kGridSide);
  const MapTile* tiles = map.tiles.data();
  const std::size_t tile_count = map.tiles.size();
  for (std::int32_t x0 = area.x0; x0 < cols; x0 += kColumnBand) {
    std::int32_t x1 = std::min(cols, x0 + kColumnBand);
    // Drops columns from the band's right until the last one has all its rows in the array. If the
    // grid side were 100, with 50 rows and 260 tiles, column 2 would end at 250 and stay, while
    // column 3 would end at 350 and go. A column that is partly there is left out whole.
    while (x1 > x0 &&
           static_cast<std::size_t>(x1 - 1) * kGridSide + static_cast<std::size_t>(rows) > tile_count) {
      --x1;
    }
    // Tile (x, y) lies at x * kGridSide + y, so stepping one column right adds kGridSide.
    const MapTile* column = tiles + static_cast<std::size_t>(x0) * kGridSide;
    const std::size_t step = static_cast<std::size_t>(stride);
    std::int32_t y = area.y0;
    // Four rows at once: a column's next tiles mostly share its cache line.
    for (; y + 4 <= rows; y += 4) {
      std::uint8_t* o = out + static_cast<std::size_t>(y - area.y0) * step +
                        static_cast<std::size_t>(x0 - area.x0);
      const MapTile* t = column + y;
      for (std::int32_t x = x0; x < x1; ++x, ++o, t += kGridSide) {
        o[0] = t[0].walkable != 0 ? kWalkable : kBlocked;
        o[step] = t[1].walkable != 0 ? kWalkable : kBlocked;
        o[2 * step] = t[2].walkable != 0 ? kWalkable : kBlocked;
        o[3 * step] = t[3].walkable != 0 ? kWalkable : kBlocked;
      }
    }
    // The up to three rows left over from the groups of four.
    for (; y < rows; ++y) {
      std::uint8_t* o = out + static_cast<std::size_t>(y - area.y0) * step +
                        static_cast<std::size_t>(x0 - area.x0);
      const MapTile* t = column + y;
      for (std::int32_t x = x0; x < x1; ++x, ++o, t += kGridSide) *o = t->walkable != 0 ? kWalkable : kBlocked;
    }
  }
}

}  // namespace

// The loaded map's size wins over the size of the map in the game. Both sides are at least 1
// because set_scale divides by the longer one.
MapSize canvas_map_size(const MapEditorState& s, const CMapData* map) {
  MapSize size;
  if (s.loaded) {
    size = {s.map_width, s.map_height};
  } else if (map != nullptr) {
    size = {map->map_size_x, map->map_size_y};
  }
  size.w = std::max(size.w, 1);
  size.h = std::max(size.h, 1);
  return size;
}

CanvasView make_canvas_view(const MapEditorState& s, std::int32_t canvas_x, std::int32_t canvas_y,
                            std::int32_t side, MapSize size) {
  CanvasView v;
  v.canvas_x = canvas_x;
  v.canvas_y = canvas_y;
  v.side = side;
  v.map_w = std::max(size.w, 1);
  v.map_h = std::max(size.h, 1);
  set_scale(v, s.zoom);
  place(v, s);
  return v;
}

// Writes the corrected centre back to the state and moves the view with it, so the two stay in
// step.
void clamp_view(MapEditorState& s, CanvasView& v) {
  s.view_center_x = clamp_axis(s.view_center_x, v.view, v.map_w);
  s.view_center_y = clamp_axis(s.view_center_y, v.view, v.map_h);
  place(v, s);
}

// Starts from the first step not below the zoom, or the last one if the first three are smaller,
// then moves one step and stops at either end. A delta of 0 counts as downwards.
int wheel_zoom(int zoom, int delta) {
  int i = 3;
  for (int k = 0; k < 3; ++k) {
    if (kZoomSteps[k] >= zoom) {
      i = k;
      break;
    }
  }
  i += delta > 0 ? 1 : -1;
  return kZoomSteps[std::clamp(i, 0, 3)];
}

void wheel_step(MapEditorState& s, CanvasView& v, std::int32_t mouse_x, std::int32_t mouse_y,
                int delta) {
  const float mx = static_cast<float>(mouse_x - v.canvas_x);
  const float my = static_cast<float>(mouse_y - v.canvas_y);
  // The map point under the mouse, taken before set_scale replaces the scale it is measured with.
  const float px = mx / v.scale + v.view_left;
  const float py = my / v.scale + v.view_top;
  s.zoom = wheel_zoom(s.zoom, delta);
  set_scale(v, s.zoom);
  // Chooses the centre that puts the same map point back under the mouse. Going from scale 2 to 4
  // with the mouse 100 pixels in and the view starting at tile 0, px is 50; the view is then 100
  // wide, the centre 50 - 25 + 50 = 75, and the left edge 25, so 25 + 100 / 4 is 50 again. Near
  // the map's border clamp_view may still shift it.
  s.view_center_x = px - mx / v.scale + v.view * 0.5f;
  s.view_center_y = py - my / v.scale + v.view * 0.5f;
  clamp_view(s, v);
}

// Doubles up to a ceiling of 8: 1, 2, 4, 8, and 8 stays 8.
void zoom_in(MapEditorState& s) { s.zoom = s.zoom * 2 < 7 ? s.zoom * 2 : 8; }

// Halves down to a floor of 1: from 2 the integer half is 1, from 1 it is 0, and both give 1.
void zoom_out(MapEditorState& s) { s.zoom = s.zoom / 2 < 2 ? 1 : s.zoom / 2; }

void toggle_layer(MapEditorState& s, int layer) {
  if (layer < 0 || layer >= kLayerCount) return;
  s.show_layers[static_cast<std::size_t>(layer)] = !s.show_layers[static_cast<std::size_t>(layer)];
}

// Works from the values start_pan stored, not from the last frame, so rounding does not add up
// over a drag. The sign is negative because the map follows the mouse: 40 pixels to the right at
// scale 4 moves the centre 10 tiles left.
void pan_view(MapEditorState& s, CanvasView& v, std::int32_t mouse_x, std::int32_t mouse_y) {
  s.view_center_x =
      s.drag_start_center_x - static_cast<float>(mouse_x - s.drag_start_mouse_x) / v.scale;
  s.view_center_y =
      s.drag_start_center_y - static_cast<float>(mouse_y - s.drag_start_mouse_y) / v.scale;
  clamp_view(s, v);
}

// Has to be called when a drag begins, before pan_view; the mode it stores is also part of the
// marker key.
void start_pan(MapEditorState& s, std::int32_t mode, std::int32_t mouse_x, std::int32_t mouse_y) {
  s.drag_start_center_x = s.view_center_x;
  s.drag_start_center_y = s.view_center_y;
  s.drag_mode = mode;
  s.drag_start_mouse_x = mouse_x;
  s.drag_start_mouse_y = mouse_y;
}

// The right and bottom edges are exclusive, so a canvas at 10 with side 100 takes 10 to 109.
bool pointer_on_canvas(const CanvasView& v, std::int32_t mouse_x, std::int32_t mouse_y) {
  return v.side > 0 && mouse_x >= v.canvas_x && mouse_x < v.canvas_x + v.side &&
         mouse_y >= v.canvas_y && mouse_y < v.canvas_y + v.side;
}

void update_hover_tile(MapEditorState& s, const CanvasView& v, std::int32_t mouse_x,
                       std::int32_t mouse_y) {
  const float tx = std::floor(static_cast<float>(mouse_x - v.canvas_x) / v.scale + v.view_left);
  const float ty = std::floor(static_cast<float>(mouse_y - v.canvas_y) / v.scale + v.view_top);
  // Limited as a float first, because converting a float too large for the integer is undefined;
  // then to the map. A pointer off the map thus gives the nearest border tile: -0.5 floors to -1
  // and ends as 0.
  s.hover_tile_x = std::clamp(static_cast<std::int32_t>(std::clamp(tx, -1.0f, 1.0e6f)), 0, v.map_w - 1);
  s.hover_tile_y = std::clamp(static_cast<std::int32_t>(std::clamp(ty, -1.0f, 1.0e6f)), 0, v.map_h - 1);
}

void build_blocked_pixels(MapEditorState& s, const CMapData& map, std::int32_t w, std::int32_t h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // The flags first, in rows of bytes small enough to stay in the cache, then
  // spread into the two buffers in one straight pass.
  std::vector<std::uint8_t>& flags = s.walkable_rows;
  // Tiles that read_flags cannot find keep this flag and come out transparent.
  flags.assign(pixels, kNoTile);
  read_flags(map, {0, 0, w, h, false}, flags.data(), w);
  // No clearing is needed, as the loops below write each pixel of both buffers.
  s.tile_base_pixels.resize(pixels * 4);
  s.blocked_overlay_pixels.resize(pixels * 4);
  std::uint32_t walkable_base = 0;
  std::uint32_t blocked_base = 0;
  std::uint32_t blocked_overlay = 0;
  // Copying the bytes keeps the channel order the same whatever the machine's byte order.
  std::memcpy(&walkable_base, kWalkableBase, 4);
  std::memcpy(&blocked_base, kBlockedBase, 4);
  std::memcpy(&blocked_overlay, kBlockedOverlay, 4);
  std::uint8_t* base = s.tile_base_pixels.data();
  std::uint8_t* over = s.blocked_overlay_pixels.data();
  const std::uint8_t* f = flags.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen tiles at a time: byte masks widened to whole pixels pick the colours.
  const __m128i ones = _mm_set1_epi8(1);
  const __m128i zeros = _mm_setzero_si128();
  const __m128i walk_colour = _mm_set1_epi32(static_cast<int>(walkable_base));
  const __m128i block_colour = _mm_set1_epi32(static_cast<int>(blocked_base));
  const __m128i block_tint = _mm_set1_epi32(static_cast<int>(blocked_overlay));
  for (; i + 16 <= pixels; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i));
    // A match gives a byte of all ones. kNoTile matches neither mask, so its pixels become zero in
    // both buffers.
    const __m128i walk8 = _mm_cmpeq_epi8(v, ones);
    const __m128i block8 = _mm_cmpeq_epi8(v, zeros);
    // Interleaving a mask with itself doubles its width: FF becomes FFFF here and FFFFFFFF in the
    // next step, one full pixel.
    const __m128i walk16[2] = {_mm_unpacklo_epi8(walk8, walk8), _mm_unpackhi_epi8(walk8, walk8)};
    const __m128i block16[2] = {_mm_unpacklo_epi8(block8, block8), _mm_unpackhi_epi8(block8, block8)};
    for (int half = 0; half < 2; ++half) {
      const __m128i walk32[2] = {_mm_unpacklo_epi16(walk16[half], walk16[half]),
                                 _mm_unpackhi_epi16(walk16[half], walk16[half])};
      const __m128i block32[2] = {_mm_unpacklo_epi16(block16[half], block16[half]),
                                  _mm_unpackhi_epi16(block16[half], block16[half])};
      for (int quarter = 0; quarter < 2; ++quarter) {
        // Byte offset of this group of four pixels: with i = 16, half 1 and quarter 1 it is (16 +
        // 8 + 4) * 4 = 112.
        const std::size_t at = (i + static_cast<std::size_t>(half * 8 + quarter * 4)) * 4;
        const __m128i b = _mm_or_si128(_mm_and_si128(walk32[quarter], walk_colour),
                                       _mm_and_si128(block32[quarter], block_colour));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(base + at), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(over + at), _mm_and_si128(block32[quarter], block_tint));
      }
    }
  }
#endif
  // Finishes the tiles after the last full sixteen, or does all of them without SSE2, so it must
  // choose the same colours as the block above.
  for (; i < pixels; ++i) {
    const std::uint32_t b = f[i] == 1 ? walkable_base : (f[i] == 0 ? blocked_base : 0u);
    const std::uint32_t o = f[i] == 0 ? blocked_overlay : 0u;
    std::memcpy(base + i * 4, &b, 4);
    std::memcpy(over + i * 4, &o, 4);
  }
}

// Rereads the touched tiles and repaints those whose flag differs from walkable_rows. If the
// stored buffers do not fit the size, it rebuilds them and reports the whole map as changed.
TileArea refresh_blocked_pixels(MapEditorState& s, const CMapData& map, std::int32_t w,
                                std::int32_t h, const TileArea& touched) {
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (w <= 0 || h <= 0 || s.walkable_rows.size() != pixels || s.tile_base_pixels.size() != pixels * 4 ||
      s.blocked_overlay_pixels.size() != pixels * 4) {
    build_blocked_pixels(s, map, w, h);
    return {0, 0, std::max(w, 1), std::max(h, 1), false};
  }
  const TileArea area = touched.within(w, h);
  TileArea changed;
  if (area.empty()) return changed;
  const std::int32_t aw = area.x1 - area.x0;
  const std::size_t scratch = static_cast<std::size_t>(aw) * static_cast<std::size_t>(area.y1 - area.y0);
  // Starts as kNoTile so that a tile the grid does not hold turns transparent instead of keeping a
  // leftover flag.
  s.walkable_scratch.assign(scratch, kNoTile);
  read_flags(map, area, s.walkable_scratch.data(), aw);
  for (std::int32_t y = area.y0; y < area.y1; ++y) {
    const std::uint8_t* now = s.walkable_scratch.data() + static_cast<std::size_t>(y - area.y0) * aw;
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    std::uint8_t* shown = s.walkable_rows.data() + row + area.x0;
    // Most rows of a refresh are as they were.
    if (std::memcmp(now, shown, static_cast<std::size_t>(aw)) == 0) continue;
    for (std::int32_t x = 0; x < aw; ++x) {
      if (now[x] == shown[x]) continue;
      // Records what is now shown; without it the next refresh would compare against an old flag.
      shown[x] = now[x];
      const std::size_t at = (row + static_cast<std::size_t>(area.x0 + x)) * 4;
      std::memcpy(s.tile_base_pixels.data() + at,
                  now[x] == kWalkable ? kWalkableBase : (now[x] == kBlocked ? kBlockedBase : kClear), 4);
      std::memcpy(s.blocked_overlay_pixels.data() + at, now[x] == kBlocked ? kBlockedOverlay : kClear, 4);
      changed.add(area.x0 + x, y);
    }
  }
  return changed;
}

// Returns false and leaves the old pixels alone when the safe grid is not current or the size is
// not that of the state's map.
bool build_safe_pixels(MapEditorState& s, std::int32_t w, std::int32_t h) {
  if (!safe_grid_current(s) || w != s.map_width || h != s.map_height) return false;
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  s.safe_overlay_pixels.assign(cells * 4, 0);
  std::uint8_t* out = s.safe_overlay_pixels.data();
  for (std::size_t i = 0; i < cells; ++i) {
    if (s.safe_grid[i] != 0) std::memcpy(out + i * 4, kSafeOverlay, 4);
  }
  return true;
}

TileArea refresh_safe_pixels(MapEditorState& s, std::int32_t w, std::int32_t h,
                             const TileArea& touched) {
  if (!safe_grid_current(s) || w != s.map_width || h != s.map_height) return {};
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // No buffer of this size yet, so paint it all and report it all.
  if (s.safe_overlay_pixels.size() != cells * 4) {
    build_safe_pixels(s, w, h);
    return {0, 0, w, h, false};
  }
  const TileArea area = touched.within(w, h);
  TileArea changed;
  for (std::int32_t y = area.y0; y < area.y1; ++y) {
    for (std::int32_t x = area.x0; x < area.x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      std::uint8_t* out = s.safe_overlay_pixels.data() + i * 4;
      // The overlay's alpha says whether the cell is shown safe.
      const bool safe = s.safe_grid[i] != 0;
      // Cells already shown correctly are skipped, so the returned area grows just from real
      // changes.
      if (safe == (out[3] != 0)) continue;
      if (safe) {
        std::memcpy(out, kSafeOverlay, 4);
      } else {
        std::memset(out, 0, 4);
      }
      changed.add(x, y);
    }
  }
  return changed;
}

}  // namespace map_editor
