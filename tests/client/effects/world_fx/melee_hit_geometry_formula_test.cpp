// The melee hit marks' triangles against the formula they were first
// written with: the tabled spokes, the inline rounding and the in-place
// writing must give every vertex (position, colour, texture coordinate and
// order) bit for bit as before.
#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "client/effects/world_fx/melee_hit_fx.h"
#include "tests/client/effects/world_fx/vertex_bits.h"

namespace {

using melee_hit_fx::Frame;
using melee_hit_fx::kImpactMs;
using melee_hit_fx::kSlashMs;

// The first formula, kept as it was: a blank vertex copied in per vertex,
// the spokes and the rounding worked out afresh.
namespace first {

using MarkTriangles = std::vector<sf::Vertex>;

// 30 steps mean 31 samples along the ribbon, the last at 30 / 30, so the tables and loops run to i
// <= kArcSteps and each ribbon takes 60 triangles, 180 vertices.
constexpr int kArcSteps = 30;
// 70 degrees in radians: the full slash spans 140 degrees, from -kHalfSweep to +kHalfSweep.
constexpr float kHalfSweep = 1.2217305f;
constexpr float kPi = 3.14159265358979f;
constexpr float kSparkLifeMs = 420.0f;
constexpr int kStreakSteps = 16;
constexpr int kRingSectors = 16;

const sf::Color kRed(255, 0, 0);
const sf::Color kGrey(117, 117, 117);
const sf::Color kWhite(255, 255, 255);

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
      // The share of the ribbon's alpha at this step: 0 at the tail, 0.5^1.4 = 0.38 half way, 1 at
      // the head.
      out.alpha[static_cast<std::size_t>(i)] = std::pow(b, 1.4f);
    }
    return out;
  }();
  return t;
}

// The result is not held between a and b, and the order of the operations is part of the formula:
// an equal form such as a * (1 - t) + b * t can round differently and break the bit comparison.
float lerp(float a, float b, float t) { return a + (b - a) * t; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Clamping first keeps the rounded value within 0 to 255, so the cast can't wrap. Halves round
// away from zero: 0.5 gives 127.5, stored as 128.
std::uint8_t alpha_of(float a) { return static_cast<std::uint8_t>(std::lround(clamp01(a) * 255.0f)); }

sf::Color with_alpha(sf::Color c, float a) {
  c.a = alpha_of(a);
  return c;
}

// Supplies the texture coordinate of (0, 0), which put() leaves alone while it overwrites position
// and colour.
const sf::Vertex& blank_vertex() {
  static const sf::Vertex blank;
  return blank;
}

// Room for `triangles` at the list's end, taken once before they are written.
class TriangleWriter {
 public:
  // `triangles` is an upper bound: segment() may write nothing, and the list's size counts just
  // what was written.
  TriangleWriter(MarkTriangles& array, std::size_t triangles) : array_(array) {
    array_.reserve(array_.size() + 3 * triangles);
  }

  void triangle(const sf::Vector2f& p1, const sf::Vector2f& p2, const sf::Vector2f& p3, const sf::Color& c1,
                const sf::Color& c2, const sf::Color& c3) {
    put(p1, c1);
    put(p2, c2);
    put(p3, c3);
  }

 private:
  void put(const sf::Vector2f& p, const sf::Color& c) {
    // The reference holds only until the list next grows, so both fields are filled in before
    // another vertex is added.
    sf::Vertex& v = array_.emplace_back(blank_vertex());
    v.position = p;
    v.color = c;
  }

  MarkTriangles& array_;
};

// Turns a line into a quad of two triangles, half the width on each side. From (0, 0) to (10, 0)
// with width 2 the corners lie at y = 1 and y = -1 at both ends.
void segment(TriangleWriter& out, float ax, float ay, float bx, float by, float width, const sf::Color& colour) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Nothing is written for a line this short, which also keeps the divisions by length below away
  // from zero.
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

// What the slash's ribbons and streaks share for one moment: the placing of the circle and the
// sampled angles. append_slash must fill cos and sin before it draws a ribbon, as they start at
// zero.
struct Arc {
  Frame frame;
  float offset = 0.0f;
  float tilt_cos = 1.0f;
  float tilt_sin = 0.0f;
  // The ribbons share their angles: each one's cosine and sine once.
  std::array<float, kArcSteps + 1> cos{};
  std::array<float, kArcSteps + 1> sin{};
};

// The steps can't be swapped: shift the circle along x, tilt it, turn it to the hit's direction,
// mirror x by side, halve it, then move it to the centre. With no tilt, direction (1, 0), side 1
// and centre (0, 0), radius 30 at angle 0 with offset -16.5 gives x = 13.5 * 0.5 = 6.75.
sf::Vector2f arc_point(const Arc& arc, float radius, float c, float s) {
  const float x = radius * c + arc.offset;
  const float y = radius * s;
  const float xt = arc.tilt_cos * x - arc.tilt_sin * y;
  const float yt = arc.tilt_cos * y + arc.tilt_sin * x;
  const Frame& f = arc.frame;
  return {(f.dir_cos * xt - f.dir_sin * yt) * f.side * 0.5f + f.cx, (f.dir_sin * xt + f.dir_cos * yt) * 0.5f + f.cy};
}

sf::Vector2f arc_point(const Arc& arc, float radius, float angle) {
  return arc_point(arc, radius, std::cos(angle), std::sin(angle));
}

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
    // The first sample only sets the starting edge. Each later one closes a quad with the edge
    // before it, split along the line from the previous outer point to the new inner one.
    if (i > 0) {
      out.triangle(prev_outer, outer, inner, prev_colour, c, c);
      out.triangle(prev_outer, inner, prev_inner, prev_colour, c, prev_colour);
    }
    prev_outer = outer;
    prev_inner = inner;
    prev_colour = c;
  }
}

