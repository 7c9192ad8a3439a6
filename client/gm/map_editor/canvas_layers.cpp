// The canvas' spot layers: each spot's zone in its palette colour, the
// waypoints and corners of the armed shape tools, then the monsters living
// in each zone and the spots' ids over everything else.
#include "client/gm/map_editor/canvas_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/gm/map_editor/canvas_batch.h"
#include "client/gm/map_editor/canvas_layer_kit.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/world/render/monster_figure.h"

namespace map_editor {

namespace {

using tester_menu::rgba;
using tester_menu::with_alpha;

constexpr std::uint32_t kText = tester_menu::kBrightText;
constexpr std::uint32_t kHint = tester_menu::kMutedText;
constexpr std::uint32_t kGold = tester_menu::kHighlight;
constexpr std::uint32_t kFillAlpha = 76;
constexpr std::uint32_t kHighlightFillAlpha = 106;
constexpr std::uint32_t kHaloAlpha = 90;
constexpr std::uint32_t kHoverLineAlpha = 120;
constexpr std::uint32_t kWaypointOff = rgba(200, 200, 200, 200);
constexpr std::uint32_t kCountBox = rgba(0, 0, 0, 178);
constexpr int kHandle = 4;
constexpr int kWaypointSquare = 6;
constexpr int kFirstCornerSquare = 8;
constexpr int kPath = 2;
constexpr int kPolygon = 3;
constexpr int kStandingPose = 5;
constexpr int kFacingFlag = 1;
constexpr std::int32_t kPhaseStep = 137;
constexpr float kFigureShare = 0.85f;
constexpr float kFigureMin = 16.0f;
constexpr float kFigureMax = 46.0f;
constexpr float kHighlightGrowth = 1.15f;
// The figure is drawn only with this much room around its size.
constexpr float kFigureRoom = 1.2f;

struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
};

ScreenPoint tile_centre(const CanvasView& v, std::int32_t x, std::int32_t y) {
  return {v.tile_to_screen_x(static_cast<float>(x) + 0.5f),
          v.tile_to_screen_y(static_cast<float>(y) + 0.5f)};
}

// Segments with an end this far out come only from broken numbers; a float
// clip of them is no longer exact, so they are left out.
constexpr float kLineLimit = 1.0e6f;

bool sane(ScreenPoint p) {
  return std::fabs(p.x) <= kLineLimit && std::fabs(p.y) <= kLineLimit;
}

void line_between(const CanvasView& v, ScreenPoint a, ScreenPoint b, std::uint32_t colour) {
  if (sane(a) && sane(b)) line_clipped(v, a.x, a.y, b.x, b.y, colour);
}

// A square of `side` pixels around a point, as the handles and markers sit.
void centred_square(const CanvasView& v, ScreenPoint p, int side, std::uint32_t colour) {
  fill_clipped(v, pixel(p.x) - side / 2, pixel(p.y) - side / 2, side, side, colour);
}

const MapWaypoint* find_waypoint(const MapEditorState& s, std::int32_t id) {
  for (const MapWaypoint& w : s.waypoints) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

bool is_polygon(const MapSpot& spot) {
  return spot.shape == kPolygon && spot.corners.size() >= 3;
}
bool is_path(const MapSpot& spot) { return spot.shape == kPath && !spot.waypoints.empty(); }

// The spots as the canvas shows them: the form's copy stands in for the
// selected entry, a new spot's copy comes last.
template <typename Visit>
void for_each_drawn_spot(const MapEditorState& s, Visit visit) {
  const bool spots_open = s.section == kSpotsSection;
  for (const MapSpot& spot : s.spots) {
    const bool selected = s.selected_spot >= 0 && spot.id == s.selected_spot;
    visit(selected ? s.spot_edit : spot, selected && spots_open);
  }
  if (s.selected_spot == -2) visit(s.spot_edit, spots_open);
}

// A spot not saved yet takes the colour the next id in the list would have.
std::uint32_t drawn_colour(const MapEditorState& s, const MapSpot& spot) {
  return spot_colour(spot.id < 0 ? static_cast<std::int32_t>(s.spots.size()) : spot.id);
}

// One edge between corner centres, held as the even-odd test computes with it.
struct Edge {
  double xi = 0.0;
  double yi = 0.0;
  double dx = 0.0;
  double dy = 0.0;
  // The rows' centre lines with lo <= y < hi cross it.
  double lo = 0.0;
  double hi = 0.0;
};

void polygon_edges(const std::vector<SpotCorner>& corners, std::vector<Edge>& out) {
  out.clear();
  const std::size_t n = corners.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    Edge e;
    e.xi = corners[i].x + 0.5;
    e.yi = corners[i].y + 0.5;
    const double xj = corners[j].x + 0.5;
    const double yj = corners[j].y + 0.5;
    e.dx = xj - e.xi;
    e.dy = yj - e.yi;
    e.lo = std::min(e.yi, yj);
    e.hi = std::max(e.yi, yj);
    if (e.lo < e.hi) out.push_back(e);
  }
}

// Where a row's centre line crosses the edges, in ascending order; the same
// numbers point_in_polygon compares a centre with.
void row_crossings(const std::vector<Edge>& edges, double cy, std::vector<double>& out) {
  out.clear();
  for (const Edge& e : edges) {
    if (cy < e.lo || !(cy < e.hi)) continue;
    const double c = e.dx * (cy - e.yi) / e.dy + e.xi;
    // Few crossings a row: placed by hand rather than sorted.
    std::size_t k = out.size();
    out.push_back(c);
    while (k > 0 && out[k - 1] > c) {
      out[k] = out[k - 1];
      --k;
    }
    out[k] = c;
  }
}

double tile_centre_of(std::int64_t x) { return static_cast<float>(x) + 0.5f; }

// The first tile from `x` on whose centre is not left of `c`.
std::int64_t first_tile_at(double c, std::int64_t x, std::int64_t limit) {
  if (!(c < static_cast<double>(limit))) return limit;
  std::int64_t t = std::max(x, static_cast<std::int64_t>(std::ceil(c - 0.5)));
  while (t > x && tile_centre_of(t - 1) >= c) --t;
  while (t < limit && tile_centre_of(t) < c) ++t;
  return t;
}

// One fill per maximal run of tiles whose centres lie inside, found from
// each row's edge crossings: a tile is inside when an odd number of them
// lie right of its centre, the same answer point_in_polygon gives it. Rows
// and columns far outside the view are skipped, so a huge box costs no
// more than the view.
void fill_polygon(const CanvasView& v, const MapSpot& spot, std::uint32_t colour) {
  const std::int64_t first_row =
      std::max<std::int64_t>(spot.y, static_cast<std::int64_t>(std::floor(v.view_top)) - 1);
  const std::int64_t last_row = std::min<std::int64_t>(
      std::int64_t{spot.y} + spot.h - 1,
      static_cast<std::int64_t>(std::ceil(v.view_top + v.view)) + 1);
  const std::int64_t first_column =
      std::max<std::int64_t>(spot.x, static_cast<std::int64_t>(std::floor(v.view_left)) - 1);
  const std::int64_t view_right = static_cast<std::int64_t>(std::ceil(v.view_left + v.view)) + 1;
  const std::int64_t box_right = std::int64_t{spot.x} + spot.w;
  const std::int64_t last_column = std::min(box_right, view_right);
  const std::int64_t end_column = last_column + 1;
  if (first_column >= end_column) return;
  const int row_height = std::max(1, pixel(v.scale));
  // Kept between frames: a frame of many polygons allocates nothing.
  static thread_local std::vector<Edge> edges;
  static thread_local std::vector<double> crossings;
  polygon_edges(spot.corners, edges);
  for (std::int64_t y = first_row; y <= last_row; ++y) {
    const double cy = static_cast<float>(y) + 0.5f;
    row_crossings(edges, cy, crossings);
    if (crossings.empty()) continue;
    const int sy = pixel(v.tile_to_screen_y(static_cast<float>(y)));
    const auto fill_run = [&](std::int64_t from, std::int64_t to) {
      const float run = static_cast<float>(to - from);
      fill_clipped(v, pixel(v.tile_to_screen_x(static_cast<float>(from))), sy,
                   std::max(1, pixel(run * v.scale)), row_height, colour);
    };
    std::size_t passed = 0;
    std::int64_t run_start = -1;
    bool in_run = false;
    for (std::int64_t x = first_column; x < end_column;) {
      const double px = tile_centre_of(x);
      while (passed < crossings.size() && crossings[passed] <= px) ++passed;
      const bool inside = ((crossings.size() - passed) & 1u) != 0;
      if (inside && !in_run) {
        run_start = x;
        in_run = true;
      } else if (!inside && in_run) {
        fill_run(run_start, x);
        in_run = false;
      }
      if (passed == crossings.size()) break;
      x = first_tile_at(crossings[passed], x + 1, end_column);
    }
    if (in_run) fill_run(run_start, end_column);
  }
}

void draw_polygon_spot(const CanvasView& v, const MapSpot& spot, std::uint32_t fill,
                       std::uint32_t outline, bool highlighted) {
  fill_polygon(v, spot, fill);
  const std::size_t n = spot.corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const SpotCorner& a = spot.corners[i];
    const SpotCorner& b = spot.corners[(i + 1) % n];
    line_between(v, tile_centre(v, a.x, a.y), tile_centre(v, b.x, b.y), outline);
  }
  if (!highlighted) return;
  for (const SpotCorner& c : spot.corners) {
    centred_square(v, tile_centre(v, c.x, c.y), kHandle, kText);
  }
}

