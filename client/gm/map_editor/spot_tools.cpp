// Drawing a spot's zone on the canvas (rectangle, polygon, path through the
// map's waypoints) and picking a spot by clicking inside its zone.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/gm/map_editor/canvas_layers.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"

namespace map_editor {

namespace {

constexpr std::uint8_t kDoneColour = 5;
constexpr std::uint8_t kLimitColour = 16;
constexpr std::int32_t kShapeRectangle = 1;
constexpr std::int32_t kShapePath = 2;
constexpr std::int32_t kShapePolygon = 3;
// Ids from here on are the server's own waypoints, not the game master's to pick.
constexpr std::int32_t kPickableWaypoints = 128;
constexpr std::int64_t kWaypointReach = 3;

// Only -1 means none. A spot not yet saved has -2 and counts as selected, so the drawing tools
// work on it.
bool spot_selected(const MapEditorState& s) { return s.selected_spot != -1; }

// Called after the zone in spot_edit was changed, to flag the form as unsaved and its shape as
// altered.
void mark_shape_changed(MapEditorState& s) {
  s.spot_dirty = true;
  s.spot_shape_changed = true;
}

// Arms `flag` unless it was the armed one; every other tool and the corners go.
void toggle_tool(MapEditorState& s, bool MapEditorState::*flag) {
  // Read before the disarm, which would clear it; otherwise pressing an armed tool's button would
  // arm it again instead of putting it away.
  const bool was = s.*flag;
  disarm_spot_tools(s);
  s.*flag = !was;
}

void polygon_press(DialogBox_TesterMenu& menu, MapEditorState& s, std::int32_t hx,
                   std::int32_t hy) {
  const std::size_t n = s.poly_corners.size();
  // Three corners are the least that make a polygon. From then on a press within one tile of the
  // first corner, diagonals included, closes the shape; before that it adds a corner. This is
  // tested ahead of the limit, so a full polygon can still be closed.
  if (n >= 3) {
    const SpotCorner& first = s.poly_corners.front();
    // Widened to 64 bits so the difference cannot overflow.
    if (std::abs(static_cast<std::int64_t>(hx) - first.x) <= 1 &&
        std::abs(static_cast<std::int64_t>(hy) - first.y) <= 1) {
      close_polygon(s);
      // Uses the count taken on entry, since closing drops the corners.
      menu.show_line(tester_menu::format_text(texts::kPolygonClosed, {std::to_string(n)}),
                     kDoneColour);
      return;
    }
  }
  if (n < static_cast<std::size_t>(kMaxCorners)) {
    // A second press on the same tile would only add a side of no length.
    if (n > 0 && s.poly_corners.back().x == hx && s.poly_corners.back().y == hy) return;
    s.poly_corners.push_back({hx, hy});
    return;
  }
  menu.show_line(tester_menu::ui_text(texts::kCornersFull), kLimitColour);
}

// Adds the nearest waypoint to the path, or takes it out if it is already there. A press with none
// in reach changes nothing.
void path_press(DialogBox_TesterMenu& menu, MapEditorState& s, std::int32_t hx, std::int32_t hy) {
  const MapWaypoint* nearest = nullptr;
  std::int64_t best = kWaypointReach;
  for (const MapWaypoint& w : s.waypoints) {
    if (w.id >= kPickableWaypoints) continue;
    // The larger of the two axis distances, so the reach is a square: 2 across and 1 down is 2.
    const std::int64_t d = std::max(std::abs(static_cast<std::int64_t>(w.x) - hx),
                                    std::abs(static_cast<std::int64_t>(w.y) - hy));
    // Strictly less, so with a reach of 3 a waypoint 2 tiles away is picked and one 3 away is not.
    // Of equally near ones the first in the list wins.
    if (d < best) {
      best = d;
      nearest = &w;
    }
  }
  if (nearest == nullptr) return;
  std::vector<std::int32_t>& ids = s.spot_edit.waypoints;
  const auto at = std::find(ids.begin(), ids.end(), nearest->id);
  // Looked for before the limit is checked, so a full path can still lose a waypoint.
  if (at != ids.end()) {
    ids.erase(at);
  } else if (ids.size() >= static_cast<std::size_t>(kMaxSpotWaypoints)) {
    menu.show_line(tester_menu::ui_text(texts::kWaypointsFull), kLimitColour);
    return;
  } else {
    ids.push_back(nearest->id);
  }
  s.spot_edit.shape = kShapePath;
  // update_zone_box starts from the corners, so those of an earlier polygon would stretch the
  // path's box.
  s.spot_edit.corners.clear();
  update_zone_box(s, s.spot_edit);
  mark_shape_changed(s);
}

// The far edges are outside: x 10 with w 5 holds 10 to 14. The sums are made in 64 bits so they
// cannot overflow.
bool box_holds(const MapSpot& spot, std::int32_t hx, std::int32_t hy) {
  return spot.x <= hx && hx < static_cast<std::int64_t>(spot.x) + spot.w && spot.y <= hy &&
         hy < static_cast<std::int64_t>(spot.y) + spot.h;
}

// The last spot whose zone holds the tile; a polygon's box alone is not its zone.
const MapSpot* spot_at(const MapEditorState& s, std::int32_t hx, std::int32_t hy) {
  for (auto it = s.spots.rbegin(); it != s.spots.rend(); ++it) {
    if (!box_holds(*it, hx, hy)) continue;
    // Tested at the tile's middle, hence the added half. A polygon with fewer than 3 corners, like
    // a rectangle or a path, is taken by its box alone.
    if (it->shape == kShapePolygon && it->corners.size() >= 3 &&
        !point_in_polygon(it->corners, static_cast<float>(hx) + 0.5f,
                          static_cast<float>(hy) + 0.5f)) {
      continue;
    }
    return &*it;
  }
  return nullptr;
}

}  // namespace

void toggle_rect_tool(MapEditorState& s) { toggle_tool(s, &MapEditorState::rect_tool); }

void toggle_poly_tool(MapEditorState& s) { toggle_tool(s, &MapEditorState::poly_tool); }

void toggle_path_tool(MapEditorState& s) {
  // Presses on a spot that is already a path go on from the ids it has.
  toggle_tool(s, &MapEditorState::path_tool);
  // A path is picked afresh, not grown from ids another shape left behind.
  if (s.path_tool && s.spot_edit.shape != kShapePath) s.spot_edit.waypoints.clear();
}

// Turns the drawn corners into the spot's zone; fewer than 3 change nothing. The corners are
// copied before disarm_spot_tools drops them.
void close_polygon(MapEditorState& s) {
  if (s.poly_corners.size() < 3) return;
  s.spot_edit.shape = kShapePolygon;
  s.spot_edit.corners = s.poly_corners;
  s.spot_edit.waypoints.clear();
  update_zone_box(s, s.spot_edit);
  mark_shape_changed(s);
  disarm_spot_tools(s);
}

// True when the press was used here. An armed tool takes it even if nothing came of it, such as a
// path press far from any waypoint, so it never falls through to picking another spot.
bool spot_press(DialogBox_TesterMenu& menu, MapEditorState& s) {
  const std::int32_t hx = s.hover_tile_x;
  const std::int32_t hy = s.hover_tile_y;
  if (spot_selected(s)) {
    if (s.rect_tool) {
      s.rect_start_x = s.rect_end_x = hx;
      s.rect_start_y = s.rect_end_y = hy;
      // step_rectangle follows the drag from here and calls finish_spot_rectangle when the button
      // is let go.
      s.drag_mode = kRectangleDrag;
      return true;
    }
    if (s.poly_tool) {
      polygon_press(menu, s, hx, hy);
      return true;
    }
    if (s.path_tool) {
      path_press(menu, s, hx, hy);
      return true;
    }
  }
  const MapSpot* taken = spot_at(s, hx, hy);
  // Only ids from 0 up can be picked, as the negative ones stand for no spot and for a new one.
  if (taken == nullptr || taken->id < 0) return false;
  select_spot(s, taken->id, false);
  return true;
}

void finish_spot_rectangle(DialogBox_TesterMenu& menu, MapEditorState& s) {
  // Ended first, so the early return below leaves no drag behind.
  s.drag_mode = kNoDrag;
  if (s.section != kSpotsSection || !spot_selected(s)) return;
  MapSpot& e = s.spot_edit;
  e.x = std::min(s.rect_start_x, s.rect_end_x);
  e.y = std::min(s.rect_start_y, s.rect_end_y);
  // Both end tiles belong to the zone: from x 12 to x 9 gives x 9 and w 4, and a plain click gives
  // 1 by 1.
  e.w = std::abs(s.rect_end_x - s.rect_start_x) + 1;
  e.h = std::abs(s.rect_end_y - s.rect_start_y) + 1;
  e.shape = kShapeRectangle;
  // A zone has one shape at a time, so what a polygon or path left behind goes.
  e.corners.clear();
  e.waypoints.clear();
  mark_shape_changed(s);
  disarm_spot_tools(s);
  menu.show_line(tester_menu::format_text(texts::kSpotZone,
                                          {std::to_string(e.x), std::to_string(e.y),
                                           std::to_string(e.w), std::to_string(e.h)}),
                 kDoneColour);
}

// Fits the box around the corners and, for a path, its waypoints. Points (4, 7) and (9, 5) give x
// 4, y 5, w 6, h 3, both end tiles included.
void update_zone_box(const MapEditorState& s, MapSpot& spot) {
  std::vector<SpotCorner> points = spot.corners;
  if (spot.shape == kShapePath) {
    for (const std::int32_t id : spot.waypoints) {
      const auto w = std::find_if(s.waypoints.begin(), s.waypoints.end(),
                                  [id](const MapWaypoint& p) { return p.id == id; });
      // Ids not among the map's waypoints are passed over.
      if (w != s.waypoints.end()) points.push_back({w->x, w->y});
    }
  }
  // With no points the old box stays, for instance after the last waypoint is taken out of a path.
  if (points.empty()) return;
  std::int64_t min_x = points.front().x;
  std::int64_t max_x = min_x;
  std::int64_t min_y = points.front().y;
  std::int64_t max_y = min_y;
  for (const SpotCorner& p : points) {
    min_x = std::min<std::int64_t>(min_x, p.x);
    max_x = std::max<std::int64_t>(max_x, p.x);
    min_y = std::min<std::int64_t>(min_y, p.y);
    max_y = std::max<std::int64_t>(max_y, p.y);
  }
  spot.x = static_cast<std::int32_t>(min_x);
  spot.y = static_cast<std::int32_t>(min_y);
  spot.w = static_cast<std::int32_t>(max_x - min_x + 1);
  spot.h = static_cast<std::int32_t>(max_y - min_y + 1);
}

void select_spot(MapEditorState& s, std::int32_t id, bool centre) {
  const auto it = std::find_if(s.spots.begin(), s.spots.end(),
                               [id](const MapSpot& spot) { return spot.id == id; });
  // An unknown id leaves the selection and the form as they were.
  if (it == s.spots.end()) return;
  s.selected_spot = id;
  // The form works on a copy, so edits don't touch s.spots. Whatever it held before is replaced,
  // which is why both change flags are cleared.
  s.spot_edit = *it;
  s.spot_dirty = false;
  s.spot_shape_changed = false;
  disarm_spot_tools(s);
  if (centre) {
    // The middle of the box in tile units: x 10 with w 5 centres the view on 12.5.
    s.view_center_x = static_cast<float>(s.spot_edit.x) + static_cast<float>(s.spot_edit.w) * 0.5f;
    s.view_center_y = static_cast<float>(s.spot_edit.y) + static_cast<float>(s.spot_edit.h) * 0.5f;
  }
}

}  // namespace map_editor
