// The triangles of one melee hit: the slash ribbons and streaks, the impact
// rings and the falling sparks, all in a mark's own frame. Each group takes
// its room once and writes its vertices in place: a library call per vertex
// cost more than the geometry itself.
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "client/effects/world_fx/melee_hit_fx.h"

namespace melee_hit_fx {
namespace {

constexpr int kArcSteps = 30;
// Half of the slash's sweep in radians, about 70 degrees to each side.
constexpr float kHalfSweep = 1.2217305f;
constexpr float kPi = 3.14159265358979f;
constexpr float kSparkLifeMs = 420.0f;
constexpr int kStreakSteps = 16;
constexpr int kRingSectors = 16;

const sf::Color kRed(255, 0, 0);
const sf::Color kGrey(117, 117, 117);
const sf::Color kWhite(255, 255, 255);

// Indexed by step along a ribbon, 0 at the tail and `kArcSteps` at the head; `append_slash` fills
// the arc's angles in the same order, and the two must agree.
struct Tables {
  std::array<float, kArcSteps + 1> thickness{};
  std::array<float, kArcSteps + 1> alpha{};
};

// Built once: the head end of the ribbon is thick and opaque, the tail thin
// and clear.
const Tables& tables() {
  static const Tables t = [] {
    Tables out;
    for (int i = 0; i <= kArcSteps; ++i) {
      const float b = static_cast<float>(i) / kArcSteps;
      out.thickness[static_cast<std::size_t>(i)] =
          std::pow(std::sin(std::min(0.5f + 0.5f * b, 1.0f) * kPi), 0.3f) * std::pow(b, 0.9f);
      out.alpha[static_cast<std::size_t>(i)] = std::pow(b, 1.4f);
    }
    return out;
  }();
  return t;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// lround of a share of 255, inline: the library's is a call per vertex.
// x - trunc(x) is exact here, so the half-way test matches it exactly.
std::uint8_t alpha_of(float a) {
  // Clamping first keeps the result within 0 to 255. A share of 0.5 gives 127.5, which rounds up
  // to 128.
  const float x = clamp01(a) * 255.0f;
  const auto whole = static_cast<int>(x);
  return static_cast<std::uint8_t>(x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

sf::Color with_alpha(sf::Color c, float a) {
  c.a = alpha_of(a);
  return c;
}

// Room for `triangles` at the list's end, taken once before they are
// written in place; what a group skips is given back at its end.
class TriangleWriter {
 public:
  // `next_` points straight into the list's storage, so nothing else may grow or shrink the list
  // while the writer lives. `triangle` does not check for room: the count given here must cover
  // the most that can be written.
  TriangleWriter(MarkTriangles& array, std::size_t triangles) : array_(array), start_(array.size()) {
    array_.reserve(start_ + 3 * triangles);
    next_ = qm::shared::render::append_unwritten(array_, 3 * triangles);
    first_ = next_;
  }
  // Cuts the list back to what was written. If only one of three sparks is alive, 18 vertices were
  // claimed and 6 are kept, so no unwritten vertex reaches the draw.
  ~TriangleWriter() { array_.resize(start_ + static_cast<std::size_t>(next_ - first_)); }
  // A copy would cut the list a second time from its own position, so copying is ruled out.
  TriangleWriter(const TriangleWriter&) = delete;
  TriangleWriter& operator=(const TriangleWriter&) = delete;

  void triangle(const sf::Vector2f& p1, const sf::Vector2f& p2, const sf::Vector2f& p3, const sf::Color& c1,
                const sf::Color& c2, const sf::Color& c3) {
    put(next_[0], p1, c1);
    put(next_[1], p2, c2);
    put(next_[2], p3, c3);
    next_ += 3;
  }

 private:
  // Sets every field, texture coordinates included, because the claimed room holds no defined
  // values.
  static void put(sf::Vertex& v, const sf::Vector2f& p, const sf::Color& c) {
    v.position = p;
    v.color = c;
    v.texCoords.x = 0.0f;
    v.texCoords.y = 0.0f;
  }

  MarkTriangles& array_;
  std::size_t start_;
  sf::Vertex* first_ = nullptr;
  sf::Vertex* next_ = nullptr;
};

// Builds a flat quad by moving both ends half the width to each side of the line. From (0, 0) to
// (10, 0) with width 2 the corners lie at y 1 and -1. Segments shorter than 0.01 are skipped,
// which also keeps the divisions by length away from zero.
inline void segment(TriangleWriter& out, float ax, float ay, float bx, float by, float width, const sf::Color& colour) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length < 0.01f) return;
  const float nx = -dy / length * width * 0.5f;
  const float ny = dx / length * width * 0.5f;
  const sf::Vector2f a_plus(ax + nx, ay + ny);
  const sf::Vector2f a_minus(ax - nx, ay - ny);
  const sf::Vector2f b_plus(bx + nx, by + ny);
  const sf::Vector2f b_minus(bx - nx, by - ny);
  out.triangle(a_plus, b_plus, b_minus, colour, colour, colour);
  out.triangle(a_plus, b_minus, a_minus, colour, colour, colour);
}

// The placement shared by the ribbons and streaks of one slash. `offset` moves the arc along its
// own x axis before the tilt is applied.
struct Arc {
  Frame frame;
  float offset = 0.0f;
  float tilt_cos = 1.0f;
  float tilt_sin = 0.0f;
  // The ribbons share their angles: each one's cosine and sine once.
  std::array<float, kArcSteps + 1> cos{};
  std::array<float, kArcSteps + 1> sin{};
};

// The order matters: offset, tilt, turn toward the hit, mirror, halve, then move to the centre.
// Mirroring touches only x and comes after the turn, matching how `add` splits a direction into
// `side` and angle. Without tilt or turn, radius 30 at angle 0 with offset -16.5 lands 6.75 pixels
// right of the centre.
inline sf::Vector2f arc_point(const Arc& arc, float radius, float c, float s) {
  const float x = radius * c + arc.offset;
  const float y = radius * s;
  const float xt = arc.tilt_cos * x - arc.tilt_sin * y;
  const float yt = arc.tilt_cos * y + arc.tilt_sin * x;
  const Frame& f = arc.frame;
  return {(f.dir_cos * xt - f.dir_sin * yt) * f.side * 0.5f + f.cx, (f.dir_sin * xt + f.dir_cos * yt) * 0.5f + f.cy};
}

inline sf::Vector2f arc_point(const Arc& arc, float radius, float angle) {
  return arc_point(arc, radius, std::cos(angle), std::sin(angle));
}

// Joins 31 pairs of outer and inner points into 30 quads, 60 triangles in all. The outer edge
// keeps `radius`; the thickness is taken inward.
void append_arc_ribbon(MarkTriangles& array, const Arc& arc, float radius, float thickness, float alpha,
                       const sf::Color& colour) {
  const Tables& t = tables();
  TriangleWriter out(array, 2 * kArcSteps);
  sf::Vector2f prev_outer;
  sf::Vector2f prev_inner;
  sf::Color prev_colour;
  for (int i = 0; i <= kArcSteps; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const sf::Vector2f outer = arc_point(arc, radius, arc.cos[k], arc.sin[k]);
    const sf::Vector2f inner = arc_point(arc, radius - thickness * t.thickness[k], arc.cos[k], arc.sin[k]);
    const sf::Color c = with_alpha(colour, t.alpha[k] * alpha);
    // The first pair has no predecessor, so it only seeds the `prev_` values.
    if (i > 0) {
      out.triangle(prev_outer, outer, inner, prev_colour, c, c);
      out.triangle(prev_outer, inner, prev_inner, prev_colour, c, prev_colour);
    }
    prev_outer = outer;
    prev_inner = inner;
    prev_colour = c;
  }
}

// The ring's spokes sit at fixed angles: worked out once.
const std::array<sf::Vector2f, kRingSectors + 1>& ring_spokes() {
  static const std::array<sf::Vector2f, kRingSectors + 1> spokes = [] {
    std::array<sf::Vector2f, kRingSectors + 1> out{};
    // The last spoke repeats the first angle, so a sector can read spoke k + 1 without wrapping
    // round.
    for (int k = 0; k <= kRingSectors; ++k) {
      const float a = 2.0f * kPi * static_cast<float>(k) / kRingSectors;
      out[static_cast<std::size_t>(k)] = {std::cos(a), std::sin(a)};
    }
    return out;
  }();
  return spokes;
}

}  // namespace

// Mixes the bits of `n` and keeps 24 of them, which a float holds exactly, so the result is at
// least 0 and below 1. The same input gives the same number, so a mark's sparks keep their paths
// from frame to frame without being stored.
float spark_hash(std::uint32_t n) {
  n ^= n >> 16;
  n *= 0x7FEB352Du;
  n ^= n >> 15;
  n *= 0x846CA68Bu;
  n ^= n >> 16;
  return static_cast<float>(n & 0xFFFFFFu) / 16777216.0f;
}

void append_segment(MarkTriangles& array, float ax, float ay, float bx, float by, float width,
                    const sf::Color& colour) {
  TriangleWriter out(array, 2);
  segment(out, ax, ay, bx, by, width, colour);
}

// For the first 90 ms the head sweeps from -70 to 70 degrees, fast and then slowing, while the
// tail waits; at 45 ms the head is at 52.5. Over the next 210 ms the tail follows to 56 degrees,
// nine tenths of the sweep, and everything fades to 0 at 300 ms.
void append_slash(MarkTriangles& array, const Frame& frame, float t, bool heavy) {
  if (t < 0.0f || t > static_cast<float>(kSlashMs)) return;
  const float p = t < 90.0f ? 0.0f : (t - 90.0f) / 210.0f;
  const float head_in = 1.0f - std::min(t / 90.0f, 1.0f);
  const float head = lerp(-kHalfSweep, kHalfSweep, 1.0f - head_in * head_in * head_in);
  const float tail = lerp(-kHalfSweep, kHalfSweep, 0.9f * std::pow(p, 0.8f));
  const float fade = std::pow(1.0f - p, 1.2f);
  const float tilt = (heavy ? -6.0f : 70.0f) * kPi / 180.0f;

  Arc arc;
  arc.frame = frame;
  // The arc's centre drifts back slightly during the fade, from -16.5 to -17.49.
  arc.offset = -30.0f * 0.55f * (1.0f + 0.06f * p);
  arc.tilt_cos = std::cos(tilt);
  arc.tilt_sin = std::sin(tilt);
  // Angles run from tail to head, and their sines and cosines are worked out once for all four
  // ribbons.
  for (int i = 0; i <= kArcSteps; ++i) {
    const float angle = lerp(tail, head, static_cast<float>(i) / kArcSteps);
    arc.cos[static_cast<std::size_t>(i)] = std::cos(angle);
    arc.sin[static_cast<std::size_t>(i)] = std::sin(angle);
  }
  append_arc_ribbon(array, arc, 32.0f, 8.0f, 0.3f * fade, kRed);
  append_arc_ribbon(array, arc, 31.0f, 6.0f, 0.9f * fade, kRed);
  append_arc_ribbon(array, arc, 30.0f, 1.8f, fade, kGrey);
  append_arc_ribbon(array, arc, 29.0f, 0.72f, fade, kWhite);

  struct Streak {
    float radius;
    float length;
    float alpha;
  };
  static constexpr Streak kStreaks[] = {{0.78f, 0.55f, 0.5f}, {0.62f, 0.4f, 0.35f}, {1.12f, 0.35f, 0.3f}};
  // Created only after the ribbons, whose own writers have finished by then; two live writers on
  // one list would cut off each other's vertices. The room is for 96 triangles, an upper bound: at
  // t = 0 tail and head coincide, each segment has no length and all of it is given back.
  TriangleWriter out(array, 2 * kStreakSteps * std::size(kStreaks));
  for (const Streak& s : kStreaks) {
    // A streak's length is its share of the current sweep, counted back from the head: 0.55 starts
    // it 45 percent of the way from tail to head.
    const float start = lerp(tail, head, 1.0f - s.length);
    const sf::Color colour(172, 70, 70, alpha_of(s.alpha * fade));
    const float radius = 30.0f * s.radius;
    // The points first, then the segments between them: the library's sine
    // calls no longer sit between one segment's square root and the next.
    std::array<sf::Vector2f, kStreakSteps + 1> points;
    points[0] = arc_point(arc, radius, start);
    for (int k = 1; k <= kStreakSteps; ++k) {
      points[static_cast<std::size_t>(k)] =
          arc_point(arc, radius, lerp(start, head, static_cast<float>(k) / kStreakSteps));
    }
    for (std::size_t k = 1; k <= kStreakSteps; ++k) {
      segment(out, points[k - 1].x, points[k - 1].y, points[k].x, points[k].y, 0.7f, colour);
    }
  }
}

// The ring grows for 100 ms and then holds its size while the fade runs on to 160 ms. Its outer
// radius goes from 0.9 to 2 pixels, with 1.8625 reached at 50 ms.
void append_impact_ring(MarkTriangles& array, float cx, float cy, float t) {
  if (t < 0.0f || t > static_cast<float>(kImpactMs)) return;
  const float c = 1.0f - clamp01(1.6f * t / 160.0f);
  const float d = 2.0f * (0.45f + 0.55f * (1.0f - c * c * c));
  const float e = std::pow(1.0f - t / 160.0f, 1.6f);
  // Four radii bound three bands, and colours blend across each one. The outermost has alpha 0, so
  // the ring ends in a soft edge; the innermost radius is 0, so the first band closes to a point
  // at the centre.
  const std::array<float, 4> radii{0.0f, 0.25f * d, 0.55f * d, d};
  const std::array<sf::Color, 4> colours{with_alpha(kGrey, e), with_alpha(kGrey, 0.7f * e), with_alpha(kRed, 0.45f * e),
                                         with_alpha(kRed, 0.0f)};
  const std::array<sf::Vector2f, kRingSectors + 1>& spokes = ring_spokes();
  const auto at = [&](float radius, int sector) {
    const sf::Vector2f& u = spokes[static_cast<std::size_t>(sector)];
    return sf::Vector2f(cx + radius * u.x, cy + radius * u.y);
  };
  TriangleWriter out(array, 2 * 3 * kRingSectors);
  for (int k = 0; k < kRingSectors; ++k) {
    for (std::size_t band = 0; band < 3; ++band) {
      const float r_in = radii[band];
      const float r_out = radii[band + 1];
      const sf::Color& c_in = colours[band];
      const sf::Color& c_out = colours[band + 1];
      out.triangle(at(r_in, k), at(r_out, k), at(r_out, k + 1), c_in, c_out, c_out);
      out.triangle(at(r_in, k), at(r_out, k + 1), at(r_in, k + 1), c_in, c_out, c_in);
    }
  }
}

// Works out each spark's whole path from the seed and the time, so nothing is carried between
// frames. Lives run from 252 ms to just under 420, angles from -100 to 60 degrees before the turn,
// and speeds from 189 to just under 525.
void append_sparks(MarkTriangles& array, const Frame& frame, float t, std::uint32_t seed) {
  TriangleWriter out(array, 2 * 3);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const float life = (0.4f * spark_hash(seed + 5 * i) + 0.6f) * kSparkLifeMs;
    if (t < 0.0f || t > life) continue;
    const float theta = (160.0f * (spark_hash(seed + 7 * i) - 0.5f) - 20.0f) * kPi / 180.0f;
    const float speed = (0.8f * spark_hash(seed + 3 * i) + 0.45f) * kSparkLifeMs;
    // The colour finishes its change from grey to red at 1/1.4 of the life, about 71 percent,
    // while the alpha falls evenly to the end.
    const float r = std::min(1.4f * t / life, 1.0f);
    const sf::Color colour(static_cast<std::uint8_t>(lerp(117.0f, 255.0f, r)),
                           static_cast<std::uint8_t>(lerp(117.0f, 0.0f, r)),
                           static_cast<std::uint8_t>(lerp(117.0f, 0.0f, r)), alpha_of(1.0f - t / life));
    const float tau = t / 1000.0f;
    const float lx = speed * std::cos(theta);
    const float ly = 0.8f * speed * std::sin(theta);
    const float vy = frame.dir_sin * lx + frame.dir_cos * ly;
    const float vx = (frame.dir_cos * lx - frame.dir_sin * ly) * frame.side;
    // The downward pull is added after the turn and mirror, so sparks fall down the screen
    // whichever way the blow went. After 400 ms it alone has moved a spark 0.5 * 43.2 = 21.6
    // pixels.
    const float g = 270.0f * tau * tau + vy * tau;
    const float hx = 0.5f * vx * tau + frame.cx;
    const float hy = 0.5f * g + frame.cy;
    // The tail lies 0.028 seconds back along the current velocity; 540 * tau + vy is the
    // derivative of `g`. The streak therefore tilts downward as the spark falls.
    const float tx = 0.5f * (vx * tau - 0.028f * vx) + frame.cx;
    const float ty = 0.5f * (g - 0.028f * (540.0f * tau + vy)) + frame.cy;
    segment(out, hx, hy, tx, ty, 1.0f, colour);
  }
}

// Each part checks its own time window, so `t` is passed on unfiltered: the ring ends after 160
// ms, the slash after 300, and the sparks before the mark is dropped at 421.
void append_mark_geometry(MarkTriangles& array, const Frame& frame, float t, bool heavy, std::uint32_t seed) {
  append_slash(array, frame, t, heavy);
  append_impact_ring(array, frame.cx, frame.cy, t);
  append_sparks(array, frame, t, seed);
}

}  // namespace melee_hit_fx