// Mixes the bits of n, then keeps the low 24, which a float holds exactly, so the result is at
// least 0 and below 1. An input of 0 stays 0 through every step.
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

void append_slash(MarkTriangles& array, const Frame& frame, float t, bool heavy) {
  // Both ends are drawn. Past the end, 1 - p would turn negative and its fractional power below
  // would be NaN.
  if (t < 0.0f || t > static_cast<float>(kSlashMs)) return;
  // Stays 0 while the head sweeps in during the first 90 ms, then runs to 1 over the next 210: t =
  // 195 gives 0.5.
  const float p = t < 90.0f ? 0.0f : (t - 90.0f) / 210.0f;
  const float head_in = 1.0f - std::min(t / 90.0f, 1.0f);
  // Fast at first, slowing to a stop at 90 ms. At t = 45 head_in is 0.5, so the head is 1 - 0.125
  // = 0.875 of the way, at 52.5 degrees.
  const float head = lerp(-kHalfSweep, kHalfSweep, 1.0f - head_in * head_in * head_in);
  // The tail waits at -70 degrees until p leaves 0 and stops at 0.9 of the sweep, 56 degrees, so
  // the last 14 degrees fade out instead of closing up.
  const float tail = lerp(-kHalfSweep, kHalfSweep, 0.9f * std::pow(p, 0.8f));
  const float fade = std::pow(1.0f - p, 1.2f);
  const float tilt = (heavy ? -6.0f : 70.0f) * kPi / 180.0f;

  Arc arc;
  arc.frame = frame;
  // Pulls the circle's centre back behind the hit, from -16.5 at p = 0 to -17.49 at p = 1.
  arc.offset = -30.0f * 0.55f * (1.0f + 0.06f * p);
  arc.tilt_cos = std::cos(tilt);
  arc.tilt_sin = std::sin(tilt);
  for (int i = 0; i <= kArcSteps; ++i) {
    const float angle = lerp(tail, head, static_cast<float>(i) / kArcSteps);
    arc.cos[static_cast<std::size_t>(i)] = std::cos(angle);
    arc.sin[static_cast<std::size_t>(i)] = std::sin(angle);
  }
  // The ribbons go in from wide and faint red to narrow white. Their order in the list is part of
  // what the test compares.
  append_arc_ribbon(array, arc, 32.0f, 8.0f, 0.3f * fade, kRed);
  append_arc_ribbon(array, arc, 31.0f, 6.0f, 0.9f * fade, kRed);
  append_arc_ribbon(array, arc, 30.0f, 1.8f, fade, kGrey);
  append_arc_ribbon(array, arc, 29.0f, 0.72f, fade, kWhite);

  struct Streak {
    float radius;
    float length;
    float alpha;
  };
  // Radius as a share of 30, length as a share of the arc measured back from the head, and alpha
  // before the fade. The first streak has radius 23.4 and starts 0.45 of the way from tail to
  // head.
  static constexpr Streak kStreaks[] = {{0.78f, 0.55f, 0.5f}, {0.62f, 0.4f, 0.35f}, {1.12f, 0.35f, 0.3f}};
  TriangleWriter out(array, 2 * kStreakSteps * std::size(kStreaks));
  for (const Streak& s : kStreaks) {
    const float start = lerp(tail, head, 1.0f - s.length);
    const sf::Color colour(172, 70, 70, alpha_of(s.alpha * fade));
    const float radius = 30.0f * s.radius;
    sf::Vector2f prev = arc_point(arc, radius, start);
    for (int k = 1; k <= kStreakSteps; ++k) {
      const sf::Vector2f next = arc_point(arc, radius, lerp(start, head, static_cast<float>(k) / kStreakSteps));
      segment(out, prev.x, prev.y, next.x, next.y, 0.7f, colour);
      // Moves on even if the segment was too short to be written. At t = 0 head and tail coincide,
      // so the streaks add no vertices while the ribbons still add theirs.
      prev = next;
    }
  }
}

