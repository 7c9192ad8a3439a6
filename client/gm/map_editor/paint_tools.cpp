// Painting the blocked and safe layers on the Map tab's canvas: strokes of
// the brush and the rectangle, each changed tile logged for undo and queued
// for the server, and undo stroke by stroke.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/world/map/map_data.h"

namespace map_editor {
namespace {

// These match the values the Action chips store, so change them together.
constexpr std::int32_t kMakeAction = 0;
constexpr std::int32_t kRemoveAction = 1;
constexpr std::int32_t kToggleAction = 2;
constexpr std::int32_t kRectangleTool = 1;
constexpr std::uint8_t kTilesColour = 1;
constexpr std::uint8_t kMostlyBlockedColour = 16;
constexpr std::uint8_t kUndoColour = 5;

// The client's tile (x, y), or null outside its grid (a short grid too).
inline MapTile* client_tile(CMapData* map, int x, int y) {
  if (map == nullptr || x < 0 || y < 0 || x >= kGridSide || y >= kGridSide) return nullptr;
  // The client's grid runs column by column, x * side + y, whereas safe_grid below runs row by
  // row, y * width + x. Mixing the two up would swap the axes.
  const std::size_t index = static_cast<std::size_t>(x) * kGridSide + static_cast<std::size_t>(y);
  return index < map->tiles.size() ? &map->tiles[index] : nullptr;
}

// The value a tile gets: 1 for blocked or safe, 0 for neither. Any action other than make and
// remove counts as Toggle, so toggle_value must be settled before the call; an unset -1 would give
// 0.
std::uint8_t action_value(std::int32_t action, std::int32_t toggle_value) {
  if (action == kMakeAction) return 1;
  if (action == kRemoveAction) return 0;
  return toggle_value == 1 ? 1 : 0;
}

// One tile of the blocked layer; the Toggle value is taken from the first
// tile the stroke reaches, also one the client's grid does not hold.
inline void paint_blocked_tile(MapEditorState& s, std::int32_t action, CMapData* map, int x, int y) {
  MapTile* tile = client_tile(map, x, y);
  // Settled once per stroke, since begin_stroke resets it to -1. If the first tile is walkable the
  // whole stroke blocks, and tiles already blocked stay so instead of flipping back as the brush
  // passes over them.
  if (action == kToggleAction && s.toggle_value < 0) {
    s.toggle_value = tile == nullptr || tile->walkable != 0 ? 1 : 0;
  }
  if (tile == nullptr) return;
  const std::uint8_t v = action_value(action, s.toggle_value);
  // walkable is the reverse of the layer's value: walkable 0 is blocked, 1 in the log.
  const std::uint8_t old = tile->walkable == 0 ? 1 : 0;
  // A tile that already has the value is neither logged nor sent, so holding the brush still or
  // passing over the same tiles again adds nothing.
  if (old == v) return;
  tile->walkable = v != 0 ? 0 : 1;
  // The same record goes to the log, which undo walks back, and to the queue, from which messages
  // to the server are cut.
  const PaintChange change{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), old, v};
  s.blocked_layer.change_log.push_back(change);
  s.blocked_layer.pending.push_back(change);
  s.blocked_dirty = true;
  s.blocked_area.add(x, y);
}

// The oldest strokes leave the log while it holds more than the cap and
// more than the newest stroke; the session's counts keep them.
void trim_undo_log(PaintLayer& layer) {
  while (layer.change_log.size() > kMaxUndoChanges && layer.stroke_marks.size() > 1) {
    // The second mark is where the second stroke begins, so everything before it is the oldest
    // stroke. With marks 0, 500 and 900, 500 changes go and the marks left become 0 and 400.
    const std::size_t cut = std::min<std::size_t>(static_cast<std::size_t>(layer.stroke_marks[1]),
                                                  layer.change_log.size());
    const auto end = layer.change_log.begin() + static_cast<std::ptrdiff_t>(cut);
    // Counted before the erase, which takes the entries away and invalidates `end`.
    layer.dropped_changes += cut;
    layer.dropped_made += static_cast<std::size_t>(
        std::count_if(layer.change_log.begin(), end, [](const PaintChange& c) { return c.new_value == 1; }));
    layer.change_log.erase(layer.change_log.begin(), end);
    layer.stroke_marks.erase(layer.stroke_marks.begin());
    // Marks are indexes into the log and must move down with it. The min keeps an unsigned mark
    // from wrapping below zero.
    for (std::uint64_t& mark : layer.stroke_marks) mark -= std::min<std::uint64_t>(mark, cut);
  }
}

}  // namespace

