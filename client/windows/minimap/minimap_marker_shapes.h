// The small shapes the minimap markers are made of, as vertex lists in
// minimap pixels, and the painter that puts such lists on screen. Every
// shape's horizontal offsets are multiplied by the view's aspect so round
// things stay round on a stretched window.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::client::minimap_markers {

struct MarkerColour {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  bool operator==(const MarkerColour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// A fractional alpha as a byte: round(clamp(a, 0, 1) x 255).
std::uint8_t alpha_byte(float alpha);
MarkerColour with_alpha(MarkerColour colour, float alpha);

struct MarkerVertex {
  float x = 0.0f;
  float y = 0.0f;
  MarkerColour colour;
  float u = 0.0f;  // texture pixels, read only for textured lists
  float v = 0.0f;
};

enum class MarkerBlend { kAlpha, kAdd };
enum class MarkerPrimitive { kTriangles, kStrip };

// Two triangles: corners (x0 +- z a, y0 +- z).
void append_square(std::vector<MarkerVertex>& out, float x0, float y0, float z, float a, MarkerColour c);
// Half diagonal z sqrt 2, points above, right, below and left of the centre.
void append_diamond(std::vector<MarkerVertex>& out, float x0, float y0, float z, float a, MarkerColour c);
// An arrowhead of size z pointing along `angle` (radians).
void append_arrow(std::vector<MarkerVertex>& out, float x0, float y0, float z, float angle, float a,
                  MarkerColour c);
// A strip of 98 points: 48 segments between radii r0 and r1.
std::vector<MarkerVertex> ring_strip(float x0, float y0, float r0, float r1, float a, MarkerColour c);

// A circle of `points` corners and radius r centred on (x0, y0), scaled (a, 1),
// first corner straight up, as triangles. With a texture rectangle (left, top,
// size) the circle's box is mapped onto it.
std::vector<MarkerVertex> circle_triangles(float x0, float y0, float r, int points, float a, MarkerColour c,
                                           bool textured = false, float tex_left = 0.0f,
                                           float tex_top = 0.0f, float tex_size = 0.0f);
// The band of width `thickness` just outside that circle, as a strip.
std::vector<MarkerVertex> circle_outline(float x0, float y0, float r, int points, float a, float thickness,
                                         MarkerColour c);

// Where marker shapes land: the minimap's marker layer on screen, a recorder
// in tests. Textured lists read the quest faces image.
class MarkerPainter {
 public:
  virtual ~MarkerPainter() = default;
  virtual void draw(MarkerPrimitive primitive, const std::vector<MarkerVertex>& vertices, MarkerBlend blend,
                    bool textured) = 0;
  // The current render target's zoom factor (1 when none).
  virtual float zoom() const { return 1.0f; }
  // Loads the quest faces image on the first call; true when it has a size.
  virtual bool faces_ready() = 0;
};

// Tests put their painter in place of the screen's; null restores it.
void set_marker_painter_override(MarkerPainter* painter);
MarkerPainter* marker_painter_override();

}  // namespace qm::client::minimap_markers
