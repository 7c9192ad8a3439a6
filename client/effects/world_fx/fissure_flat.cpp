/*
 * Turns one fissure record into five lists of coloured triangles in screen pixels, and draws
 * nothing itself. build_fissure_flat is the entry point: it builds a closed outline first, and the
 * walls, rims and particles then read that outline's edge classes, perimeter and depth. Within
 * each list, later triangles land on top of earlier ones, so the order of the append calls is part
 * of the picture. The view origin comes from the shared world effect state, which must already
 * hold this frame's values.
 */
#include "client/effects/world_fx/fissure_flat.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "client/effects/world_fx/world_fx_geometry.h"

namespace qm::shared::effects {

namespace {

constexpr float kPi = 3.14159265358979f;
// A particle's size is in units of this many pixels.
constexpr float kUnit = 41.5f;

// One stop of a gradient: t is the fraction of the wall's depth from rim (0) to bottom (1), alpha
// runs from 0 to 1, and the colours from 0 to 255.
struct ShadeKey {
  float t, alpha, r, g, b;
};
// Darker and more violet down the wall.
constexpr std::array<ShadeKey, 4> kWallShade{{
    {0.0f, 0.05f, 0.0f, 0.0f, 0.0f},
    {0.3f, 0.25f, 30.0f, 20.0f, 45.0f},
    {0.6f, 0.62f, 52.0f, 36.0f, 78.0f},
    {1.0f, 0.95f, 40.0f, 28.0f, 62.0f},
}};

ShadeKey wall_shade_at(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  for (std::size_t i = 1; i < kWallShade.size(); ++i) {
    const ShadeKey& a = kWallShade[i - 1];
    const ShadeKey& b = kWallShade[i];
    if (t <= b.t) {
      const float k = (t - a.t) / (b.t - a.t);
      const auto mix = [k](float x, float y) { return x + (y - x) * k; };
      return {t, mix(a.alpha, b.alpha), mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
    }
  }
  // After the clamp t is at most 1, the last stop's position, so a proper number has returned by
  // now and just a NaN ends up here.
  return kWallShade.back();
}

sf::Color to_sf(const Color4& c) { return sf::Color(c.r, c.g, c.b, c.a); }

sf::Color colour_of(float r, float g, float b, float alpha) {
  return to_sf(make_color(r, g, b, alpha));
}

// Largest y at x among the front edges whose x range holds x.
bool rim_y_at(const FissureOutline& outline, float x, float& y) {
  const std::size_t n = outline.screen.size();
  bool found = false;
  float best = 0.0f;
  // Edge j runs from point j to the next, the last one back to point 0. The second bound keeps the
  // index inside edge_class should that list be shorter.
  for (std::size_t j = 0; j < n && j < outline.edge_class.size(); ++j) {
    if (outline.edge_class[j] != -1) continue;
    const sf::Vector2f& p = outline.screen[j];
    const sf::Vector2f& q = outline.screen[(j + 1) % n];
    // A vertical edge has no single y at x, and the division below would be by zero.
    if (p.x == q.x) continue;
    // Both tests are strict, so an x exactly on a corner still counts for the edges that meet
    // there and no gap opens between neighbours.
    if (x < p.x && x < q.x) continue;
    if (x > p.x && x > q.x) continue;
    // Linear along the edge: from (10, 20) to (30, 40), x = 15 gives y = 25.
    const float at = p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
    if (!found || at > best) best = at;
    found = true;
  }
  // y is written on success alone, so a caller must test the result before using it.
  if (found) y = best;
  return found;
}

// Scales a rectangle given in fractions of the texture up to pixels, the unit of SFML's vertex
// texture coordinates. A u of 0.25 on a texture 512 wide becomes 128.
sf::FloatRect pixels_of(const TexRect& r, const sf::Vector2f& size) {
  return {r.u * size.x, r.v * size.y, r.w * size.x, r.h * size.y};
}

void append_wall_triangles(sf::VertexArray& array, const std::array<sf::Vector2f, 4>& c,
                           const std::array<sf::Color, 4>& col,
                           const std::array<sf::Vector2f, 4>* uv) {
  // Splits the four corners into two triangles along the diagonal from 0 to 2, so they must come
  // in order around the quad. Without uv the coordinates are zero, which does no harm in a list
  // drawn without a texture.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    const auto k = static_cast<std::size_t>(i);
    array.append(sf::Vertex(c[k], col[k], uv != nullptr ? (*uv)[k] : sf::Vector2f(0.0f, 0.0f)));
  }
}

void append_walls(const FissureOutline& o, float alpha, float glow, const sf::Texture* wall,
                  FissureFlatArrays& out) {
  // Hangs a wall from each back edge, cut off where the front rim would hide it, in three bands so
  // that colours blended between corners follow the shading curve closely. Needs a finished
  // outline: edge_class with one entry per point and perimeter with one more.
  const std::size_t n = o.screen.size();
  sf::Vector2f scale(1.0f, 1.0f);
  if (wall != nullptr) {
    // Lets 102 units of perimeter, or of depth, span the texture exactly once, whatever its size
    // in pixels.
    scale = {static_cast<float>(wall->getSize().x) / 102.0f,
             static_cast<float>(wall->getSize().y) / 102.0f};
  }
  const float depth = o.depth;
  for (std::size_t j = 0; j < n; ++j) {
    // The inner face shows below the back edges; front and steep edges get no wall.
    if (o.edge_class[j] != 1) continue;
    const std::array<sf::Vector2f, 2> ends{o.screen[j], o.screen[(j + 1) % n]};
    std::array<float, 2> reach{};
    for (std::size_t k = 0; k < 2; ++k) {
      const sf::Vector2f& e = ends[k];
      const float bottom = e.y + depth;
      float rim = 0.0f;
      // Asking for more than half a pixel of depth also keeps the division by depth below away
      // from zero. When no front edge lies under this end, its reach stays 0.
      if (bottom > e.y + 0.5f && rim_y_at(o, e.x, rim)) {
        // The visible share of the wall at this end. With the edge at y 100, depth 40 and the
        // front rim at 120, the bottom at 140 is hidden and the reach is 0.5; with the rim at 150
        // the full wall shows and the reach is 1.
        reach[k] = bottom <= rim ? 1.0f : std::clamp((rim - e.y) / depth, 0.0f, 1.0f);
      }
    }
    // Both ends hidden: the wall would have no area.
    if (reach[0] <= 0.0f && reach[1] <= 0.0f) continue;
    const std::array<float, 4> rows{0.0f, 0.33f, 0.66f, 1.0f};
    // perimeter[j + 1] exists for the last edge too, so u runs on there even though the end point
    // wraps back to point 0.
    const std::array<float, 2> u{o.perimeter[j] * scale.x, o.perimeter[j + 1] * scale.x};
    for (std::size_t b = 0; b < 3; ++b) {
      // Corners P row b, Q row b, Q row b+1, P row b+1.
      const std::array<std::size_t, 4> end_of{0, 1, 1, 0};
      // Pairs with end_of to walk around the band: along its upper row, then back along its lower
      // one.
      const std::array<std::size_t, 4> row_of{b, b, b + 1, b + 1};
      std::array<sf::Vector2f, 4> corner{};
      std::array<float, 4> f{};
      std::array<sf::Vector2f, 4> uv{};
      for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t e = end_of[c];
        // The rows are squeezed by the reach, not cut off, so both ends keep three bands. f
        // remains a fraction of the full depth: a wall cut at 0.5 ends in the shade for 0.5, not
        // the darkest one.
        f[c] = rows[row_of[c]] * reach[e];
        corner[c] = {ends[e].x, ends[e].y + f[c] * depth};
        uv[c] = {u[e], depth * f[c] * scale.y};
      }
      if (wall != nullptr) {
        // White leaves the texture's own colours unchanged, so just the fade applies; the shading
        // goes over it from the next list.
        const sf::Color white = colour_of(255.0f, 255.0f, 255.0f, alpha);
        append_wall_triangles(out.b, corner, {white, white, white, white}, &uv);
      }
      std::array<sf::Color, 4> shade{};
      for (std::size_t c = 0; c < 4; ++c) {
        const ShadeKey s = wall_shade_at(f[c]);
        if (wall != nullptr) {
          // Over a texture the shade is a translucent layer, thin at the rim and nearly opaque at
          // the bottom.
          shade[c] = colour_of(s.r, s.g, s.b, s.alpha * alpha);
        } else {
          // Bare earth shows through where the shading is thin.
          const float k = s.alpha;
          // Without a texture the mix with the earth colour is done here and the wall stays as
          // opaque as the fissure. At the rim k is 0.05, so red is 0.95 * 70 = 66.5.
          shade[c] = colour_of(k * s.r + (1.0f - k) * 70.0f, k * s.g + (1.0f - k) * 56.0f,
                               k * s.b + (1.0f - k) * 44.0f, alpha);
        }
      }
      append_wall_triangles(out.c, corner, shade, nullptr);
      if (glow > 0.0f) {
        std::array<sf::Color, 4> lit{};
        for (std::size_t c = 0; c < 4; ++c) {
          // Firelight strengthens with depth in two ramps that meet at 0.55. The upper one climbs
          // from nothing to a quarter of the glow in a fixed orange.
          if (f[c] < 0.55f) {
            lit[c] = colour_of(255.0f, 90.0f, 20.0f, glow * 0.25f * alpha * (f[c] / 0.55f));
          } else {
            // The lower ramp goes on from 0.25 to 0.75 and turns yellower: at f = 1, g is 0.45,
            // giving green 150 and blue 50.
            const float g = f[c] - 0.55f;
            lit[c] = colour_of(255.0f, 90.0f + g * 60.0f / 0.45f, 20.0f + g * 30.0f / 0.45f,
                               (0.25f + g * 0.5f / 0.45f) * glow * alpha);
          }
        }
        append_wall_triangles(out.d, corner, lit, nullptr);
      }
    }
  }
}

void append_particles(const FissureRecord& fissure, const FissureOutline& o, float alpha,
                      const FireAtlas& atlas, FissureFlatArrays& out) {
  // Places each fire particle in the view and appends its quad to the fire list. The caller must
  // have checked atlas.texture, which is read here without a test.
  const WorldFxState& view = world_fx_state();
  const sf::Vector2f size(static_cast<float>(atlas.texture->getSize().x),
                          static_cast<float>(atlas.texture->getSize().y));
  const sf::FloatRect glow_rect = pixels_of(atlas.frame5, size);
  // The 2 x 2 texels at the middle of frame 3, whose central fifth the atlas holds.
  const sf::FloatRect spark_px = pixels_of(atlas.spark, size);
  const sf::FloatRect spark_rect(spark_px.left + spark_px.width / 2.0f - 1.0f,
                                 spark_px.top + spark_px.height / 2.0f - 1.0f, 2.0f, 2.0f);
  // Ground distances are squashed about the fissure's own y, as the outline's points are, so the
  // flames stay over the opening.
  const float fy = fissure.y;
  for (const FireParticle& p : fissure.particles) {
    // A spent life counts as the end of it (no division by zero).
    const float t = p.life > 0.0f ? std::min(p.age / p.life, 1.0f) : 1.0f;
    const float sx = p.x - view.view_origin_x;
    // Height z lifts a particle by its full amount, while depth below ground counts half, like the
    // outline's depth. With fy 100, the view origin at 0 and p.y 120, a z of 10 gives 100 and a z
    // of -10 gives 115.
    const float sy = (p.y - fy) * 0.5f + fy - view.view_origin_y - p.z * (p.z < 0.0f ? 0.5f : 1.0f);
    float vis = 1.0f;
    // Below ground the front rim hides the particle. It fades over the last 6 pixels above the
    // rim, so 3 pixels above gives 0.5, and it is dropped where no front edge lies at its x.
    if (p.z < 0.0f) {
      float rim = 0.0f;
      if (!rim_y_at(o, sx, rim)) continue;
      vis = std::clamp((rim - sy) / 6.0f, 0.0f, 1.0f);
      if (vis <= 0.0f) continue;
    }
    switch (p.kind) {
      case FireParticle::kGlow: {
        // Grows from 0.8 to 1.2 of its base size over its life, while the sine below brings it in
        // and out smoothly with its peak at mid-life.
        const float s = p.size * kUnit * (0.4f * t + 0.8f);
        append_rotated_quad(out.e, {sx, sy}, s, s, 0.0f, glow_rect,
                            colour_of(255.0f, 255.0f, 255.0f, std::sin(kPi * t) * 0.42f * vis * alpha));
        break;
      }
      case FireParticle::kSpark: {
        // Dims steadily with age, times a twinkle between 0.2 and 1 that follows the particle's
        // phase.
        const float a = (1.0f - t) * 0.9f * (0.4f * std::sin(2.0f * p.phase) + 0.6f) * vis * alpha;
        // Centred on a whole pixel, so that a tiny quad does not smear over neighbours as it
        // drifts.
        append_rotated_quad(out.e, {std::round(sx) + 0.5f, std::round(sy) + 0.5f}, 0.5f, 0.5f, 0.0f,
                            spark_rect, colour_of(255.0f, 217.0f, 140.0f, a));
        break;
      }
      case FireParticle::kFlame: {
        // 128 steps over a life play the 64 cells through twice.
        const int step = static_cast<int>(128.0f * t);
        // The second modulo brings a negative cell back into range: -3 % 64 is -3, and adding 64
        // gives 61. Without it the cast to size_t would index far outside the array.
        const int cell = ((p.cell + step) % 64 + 64) % 64;
        const sf::FloatRect rect = pixels_of(atlas.flame_cells[static_cast<std::size_t>(cell)], size);
        // Half the flame's size from its growth curve; the quad below takes it narrow and tall.
        // Green and blue sink with age, so the flame turns from orange to deep red.
        const float d = flame_size_at(t) * p.size * kUnit * 0.5f * 1.45f;
        append_rotated_quad(out.e, {sx, sy}, 0.62f * d, 1.75f * d, p.angle, rect,
                            colour_of(255.0f, (0.72f - 0.4f * t) * 255.0f, (0.42f - 0.36f * t) * 255.0f,
                                      flame_alpha_at(t) * 0.8f * vis * alpha));
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

void build_fissure_outline(const FissureRecord& fissure, float open, FissureOutline& out) {
  // Starting afresh matters because points are appended below: a reused outline would keep its old
  // ones.
  out = FissureOutline{};
  const WorldFxState& view = world_fx_state();
  const auto add = [&](const FissurePoint& p) {
    // Scales the shape about the fissure's position by how far it is open, and halves y for the
    // slanted view.
    out.world.emplace_back(open * p.x + fissure.x, open * p.y * 0.5f + fissure.y);
  };
  for (const FissurePoint& p : fissure.upper) add(p);
  // Going back along the lower edge turns the two edges into one ring that does not cross itself
  // midway.
  for (auto it = fissure.lower.rbegin(); it != fissure.lower.rend(); ++it) add(*it);
  const std::size_t n = out.world.size();
  out.screen.reserve(n);
  for (const sf::Vector2f& w : out.world) {
    out.screen.emplace_back(w.x - view.view_origin_x, w.y - view.view_origin_y);
  }
  // With as many upper as lower points, reversed[k] is the lower point opposite upper point k,
  // which the fill relies on.
  out.reversed.assign(out.screen.rbegin(), out.screen.rend());

  float sum = 0.0f;
  for (std::size_t j = 0; j < n; ++j) {
    const sf::Vector2f& p = out.screen[j];
    const sf::Vector2f& q = out.screen[(j + 1) % n];
    // The shoelace sum, twice the signed area. Its sign gives the ring's direction, so the edge
    // classes come out the same whichever way the points run.
    sum += p.x * q.y - q.x * p.y;
  }
  const float c = sum >= 0.0f ? 1.0f : -1.0f;

  out.edge_class.resize(n);
  out.perimeter.assign(n + 1, 0.0f);
  for (std::size_t j = 0; j < n; ++j) {
    const sf::Vector2f& p = out.screen[j];
    const sf::Vector2f& q = out.screen[(j + 1) % n];
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    // The horizontal part of the edge's unit direction, corrected for the ring's direction. On a
    // square with y downwards, the top edge gives 1 (back) and the bottom one -1 (front). The
    // floor on the length avoids dividing by zero when two points coincide.
    const float d = dx * c / std::max(std::hypot(dx, dy), 0.0001f);
    // Edges within about 3 degrees of vertical count as neither, as they face neither to nor from
    // the viewer.
    out.edge_class[j] = d > 0.05f ? 1 : (d < -0.05f ? -1 : 0);
    // Doubling dy undoes the squash, so the wall texture is not stretched on slanted edges: dx 3
    // and dy 2 add hypot(3, 4) = 5.
    out.perimeter[j + 1] = out.perimeter[j] + std::hypot(dx, dy * 2.0f);
  }
  // Squashed and opened like the points: a depth of 60 at open 0.5 gives 15 pixels.
  out.depth = fissure.depth * 0.5f * open;
}

bool outline_near_rim_y(const FissureOutline& outline, float x, float& y) {
  return rim_y_at(outline, x, y);
}

void append_thick_polyline(sf::VertexArray& array, const std::vector<sf::Vector2f>& points,
                           float width, const sf::Color& colour, float y_offset) {
  // Each segment becomes its own quad, with no joint at the corners. Fewer than two points append
  // nothing.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const sf::Vector2f p(points[i - 1].x, points[i - 1].y + y_offset);
    const sf::Vector2f q(points[i].x, points[i].y + y_offset);
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float length = std::hypot(dx, dy);
    // The normal divides by the length, so coinciding points must be skipped.
    if (length < 0.001f) continue;
    const sf::Vector2f nrm(-dy / length * width * 0.5f, dx / length * width * 0.5f);
    for (const sf::Vector2f& v : {p + nrm, q + nrm, q - nrm, p + nrm, q - nrm, p - nrm}) {
      array.append(sf::Vertex(v, colour));
    }
  }
}

void append_ellipse(sf::VertexArray& array, const sf::Vector2f& centre, float rx, float ry,
                    float angle, const sf::Color& colour) {
  const float ca = std::cos(angle);
  const float sa = std::sin(angle);
  // Point k of ten around the ellipse, stretched by the radii first and then turned by the angle.
  const auto rim = [&](int k) {
    const float phi = 2.0f * kPi * static_cast<float>(k) / 10.0f;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    return sf::Vector2f(centre.x + c * rx * ca - s * ry * sa, centre.y + c * rx * sa + s * ry * ca);
  };
  // Ten slices around the centre, 30 vertices; rim(10) comes back to rim(0) and closes the shape.
  for (int i = 0; i < 10; ++i) {
    array.append(sf::Vertex(centre, colour));
    array.append(sf::Vertex(rim(i), colour));
    array.append(sf::Vertex(rim(i + 1), colour));
  }
}

void append_quad(sf::VertexArray& array, const sf::Vector2f& a, const sf::Vector2f& b,
                 const sf::Vector2f& c, const sf::Vector2f& d, const sf::Color& ca,
                 const sf::Color& cb, const sf::Color& cc, const sf::Color& cd) {
  // The corners must go around the quad, since both triangles share the diagonal from a to c.
  append_triangle(array, a, b, c, ca, cb, cc);
  append_triangle(array, a, c, d, ca, cc, cd);
}

void build_fissure_flat(const FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                        const sf::Texture* wall_texture, const FireAtlas* atlas,
                        FissureFlatArrays& out) {
  // Empties the lists, so arrays kept by a caller do not pile up geometry.
  out = FissureFlatArrays{};
  const float alpha = state.alpha;
  const float open = state.open;
  const WorldFxState& view = world_fx_state();
  const float fx = fissure.x;
  const float fy = fissure.y;

  FissureOutline outline;
  build_fissure_outline(fissure, open, outline);
  // In double: a float loses whole milliseconds after a few hours of clock.
  const double t_ms = static_cast<double>(now);
  // Two sines of different pace, together within 0.15 either way; fx shifts the phase so that
  // fissures at different x do not flicker in step. The glow thus stays between 0.70 and 1.00 of
  // the burn.
  const float flicker = static_cast<float>(std::sin(t_ms / 55.0 + fx) * 0.15 * std::sin(t_ms / 23.0));
  const float glow = (flicker + 0.85f) * state.burn;
  // Cracks stay hidden up to age 120 and are full length from 500: age 310 gives 0.5.
  const float growth = std::clamp((static_cast<float>(state.age) - 120.0f) / 380.0f, 0.0f, 1.0f);

  // Cracks reach out from the centre as the fissure opens.
  std::vector<std::pair<std::vector<sf::Vector2f>, float>> grown;
  for (const FissureCrack& crack : fissure.cracks) {
    const std::size_t n = crack.points.size();
    std::vector<sf::Vector2f> line;
    for (std::size_t i = 0; i < n; ++i) {
      const float at = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      // Points are taken in order from the start, so the first one past the growth ends the line.
      // At growth 0.5 a crack of nine points shows its first five.
      if (at > growth) break;
      line.emplace_back(open * crack.points[i].x + fx - view.view_origin_x,
                        open * crack.points[i].y * 0.5f + fy - view.view_origin_y);
    }
    // A ribbon needs two points; a crack that has barely begun is left out of the glow pass as
    // well.
    if (line.size() < 2) continue;
    append_tapered_ribbon(out.a, line.data(), line.size(), crack.width,
                          colour_of(10.0f, 6.0f, 4.0f, 0.92f * alpha));
    // Kept for the glow further down, which must follow the same grown length. The move comes
    // after the ribbon has read the line.
    grown.emplace_back(std::move(line), crack.width);
  }

  const std::vector<sf::Vector2f>& s = outline.screen;
  const std::vector<sf::Vector2f>& r = outline.reversed;
  const sf::Color fill = colour_of(40.0f, 28.0f, 62.0f, alpha);
  for (std::size_t k = 1; k < s.size(); ++k) {
    // Each strip joins a stretch of the ring to the points facing it on the other edge.
    append_quad(out.a, s[k - 1], s[k], r[k], r[k - 1], fill, fill, fill, fill);
  }

  // Must precede the rims and stones: they share list C with the wall shading and would otherwise
  // be shaded over.
  append_walls(outline, alpha, glow, wall_texture, out);

  const std::size_t n = s.size();
  for (std::size_t j = 0; j < n; ++j) {
    const std::vector<sf::Vector2f> edge{s[j], s[(j + 1) % n]};
    // The front rim gets a thin light line just below the edge, the back rim a wider dark one just
    // above it; steep edges get none.
    if (outline.edge_class[j] == -1) {
      append_thick_polyline(out.c, edge, 1.4f, colour_of(150.0f, 128.0f, 96.0f, 0.45f * alpha), 0.7f);
    } else if (outline.edge_class[j] == 1) {
      append_thick_polyline(out.c, edge, 2.0f, colour_of(0.0f, 0.0f, 0.0f, 0.5f * alpha), -1.0f);
    }
  }

  for (const FissureStone& stone : fissure.stones) {
    const float sx = open * stone.x + fx - view.view_origin_x;
    const float sy = open * stone.y * 0.5f + fy - view.view_origin_y;
    // The stone's shadow, a little lower and to the right, goes in first so that the stone covers
    // most of it.
    append_ellipse(out.c, {sx + 0.6f, sy + 0.55f * stone.size}, stone.size, 0.45f * stone.size, 0.0f,
                   colour_of(0.0f, 0.0f, 0.0f, 0.35f * alpha));
    append_ellipse(out.c, {sx, sy}, stone.size, 0.62f * stone.size, stone.angle,
                   colour_of(92.0f * stone.tint, 80.0f * stone.tint, 64.0f * stone.tint, alpha));
  }

  if (glow > 0.0f) {
    // A burnt-out fissure skips this. Otherwise a hot core, 45 percent as wide as the crack, is
    // added over the dark ribbon.
    const sf::Color hot = colour_of(255.0f, 110.0f, 30.0f, 0.3f * glow * alpha);
    for (const auto& [line, width] : grown) {
      append_tapered_ribbon(out.d, line.data(), line.size(), width * 0.45f, hot);
    }
  }

  // Both tests are needed: the caller may pass no atlas, or one whose texture is null.
  if (atlas != nullptr && atlas->texture != nullptr) append_particles(fissure, outline, alpha, *atlas, out);
}

}  // namespace qm::shared::effects