bool safe_section(const MapEditorState& s) { return s.section == kSafeZoneSection; }

// Any section other than Safe Zone gets the blocked layer.
PaintLayer& open_layer(MapEditorState& s) { return safe_section(s) ? s.safe_layer : s.blocked_layer; }

// Opens a stroke: the mark is the log's length before its first change, so the stroke is all that
// is logged from there on. step_stroke or step_rectangle then carries it on, depending on the drag
// mode set here.
void begin_stroke(MapEditorState& s) {
  PaintLayer& layer = open_layer(s);
  layer.stroke_marks.push_back(layer.change_log.size());
  s.toggle_value = -1;
  if (s.paint_tool == kRectangleTool) {
    // Start and end begin on the same tile, so a click without movement gives a one-tile
    // rectangle.
    s.rect_start_x = s.rect_end_x = s.hover_tile_x;
    s.rect_start_y = s.rect_end_y = s.hover_tile_y;
    s.drag_mode = kRectangleDrag;
  } else {
    s.first_stamp = true;
    s.drag_mode = kBrushStroke;
  }
}

void step_stroke(DialogBox_TesterMenu& menu, MapEditorState& s, CMapData* map, bool left_down) {
  if (left_down) {
    // While the button is down, each call stamps at the hovered tile. Off the canvas nothing is
    // painted, but the stroke goes on.
    if (s.hovering) stamp_brush(s, map, s.hover_tile_x, s.hover_tile_y, s.brush_size);
    s.first_stamp = false;
    return;
  }
  // A click let go before any frame saw the button down still paints once.
  if (s.first_stamp && s.hovering) stamp_brush(s, map, s.hover_tile_x, s.hover_tile_y, s.brush_size);
  end_stroke(menu, s);
  s.first_stamp = false;
}

void step_rectangle(DialogBox_TesterMenu& menu, MapEditorState& s, CMapData* map, bool left_down) {
  if (left_down) {
    // Off the canvas the far corner stays at the last tile hovered.
    if (s.hovering) {
      s.rect_end_x = s.hover_tile_x;
      s.rect_end_y = s.hover_tile_y;
    }
    return;
  }
  // The rectangle drag is shared with the Spots section, where letting go sets a spot's zone
  // instead of painting. In a section that paints nothing, the drag is simply dropped.
  if (s.section == kSpotsSection) {
    finish_spot_rectangle(menu, s);
    return;
  }
  if (s.section != kTilesSection && s.section != kSafeZoneSection) {
    s.drag_mode = kNoDrag;
    return;
  }
  // The drag may run in any direction: from x 12 to x 9 gives left 9 and right 12. The limits are
  // cut to the map, and an empty range skips the loops.
  const int left = std::max(0, std::min(s.rect_start_x, s.rect_end_x));
  const int top = std::max(0, std::min(s.rect_start_y, s.rect_end_y));
  const int right = std::min(std::max(s.rect_start_x, s.rect_end_x), s.map_width - 1);
  const int bottom = std::min(std::max(s.rect_start_y, s.rect_end_y), s.map_height - 1);
  for (int y = top; y <= bottom; ++y) {
    // Tiles are stamped from the top left, so for Toggle it is the top left tile that decides the
    // value, wherever the drag began.
    for (int x = left; x <= right; ++x) stamp_brush(s, map, x, y, 1);
  }
  end_stroke(menu, s);
}

