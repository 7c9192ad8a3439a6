// The map editor canvas' mapping between tiles and pixels, and the drawing
// primitives that keep every shape inside the canvas square.
#pragma once

#include <cstdint>
#include <optional>

namespace map_editor {

struct MapEditorState;

// One frame's view of the map in the canvas square.
struct CanvasView {
  std::int32_t canvas_x = 0;
  std::int32_t canvas_y = 0;
  std::int32_t side = 0;
  // The map's size in tiles, at least 1 each.
  std::int32_t map_w = 1;
  std::int32_t map_h = 1;
  // Pixels per tile and tiles across.
  float scale = 1.0f;
  float view = 1.0f;
  float view_left = 0.0f;
  float view_top = 0.0f;

  float tile_to_screen_x(float t) const { return (t - view_left) * scale + canvas_x; }
  float tile_to_screen_y(float t) const { return (t - view_top) * scale + canvas_y; }
  // The rectangle lies wholly inside the canvas.
  bool fits(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
    return x >= canvas_x && y >= canvas_y && x + w <= canvas_x + side && y + h <= canvas_y + side;
  }
};

struct Segment {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
};

// The part of a segment inside the canvas' pixels (canvas_x .. canvas_x +
// side - 1 across, likewise down); none when it lies wholly outside.
std::optional<Segment> clip_segment(const CanvasView& v, Segment s);

// Straight onto the current renderer, cut to the canvas; colours packed with
// red in the lowest byte.
void fill_clipped(const CanvasView& v, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h, std::uint32_t colour);
// Four one-pixel strips along the rectangle's inside edges.
void outline_clipped(const CanvasView& v, std::int32_t x, std::int32_t y, std::int32_t w,
                     std::int32_t h, std::uint32_t colour);
void line_clipped(const CanvasView& v, float x0, float y0, float x1, float y1,
                  std::uint32_t colour);

}  // namespace map_editor
