/*
 * Cuts rectangles and lines to the canvas square, then adds them to the recording batch if there
 * is one or draws them at once. Because the cut comes before the recording, a batch holds final
 * screen positions and is valid just for the canvas place and view it was made with.
 */
#include <algorithm>

#include "client/gm/map_editor/canvas_batch.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/backend.h"

namespace map_editor {

// Narrows the range t0..t1 of the segment, where 0 is its start and 1 its end, edge by edge. With
// the canvas at x 0, side 100, a flat line from x -50 to 150 has dx 200: the left edge gives t0 =
// 50/200 = 0.25, the right edge t1 = 149/200 = 0.745, so x runs from 0 to 99.
std::optional<Segment> clip_segment(const CanvasView& v, Segment s) {
  if (v.side <= 0) return std::nullopt;
  // Double: a far end (a broken zone from the server) would otherwise move
  // the clipped point off the canvas.
  const double left = v.canvas_x;
  const double top = v.canvas_y;
  // The last pixel inside, hence the -1; fill_clipped uses the exclusive edge instead.
  const double right = static_cast<double>(v.canvas_x) + v.side - 1;
  const double bottom = static_cast<double>(v.canvas_y) + v.side - 1;
  const double x0 = s.x0, y0 = s.y0;
  const double dx = static_cast<double>(s.x1) - x0;
  const double dy = static_cast<double>(s.y1) - y0;
  double t0 = 0.0;
  double t1 = 1.0;
  // Each edge as (p, q): the segment is inside where p * t <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: it never crosses it, so it is wholly outside or unaffected, and the
    // division by zero is avoided.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return std::nullopt;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return std::nullopt;
      t1 = std::min(t1, t);
    }
  }
  // Rounding can put a computed end slightly past an edge; this pulls it back.
  const auto clamp = [](double value, double low, double high) {
    return static_cast<float>(std::clamp(value, low, high));
  };
  return Segment{clamp(x0 + t0 * dx, left, right), clamp(y0 + t0 * dy, top, bottom),
                 clamp(x0 + t1 * dx, left, right), clamp(y0 + t1 * dy, top, bottom)};
}

void fill_clipped(const CanvasView& v, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h, std::uint32_t colour) {
  const std::int32_t x0 = std::max(x, v.canvas_x);
  const std::int32_t y0 = std::max(y, v.canvas_y);
  const std::int32_t x1 = std::min(x + w, v.canvas_x + v.side);
  const std::int32_t y1 = std::min(y + h, v.canvas_y + v.side);
  // Drops rectangles off the canvas as well as those with no or negative size.
  if (x1 <= x0 || y1 <= y0) return;
  if (CanvasBatch* batch = recording_batch()) {
    CanvasDraw d;
    d.kind = CanvasDraw::Kind::kFill;
    d.x = x0;
    d.y = y0;
    d.w = x1 - x0;
    d.h = y1 - y0;
    d.colour = colour;
    batch->add(std::move(d));
    return;
  }
  tester_menu::fill(x0, y0, x1 - x0, y1 - y0, colour);
}

// The sides are clipped one by one, so a side beyond the canvas vanishes instead of being drawn
// along the canvas border.
void outline_clipped(const CanvasView& v, std::int32_t x, std::int32_t y, std::int32_t w,
                     std::int32_t h, std::uint32_t colour) {
  fill_clipped(v, x, y, w, 1, colour);
  fill_clipped(v, x, y + h - 1, w, 1, colour);
  fill_clipped(v, x, y, 1, h, colour);
  fill_clipped(v, x + w - 1, y, 1, h, colour);
}

void line_clipped(const CanvasView& v, float x0, float y0, float x1, float y1,
                  std::uint32_t colour) {
  const auto segment = clip_segment(v, {x0, y0, x1, y1});
  if (!segment) return;
  if (CanvasBatch* batch = recording_batch()) {
    // Invisible lines are not kept. This path needs no renderer, so recording works before one
    // exists.
    if (tester_menu::unpack(colour).a == 0) return;
    CanvasDraw d;
    d.kind = CanvasDraw::Kind::kLine;
    d.x0 = segment->x0;
    d.y0 = segment->y0;
    d.x1 = segment->x1;
    d.y1 = segment->y1;
    d.colour = colour;
    batch->add(std::move(d));
    return;
  }
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const auto c = tester_menu::unpack(colour);
  if (c.a == 0) return;
  r->draw_line_f(segment->x0, segment->y0, segment->x1, segment->y1, &c, false);
}

}  // namespace map_editor