void draw_path_spot(const MapEditorState& s, const CanvasView& v, const MapSpot& spot,
                    std::uint32_t outline) {
  const MapWaypoint* previous = nullptr;
  for (const std::int32_t id : spot.waypoints) {
    const MapWaypoint* w = find_waypoint(s, id);
    if (w == nullptr) continue;
    const ScreenPoint p = tile_centre(v, w->x, w->y);
    if (previous != nullptr) {
      line_between(v, tile_centre(v, previous->x, previous->y), p, outline);
    }
    centred_square(v, p, kWaypointSquare, outline);
    previous = w;
  }
}

void draw_box_spot(const CanvasView& v, const MapSpot& spot, std::uint32_t fill,
                   std::uint32_t outline, bool highlighted) {
  const int x = pixel(v.tile_to_screen_x(static_cast<float>(spot.x)));
  const int y = pixel(v.tile_to_screen_y(static_cast<float>(spot.y)));
  const int w = std::max(1, pixel(static_cast<float>(spot.w) * v.scale));
  const int h = std::max(1, pixel(static_cast<float>(spot.h) * v.scale));
  fill_clipped(v, x, y, w, h, fill);
  outline_clipped(v, x, y, w, h, outline);
  if (!highlighted) return;
  outline_clipped(v, x - 1, y - 1, w + 2, h + 2, with_alpha(kText, kHaloAlpha));
  for (const int cx : {x, x + w}) {
    for (const int cy : {y, y + h}) {
      fill_clipped(v, cx - kHandle / 2, cy - kHandle / 2, kHandle, kHandle, kText);
    }
  }
}