// Paints the square of n / 2 tiles around (cx, cy) in the open section's layer. It opens no stroke
// of its own, so begin_stroke must have run for undo to find the changes.
void stamp_brush(MapEditorState& s, CMapData* map, int cx, int cy, int n) {
  const bool safe = safe_section(s);
  if (!safe && n / 2 == 0) {
    // One tile, as the rectangle stamps each of its own: none of the brush's setup.
    if (cx >= 0 && cy >= 0 && cx < s.map_width && cy < s.map_height) {
      paint_blocked_tile(s, s.tile_action, map, cx, cy);
    }
    return;
  }
  const std::int32_t action = safe ? s.safe_action : s.tile_action;
  const int w = s.map_width;
  const int h = s.map_height;
  const int half = n / 2;
  // Tiles outside the map are skipped before anything else looks at them.
  const int x0 = std::max(cx - half, 0);
  const int x1 = std::min(cx + half, w - 1);
  const int y0 = std::max(cy - half, 0);
  const int y1 = std::min(cy + half, h - 1);
  // Catches a brush wholly off the map: size 3 at cx -2 gives x0 0 and x1 -1.
  if (x0 > x1 || y0 > y1) return;
  if (safe) {
    PaintLayer& layer = s.safe_layer;
    // Without a current grid no cell may be indexed, as its size need not fit the map; the stroke
    // then changes nothing.
    const bool grid_valid = safe_grid_current(s);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        std::uint8_t* cell =
            grid_valid ? &s.safe_grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x)]
                       : nullptr;
        // The same rule as in paint_blocked_tile: a first cell that is safe makes the stroke
        // remove, any other makes it add.
        if (action == kToggleAction && s.toggle_value < 0) {
          s.toggle_value = cell != nullptr && *cell != 0 ? 0 : 1;
        }
        if (cell == nullptr) continue;
        const std::uint8_t v = action_value(action, s.toggle_value);
        // Any nonzero cell counts as safe and is logged as 1, so undo writes back 1 and not the
        // cell's earlier number.
        const std::uint8_t old = *cell != 0 ? 1 : 0;
        if (old == v) continue;
        *cell = v;
        const PaintChange change{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), old, v};
        layer.change_log.push_back(change);
        layer.pending.push_back(change);
        s.safe_dirty = true;
        s.safe_area.add(x, y);
      }
    }
    return;
  }
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) paint_blocked_tile(s, action, map, x, y);
  }
}

void end_stroke(DialogBox_TesterMenu& menu, MapEditorState& s) {
  s.drag_mode = kNoDrag;
  PaintLayer& layer = open_layer(s);
  if (layer.stroke_marks.empty()) return;
  const std::uint64_t mark = layer.stroke_marks.back();
  const std::size_t size = layer.change_log.size();
  if (mark >= size) {
    // Nothing changed: nothing to undo either.
    layer.stroke_marks.pop_back();
    return;
  }
  const std::size_t count = size - static_cast<std::size_t>(mark);
  const std::size_t made = static_cast<std::size_t>(
      std::count_if(layer.change_log.begin() + static_cast<std::ptrdiff_t>(mark),
                    layer.change_log.end(), [](const PaintChange& c) { return c.new_value == 1; }));
  // At least half the changes must block to get the other colour: 3 of 5 does (6 >= 5), 2 of 5
  // does not (4 < 5).
  const std::uint8_t colour =
      !safe_section(s) && 2 * made >= count ? kMostlyBlockedColour : kTilesColour;
  menu.show_line(tester_menu::format_text(texts::kTilesChanged, {std::to_string(count)}), colour);
  // Comes last, since trimming shifts the indexes that the mark and the counts above rely on.
  trim_undo_log(layer);
}

void undo_stroke(DialogBox_TesterMenu& menu, MapEditorState& s, CMapData* map) {
  const bool safe = safe_section(s);
  // Leaves before the mark is popped, so the stroke can still be undone once there is a map.
  if (!safe && map == nullptr) return;
  PaintLayer& layer = open_layer(s);
  if (layer.stroke_marks.empty()) return;
  const std::size_t n = layer.change_log.size();
  const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(layer.stroke_marks.back()), n);
  layer.stroke_marks.pop_back();
  const int w = s.map_width;
  // Newest first, so if a tile were logged twice its earliest old value would be written last. The
  // test comes before the decrement, so the loop also ends properly when m is 0.
  for (std::size_t i = n; i-- > m;) {
    const PaintChange& c = layer.change_log[i];
    if (safe) {
      // x is checked apart from the index because a too large x would land in a later row: with
      // width 100, (105, 2) gives 305, the cell of (5, 3).
      if (c.x >= 0 && c.y >= 0 && c.x < w) {
        const std::size_t index =
            static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c.x);
        if (index < s.safe_grid.size()) s.safe_grid[index] = c.old_value;
        s.safe_area.add(c.x, c.y);
      }
    } else if (MapTile* tile = client_tile(map, c.x, c.y)) {
      tile->walkable = c.old_value == 0 ? 1 : 0;
      s.blocked_area.add(c.x, c.y);
    }
    // Undo takes nothing out of the queue; it adds the reverse change behind it, with old and new
    // swapped. This happens even if the tile could not be restored here.
    layer.pending.push_back({c.x, c.y, c.new_value, c.old_value});
  }
  menu.show_line(tester_menu::format_text(texts::kUndoBack, {std::to_string(n - m)}), kUndoColour);
  // The stroke leaves the log and the undo itself is not logged, so it cannot be undone in turn.
  layer.change_log.resize(m);
  if (safe) {
    s.safe_dirty = true;
  } else {
    s.blocked_dirty = true;
  }
}

}  // namespace map_editor