void append_impact_ring(MarkTriangles& array, float cx, float cy, float t) {
  if (t < 0.0f || t > static_cast<float>(kImpactMs)) return;
  // Reaches 0 at t = 100 and is held there by the clamp, so the ring grows from radius 0.9 to 2 in
  // 100 ms and then only fades.
  const float c = 1.0f - clamp01(1.6f * t / 160.0f);
  const float d = 2.0f * (0.45f + 0.55f * (1.0f - c * c * c));
  // Fades from 1 to 0 over 160 ms: t = 80 gives 0.5^1.6 = 0.33.
  const float e = std::pow(1.0f - t / 160.0f, 1.6f);
  // Four radii bound three bands. At d = 2 they are 0, 0.5, 1.1 and 2.
  const std::array<float, 4> radii{0.0f, 0.25f * d, 0.55f * d, d};
  const std::array<sf::Color, 4> colours{with_alpha(kGrey, e), with_alpha(kGrey, 0.7f * e), with_alpha(kRed, 0.45f * e),
                                         with_alpha(kRed, 0.0f)};
  // The closing spoke is worked out at a full turn instead of reusing spoke 0. The float sine
  // there is not exactly 0, so wrapping the index could change the last bits.
  std::array<sf::Vector2f, kRingSectors + 1> spokes{};
  for (int k = 0; k <= kRingSectors; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / kRingSectors;
    spokes[static_cast<std::size_t>(k)] = {std::cos(a), std::sin(a)};
  }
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
      // In the innermost band both r_in points are the centre, so this triangle has no area. It is
      // still written, which keeps the ring at 96 triangles.
      out.triangle(at(r_in, k), at(r_out, k + 1), at(r_in, k + 1), c_in, c_out, c_in);
    }
  }
}

void append_sparks(MarkTriangles& array, const Frame& frame, float t, std::uint32_t seed) {
  TriangleWriter out(array, 2 * 3);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Each spark lives 252 to 420 ms. The seed sums wrap as unsigned arithmetic, so a seed of
    // 0xFFFFFFFF is fine. For i = 0 life, angle and speed share one hash: seed 0 gives 252 ms,
    // -100 degrees and a speed of 189.
    const float life = (0.4f * spark_hash(seed + 5 * i) + 0.6f) * kSparkLifeMs;
    if (t < 0.0f || t > life) continue;
    const float theta = (160.0f * (spark_hash(seed + 7 * i) - 0.5f) - 20.0f) * kPi / 180.0f;
    const float speed = (0.8f * spark_hash(seed + 3 * i) + 0.45f) * kSparkLifeMs;
    // The spark is fully red after 1 / 1.4 of its life, about 71 %.
    const float r = std::min(1.4f * t / life, 1.0f);
    // The colour channels are cut down, not rounded as alpha is: at r = 0.5 green is 58.5, stored
    // as 58.
    const sf::Color colour(static_cast<std::uint8_t>(lerp(117.0f, 255.0f, r)),
                           static_cast<std::uint8_t>(lerp(117.0f, 0.0f, r)),
                           static_cast<std::uint8_t>(lerp(117.0f, 0.0f, r)), alpha_of(1.0f - t / life));
    const float tau = t / 1000.0f;
    const float lx = speed * std::cos(theta);
    const float ly = 0.8f * speed * std::sin(theta);
    const float vy = frame.dir_sin * lx + frame.dir_cos * ly;
    // Only the sideways speed is mirrored, so sparks fall downwards whichever side the hit is on.
    const float vx = (frame.dir_cos * lx - frame.dir_sin * ly) * frame.side;
    // The fall after tau seconds under an acceleration of 540: at tau = 0.1 and vy = -100 it is
    // 2.7 - 10 = -7.3, before the halving.
    const float g = 270.0f * tau * tau + vy * tau;
    const float hx = 0.5f * vx * tau + frame.cx;
    const float hy = 0.5f * g + frame.cy;
    const float tx = 0.5f * (vx * tau - 0.028f * vx) + frame.cx;
    // The tail lies 0.028 s of the present velocity behind the head, 540 * tau + vy being the
    // vertical speed now. In the same example that is (-7.3 + 1.288) / 2 = -3.006 from the centre,
    // against the head's -3.65.
    const float ty = 0.5f * (g - 0.028f * (540.0f * tau + vy)) + frame.cy;
    segment(out, hx, hy, tx, ty, 1.0f, colour);
  }
}