void draw_spot(const MapEditorState& s, const CanvasView& v, const MapSpot& spot,
               bool highlighted) {
  const std::uint32_t base = drawn_colour(s, spot);
  const std::uint32_t fill = with_alpha(base, highlighted ? kHighlightFillAlpha : kFillAlpha);
  const std::uint32_t outline = highlighted ? kText : base;
  if (is_polygon(spot)) {
    draw_polygon_spot(v, spot, fill, outline, highlighted);
  } else if (is_path(spot)) {
    draw_path_spot(s, v, spot, outline);
  } else {
    draw_box_spot(v, spot, fill, outline, highlighted);
  }
}

// The map's waypoints the path tool can pick, with their place in the path.
void draw_path_tool(DialogBox_TesterMenu& menu, const MapEditorState& s, const CanvasView& v) {
  const auto& path = s.spot_edit.waypoints;
  for (const MapWaypoint& w : s.waypoints) {
    const ScreenPoint p = tile_centre(v, w.x, w.y);
    const int px = pixel(p.x);
    const int py = pixel(p.y);
    const int half = kWaypointSquare / 2;
    if (!v.fits(px - half, py - half, kWaypointSquare, kWaypointSquare)) continue;
    const auto at = std::find(path.begin(), path.end(), w.id);
    const bool in_path = at != path.end();
    fill_clipped(v, px - half, py - half, kWaypointSquare, kWaypointSquare,
                 in_path ? kGold : kWaypointOff);
    if (v.scale < 2.0f) continue;
    const std::string label =
        in_path ? std::to_string(at - path.begin() + 1) : std::to_string(w.id);
    canvas_label(menu, v, px + 4, py - 6, label, in_path ? kGold : kHint, false);
  }
}

void draw_polygon_tool(const MapEditorState& s, const CanvasView& v) {
  const auto& corners = s.poly_corners;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const ScreenPoint a = tile_centre(v, corners[i - 1].x, corners[i - 1].y);
    const ScreenPoint b = tile_centre(v, corners[i].x, corners[i].y);
    line_between(v, a, b, kText);
  }
  if (s.hovering && !corners.empty()) {
    const ScreenPoint a = tile_centre(v, corners.back().x, corners.back().y);
    const ScreenPoint h = tile_centre(v, s.hover_tile_x, s.hover_tile_y);
    line_between(v, a, h, with_alpha(kText, kHoverLineAlpha));
  }
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const ScreenPoint c = tile_centre(v, corners[i].x, corners[i].y);
    if (i == 0) {
      centred_square(v, c, kFirstCornerSquare, kGold);
    } else {
      centred_square(v, c, kHandle, kText);
    }
  }
}

