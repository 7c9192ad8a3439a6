// Lightning links between world objects: every object of type 42 in the
// object window glows softly and strikes each object of type 38 within 5
// tiles of it with short jagged bolts. The timing and shape of a target's
// strikes follow from its id and the clock alone, so nothing is kept per
// target between frames. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class CGame;
class CMapData;

namespace sf {
class Color;
class RenderTarget;
class Texture;
class VertexArray;
template <typename T>
class Vector2;
using Vector2f = Vector2<float>;
}  // namespace sf

namespace qm::effects {

// One linked object: world pixel of its tile, the tile and the object id.
struct ArcLinkEntry {
  float x = 0.0f;
  float y = 0.0f;
  int tile_x = 0;
  int tile_y = 0;
  std::uint16_t id = 0;
};

// One glow of a frame, in the order it is drawn (colour 0..255, alpha 0..1).
struct ArcGlow {
  float x = 0.0f, y = 0.0f;
  float rx = 0.0f, ry = 0.0f;
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  float alpha = 0.0f;
};

// A target's strike at a moment: strength 1 at its start falling to 0
// (0 between strikes), and the seed of the bolt's shape.
struct ArcStrike {
  double strength = 0.0;
  double seed = 0.0;
};

// fract(sin(v * 12.9898 + 78.233) * 43758.5453), in 0..1.
double arc_hash(double v);

// Replaces `points` with a jagged polyline from a to b: 2^levels + 1 points
// with the ends in place; [a, b] for levels <= 0.
void subdivide_bolt(std::vector<sf::Vector2f>& points, sf::Vector2f a, sf::Vector2f b, double seed,
                    float amplitude, int levels);

// A line `width` wide whose centre carries the colour and whose edges fade
// to transparent; nothing for a segment shorter than 0.01.
void add_soft_line(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, float width, sf::Color colour);

// The 64 x 64 soft round glow, made on first use; null when it cannot be.
const sf::Texture* glow_texture();

// The glow texture stretched to radii (rx, ry) about `at`, added onto the
// target; nothing when alpha <= 0.003 or a radius is not positive.
void draw_glow(sf::RenderTarget& target, sf::Vector2f at, float rx, float ry, float red, float green,
               float blue, float alpha);

class ArcLinkFx {
 public:
  // The whole effect onto the renderer's current target; nothing without a
  // renderer, a current target or the map's object window.
  static void draw(CGame& game);

  // Screen position of world point (x, y) raised by `height`, the flat view
  // placing it relative to the view origin; none when the 3D view cannot
  // see it (less than 16 in front of the eye).
  static std::optional<sf::Vector2f> project_point(float x, float y, float height, float view_x, float view_y);

  // Refills the sources (type 42) and targets (type 38 with the mount byte
  // and the byte after it both 0) from the object window.
  static void scan(const CMapData& map, std::vector<ArcLinkEntry>& sources, std::vector<ArcLinkEntry>& targets);

  // The strike of the target with this id at clock t (ms).
  static ArcStrike strike_at(std::uint16_t id, double t);

  // One frame of the effect: the glows in drawing order, and every bolt's
  // triangles in `bolts`. Both are emptied first; nothing is added when
  // there is no source or no target.
  static void compose(const std::vector<ArcLinkEntry>& sources, const std::vector<ArcLinkEntry>& targets,
                      float view_x, float view_y, double t, std::vector<ArcGlow>& glows, sf::VertexArray& bolts);
};

}  // namespace qm::effects