void append_mark_geometry(MarkTriangles& array, const Frame& frame, float t, bool heavy, std::uint32_t seed) {
  // Each part checks its own time limits, so a mark late in its life just has fewer vertices.
  append_slash(array, frame, t, heavy);
  append_impact_ring(array, frame.cx, frame.cy, t);
  append_sparks(array, frame, t, seed);
}

}  // namespace first

using qm::test::same_bits;

TEST(MeleeHitGeometryFormula, EveryPhaseFrameAndSeedGivesTheFormulasVertices) {
  const Frame frames[] = {
      {100.0f, 100.0f, 1.0f, 0.7071f, 0.7071f},
      {460.0f, 160.0f, -1.0f, 0.7071f, -0.7071f},
      {0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
      {-33.3f, 1079.9f, -1.0f, 0.0f, 1.0f},
      {1919.5f, 0.25f, 1.0f, -0.7071f, 0.7071f},
  };
  std::vector<float> times;
  // Starts below zero and ends past the visible time, so the calls that must add nothing are
  // compared too.
  for (int t = -2; t <= melee_hit_fx::kVisibleMs + 2; ++t) times.push_back(static_cast<float>(t));
  // The phase edges, just either side.
  for (float t : {89.99f, 90.01f, 159.99f, 160.01f, 299.99f, 300.01f, 0.001f, 419.999f}) times.push_back(t);
  melee_hit_fx::MarkTriangles kept;
  for (const Frame& frame : frames) {
    for (bool heavy : {false, true}) {
      for (std::uint32_t seed : {0u, 1234u, 0xFFFFFFFFu, 2654435761u}) {
        for (float t : times) {
          // A kept list holds what came before; a new mark follows it.
          kept.assign(2, sf::Vertex(sf::Vector2f(5.0f, 6.0f)));
          // Copied before the call below appends to `kept`, so both lists start with the same two
          // vertices.
          first::MarkTriangles want(kept.begin(), kept.end());
          melee_hit_fx::append_mark_geometry(kept, frame, t, heavy, seed);
          first::append_mark_geometry(want, frame, t, heavy, seed);
          ASSERT_TRUE(same_bits(kept, want))
              << "t " << t << " heavy " << heavy << " seed " << seed << " at " << frame.cx;
          melee_hit_fx::MarkTriangles fresh;
          melee_hit_fx::append_mark_geometry(fresh, frame, t, heavy, seed);
          // The number of vertices added must not depend on what the list already held.
          ASSERT_EQ(fresh.size() + 2, want.size()) << "t " << t;
        }
      }
    }
  }
}

TEST(MeleeHitGeometryFormula, SegmentsAtTheLengthAndAlphaEdgesGiveTheFormulasVertices) {
  struct Case {
    float bx;
    float by;
    float width;
    std::uint8_t alpha;
  };
  // Too short to draw, just long enough, zero wide, and every alpha edge.
  const Case cases[] = {{0.0f, 0.0f, 1.0f, 255},   {0.009f, 0.0f, 1.0f, 255}, {0.0f, 0.0101f, 1.0f, 0},
                        {40.0f, -3.0f, 0.0f, 128}, {-12.5f, 7.75f, 0.7f, 1},  {1e6f, 1e6f, 2.0f, 254}};
  for (const Case& c : cases) {
    const sf::Color colour(172, 70, 70, c.alpha);
    melee_hit_fx::MarkTriangles got;
    first::MarkTriangles want;
    // Starting at the origin makes (bx, by) the whole length: 0.009 falls under the 0.01 limit and
    // gives two empty lists, while the zero-wide case still gives six vertices.
    melee_hit_fx::append_segment(got, 0.0f, 0.0f, c.bx, c.by, c.width, colour);
    first::append_segment(want, 0.0f, 0.0f, c.bx, c.by, c.width, colour);
    EXPECT_TRUE(same_bits(got, want)) << c.bx << " " << c.by;
  }
  // Alphas that sit on a half-way point of the 255 steps, and either side.
  for (int step = 0; step <= 510; ++step) {
    const float t = 300.0f * static_cast<float>(step) / 510.0f;
    melee_hit_fx::MarkTriangles got;
    first::MarkTriangles want;
    melee_hit_fx::append_slash(got, {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, t, false);
    first::append_slash(want, {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, t, false);
    ASSERT_TRUE(same_bits(got, want)) << "t " << t;
    got.clear();
    want.clear();
    // Scales the slash's 0 to 300 ms onto the ring's 0 to 160, so step 255 tests the slash at 150
    // ms and the ring at 80.
    melee_hit_fx::append_impact_ring(got, 1.5f, -2.5f, t * 160.0f / 300.0f);
    first::append_impact_ring(want, 1.5f, -2.5f, t * 160.0f / 300.0f);
    ASSERT_TRUE(same_bits(got, want)) << "t " << t;
  }
}

}  // namespace