// Where a zone's monster stands: the middle of its corners, its path's
// start, or its box's middle.
ScreenPoint figure_centre(const MapEditorState& s, const CanvasView& v, const MapSpot& spot) {
  if (is_polygon(spot)) {
    double sx = 0.0;
    double sy = 0.0;
    for (const SpotCorner& c : spot.corners) {
      sx += c.x + 0.5;
      sy += c.y + 0.5;
    }
    const double n = static_cast<double>(spot.corners.size());
    return {v.tile_to_screen_x(static_cast<float>(sx / n)),
            v.tile_to_screen_y(static_cast<float>(sy / n))};
  }
  if (is_path(spot)) {
    if (const MapWaypoint* w = find_waypoint(s, spot.waypoints.front())) {
      return tile_centre(v, w->x, w->y);
    }
  }
  return {v.tile_to_screen_x(static_cast<float>(spot.x) + static_cast<float>(spot.w) * 0.5f),
          v.tile_to_screen_y(static_cast<float>(spot.y) + static_cast<float>(spot.h) * 0.5f)};
}

void draw_monster(DialogBox_TesterMenu& menu, const MapEditorState& s, const CanvasView& v,
                  const MapSpot& spot, bool highlighted, std::uint32_t now_ms) {
  if (spot.monster < 0 || spot.monster >= kMaxMonsters) return;
  const std::int32_t appearance = s.appearance_by_monster[static_cast<std::size_t>(spot.monster)];
  if (appearance <= 0) return;
  const float across = static_cast<float>(std::min(spot.w, spot.h)) * v.scale * kFigureShare;
  const float size =
      std::clamp(across, kFigureMin, kFigureMax) * (highlighted ? kHighlightGrowth : 1.0f);
  const ScreenPoint c = figure_centre(s, v, spot);
  const float room = size * kFigureRoom;
  if (menu.game != nullptr &&
      v.fits(pixel(c.x - room * 0.5f), pixel(c.y - room * 0.5f), pixel(room), pixel(room))) {
    const std::int32_t phase = std::max(spot.id, 0) * kPhaseStep;
    if (CanvasBatch* batch = recording_batch()) {
      CanvasDraw d;
      d.kind = CanvasDraw::Kind::kFigure;
      d.x0 = c.x;
      d.y0 = c.y;
      d.x1 = size;
      d.appearance = appearance;
      d.phase = phase;
      batch->add(std::move(d));
    } else {
      draw_monster_figure(*menu.game, appearance, c.x, c.y, size, kStandingPose, kFacingFlag,
                          now_ms, phase);
    }
  }
  const std::string count = "x" + std::to_string(spot.max_alive);
  const int bx = pixel(c.x + size * 0.4f);
  const int by = pixel(c.y + size * 0.5f - 10.0f);
  const int bw = label_width(menu, count) + 4;
  if (!v.fits(bx, by, bw, kLabelHeight)) return;
  canvas_fill(bx, by, bw, kLabelHeight, kCountBox);
  canvas_text(menu, bx + 2, by, count, kText);
}

void draw_spot_id(DialogBox_TesterMenu& menu, const CanvasView& v, const MapSpot& spot) {
  if (spot.id < 0) return;
  const int x = pixel(v.tile_to_screen_x(static_cast<float>(spot.x))) + 2;
  const int y = pixel(v.tile_to_screen_y(static_cast<float>(spot.y))) + 1;
  canvas_label(menu, v, x, y, "#" + std::to_string(spot.id), kText, true);
}

}  // namespace

bool point_in_polygon(const std::vector<SpotCorner>& corners, float x, float y) {
  bool inside = false;
  const std::size_t n = corners.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    // Corner centres in doubles: server corners can be far beyond a float's
    // whole numbers.
    const double xi = corners[i].x + 0.5;
    const double yi = corners[i].y + 0.5;
    const double xj = corners[j].x + 0.5;
    const double yj = corners[j].y + 0.5;
    if ((y < yi) != (y < yj) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

void draw_spot_layers(DialogBox_TesterMenu& menu, const MapEditorState& s, const CanvasView& v,
                      std::uint32_t now_ms, CanvasMarks* marks) {
  const bool spots_open = s.section == kSpotsSection;
  const bool spots_shown = s.show_layers[kSpotsLayer] || spots_open;
  if (spots_shown) {
    through_batch(marks != nullptr ? &marks->zones : nullptr, menu, now_ms, [&] {
      for_each_drawn_spot(s, [&](const MapSpot& spot, bool highlighted) {
        draw_spot(s, v, spot, highlighted);
      });
    });
  }
  // The tools follow the pointer: drawn anew each frame.
  if (spots_open && s.path_tool) draw_path_tool(menu, s, v);
  if (spots_open && s.poly_tool) draw_polygon_tool(s, v);
  if (!spots_shown) return;
  through_batch(marks != nullptr ? &marks->monsters : nullptr, menu, now_ms, [&] {
    if (s.show_layers[kMonstersLayer]) {
      for_each_drawn_spot(s, [&](const MapSpot& spot, bool highlighted) {
        draw_monster(menu, s, v, spot, highlighted, now_ms);
      });
    }
    for_each_drawn_spot(s, [&](const MapSpot& spot, bool) { draw_spot_id(menu, v, spot); });
  });
}

}  // namespace map_editor
