/*
 * Turns marker geometry into vertex lists and keeps the one pointer that can replace the screen's
 * painter. The append functions add loose triangles to the caller's list, so several shapes can
 * share one draw, while the ring, circle and outline functions return a list of their own. The
 * ring and the outline are strips and the rest are triangles, so the caller must hand
 * MarkerPainter::draw the matching primitive. No function here draws by itself.
 */
#include "client/windows/minimap/minimap_marker_shapes.h"

#include <algorithm>
#include <cmath>

namespace qm::client::minimap_markers {

namespace {

constexpr float kPi = 3.14159265f;

// The pointer is borrowed: whoever sets an override keeps the painter alive and clears the
// override before destroying it.
MarkerPainter*& override_slot() {
  static MarkerPainter* painter = nullptr;
  return painter;
}

MarkerVertex at(float x, float y, MarkerColour c) {
  MarkerVertex v;
  v.x = x;
  v.y = y;
  v.colour = c;
  return v;
}

// A circle's corner i of n as a point of its r x r box's frame: first corner
// at the top, going clockwise.
void corner(int i, int n, float r, float& ox, float& oy) {
  // Minimap y grows downwards, so taking off a quarter turn puts corner 0 at the top: with n = 4
  // and r = 10, corner 0 is (0, -10) and corner 1 is (10, 0).
  const float angle = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(n) - kPi / 2.0f;
  ox = std::cos(angle) * r;
  oy = std::sin(angle) * r;
}

}  // namespace

std::uint8_t alpha_byte(float alpha) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

MarkerColour with_alpha(MarkerColour colour, float alpha) {
  colour.a = alpha_byte(alpha);
  return colour;
}

void append_square(std::vector<MarkerVertex>& out, float x0, float y0, float z, float a, MarkerColour c) {
  const MarkerVertex tl = at(x0 - z * a, y0 - z, c), tr = at(x0 + z * a, y0 - z, c);
  const MarkerVertex br = at(x0 + z * a, y0 + z, c), bl = at(x0 - z * a, y0 + z, c);
  out.insert(out.end(), {tl, tr, br, tl, br, bl});
}

void append_diamond(std::vector<MarkerVertex>& out, float x0, float y0, float z, float a, MarkerColour c) {
  // Gives the diamond the same area as a square of half side z: 2 d d = 4 z z.
  const float d = z * std::sqrt(2.0f);
  const MarkerVertex top = at(x0, y0 - d, c), right = at(x0 + d * a, y0, c);
  const MarkerVertex bottom = at(x0, y0 + d, c), left = at(x0 - d * a, y0, c);
  out.insert(out.end(), {top, right, bottom, top, bottom, left});
}

void append_arrow(std::vector<MarkerVertex>& out, float x0, float y0, float z, float angle, float a,
                  MarkerColour c) {
  const float cs = std::cos(angle), sn = std::sin(angle);
  // Rotates first and scales x afterwards; scaling before the turn would skew the arrow on a
  // stretched window.
  auto map = [&](float px, float py) { return at(x0 + (px * cs - py * sn) * a, y0 + px * sn + py * cs, c); };
  const MarkerVertex tip = map(z, 0.0f), notch = map(0.1f * z, 0.0f);
  const MarkerVertex back1 = map(-0.2f * z, -0.7f * z), back2 = map(-0.2f * z, 0.7f * z);
  out.insert(out.end(), {back1, notch, tip, tip, notch, back2});
}

std::vector<MarkerVertex> ring_strip(float x0, float y0, float r0, float r1, float a, MarkerColour c) {
  constexpr int kSegments = 48;
  std::vector<MarkerVertex> out;
  out.reserve(2 * (kSegments + 1));
  // The extra step repeats the first pair of points and so closes the strip.
  for (int i = 0; i <= kSegments; ++i) {
    const float t = static_cast<float>(i) * 2.0f * kPi / kSegments;
    const float cs = std::cos(t), sn = std::sin(t);
    out.push_back(at(x0 + cs * r0 * a, y0 + sn * r0, c));
    out.push_back(at(x0 + cs * r1 * a, y0 + sn * r1, c));
  }
  return out;
}

std::vector<MarkerVertex> circle_triangles(float x0, float y0, float r, int points, float a, MarkerColour c,
                                           bool textured, float tex_left, float tex_top, float tex_size) {
  std::vector<MarkerVertex> out;
  // The radius test also protects the division by 2 r in the texture mapping.
  if (points < 3 || r <= 0.0f) return out;
  out.reserve(static_cast<std::size_t>(points) * 3);
  auto vertex = [&](float ox, float oy) {
    MarkerVertex v = at(x0 + ox * a, y0 + oy, c);
    if (textured) {
      // Uses the offset before the aspect is applied, so stretching the circle does not shift the
      // image: tex_left 48 and tex_size 48 give u = 72 at the centre.
      v.u = tex_left + (ox + r) / (2.0f * r) * tex_size;
      v.v = tex_top + (oy + r) / (2.0f * r) * tex_size;
    }
    return v;
  };
  const MarkerVertex centre = vertex(0.0f, 0.0f);
  for (int i = 0; i < points; ++i) {
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    corner(i, points, r, ax, ay);
    corner(i + 1, points, r, bx, by);
    out.push_back(centre);
    out.push_back(vertex(ax, ay));
    out.push_back(vertex(bx, by));
  }
  return out;
}

std::vector<MarkerVertex> circle_outline(float x0, float y0, float r, int points, float a, float thickness,
                                         MarkerColour c) {
  std::vector<MarkerVertex> out;
  if (points < 3 || r <= 0.0f || thickness <= 0.0f) return out;
  out.reserve(static_cast<std::size_t>(points + 1) * 2);
  for (int i = 0; i <= points; ++i) {
    float ix = 0.0f, iy = 0.0f, ox = 0.0f, oy = 0.0f;
    corner(i, points, r, ix, iy);
    corner(i, points, r + thickness, ox, oy);
    out.push_back(at(x0 + ix * a, y0 + iy, c));
    out.push_back(at(x0 + ox * a, y0 + oy, c));
  }
  return out;
}

void set_marker_painter_override(MarkerPainter* painter) { override_slot() = painter; }
MarkerPainter* marker_painter_override() { return override_slot(); }

}  // namespace qm::client::minimap_markers
