// The teleport bursts' lists against the formula they were first written
// with: the tabled draws and the in-place writing must give every vertex
// (position, colour, texture coordinate and order) bit for bit as before.
#include <gtest/gtest.h>

#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "client/effects/world_fx/teleport_particles.h"
#include "common/easing.h"
#include "tests/client/effects/world_fx/vertex_bits.h"

namespace {

namespace tfx = qm::client::teleport_fx;
using tfx::BurstColour;

// The first formula, kept as it was: one vertex pushed at a time, every
// random draw made afresh.
namespace first {

using List = std::vector<sf::Vertex>;

// Keeps a plain reference version of the teleport bursts and compares the production lists with
// it, bit for bit. A burst starts from a seed fixed by its mode, draws its random numbers in a set
// order and turns them into dots, rings and bolt segments, which end up as six-vertex quads in an
// additive or an alpha list. The tests hand the same inputs to both versions. Draw order, float
// grouping and emission order are therefore part of what is compared: regrouping a sum here can
// change the last bit and fail a test.
void add_dot(List& array, float cx, float cy, float h, const BurstColour& colour, float alpha);
void add_ring(List& array, float cx, float cy, float radius_x, float radius_y, float h, const BurstColour& colour,
              float alpha);

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kGlowTexels = 64.0f;
constexpr float kGlowCentre = 32.0f;
// Anything at or below this is left out. Just above it the quad is still written though its alpha
// byte is 0: 0.0031 x 255 is 0.79, which truncates to 0.
constexpr float kMinAlpha = 0.003f;
constexpr int kRingDots = 40;
constexpr float kBoltTimes[4] = {0.12f, 0.3f, 0.47f, 0.62f};
constexpr int kBoltPoints = 14;

// The state must not be 0, because the shifts and xors would then give 0 for good. Results lie
// above 0 and can reach 1: the largest states round up to 1.0 when the double becomes a float.
struct Xorshift {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 4294967296.0);
  }
};

// Sine and cosine within a few millionths for the angles these bursts use,
// plenty for particle positions: a quarter-turn reduction and short series,
// inlined where the library's would be a call per particle.
inline void sin_cos(float a, float& sine, float& cosine) {
  const float turns = a * (2.0f / kPi);
  // The cast cuts toward zero, so half is added with the sign of the value to round to the nearest
  // quarter turn. For a = 3.0, turns is 1.91 and quarter 2, which leaves r = -0.142, small enough
  // for the short series.
  const int quarter = static_cast<int>(turns + (turns >= 0.0f ? 0.5f : -0.5f));
  const float r = a - static_cast<float>(quarter) * (kPi / 2.0f);
  const float r2 = r * r;
  const float s = r * (1.0f + r2 * (-1.0f / 6.0f + r2 * (1.0f / 120.0f + r2 * (-1.0f / 5040.0f))));
  const float c = 1.0f + r2 * (-0.5f + r2 * (1.0f / 24.0f + r2 * (-1.0f / 720.0f + r2 * (1.0f / 40320.0f))));
  // Odd quarters swap the two; the sign of each follows its own quarter.
  const bool odd = (quarter & 1) != 0;
  const float sn = odd ? c : s;
  const float cs = odd ? s : c;
  // Sine is negated in quarters 2 and 3, cosine in 1 and 2. For a = 3.0 the series sine of -0.141
  // becomes 0.141 and the cosine turns negative. The bit tests also hold for negative quarters in
  // two's complement.
  sine = (quarter & 2) != 0 ? -sn : sn;
  cosine = ((quarter + 1) & 2) != 0 ? -cs : cs;
}

inline float fast_sin(float a) {
  float s;
  float c;
  sin_cos(a, s, c);
  return s;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// floor rounds down, so negative input wraps forward: -0.25 gives 0.75. For huge values, where
// floats are whole numbers, the result is 0.
float fract(float v) { return v - std::floor(v); }

// The clamp comes first because converting a float outside the byte's range is undefined. The
// fraction is cut off, so 128.5 becomes 128.
std::uint8_t channel(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 255.0f)); }

// Fields set one by one: sf::Color's constructor is a library call.
sf::Color vertex_colour(const BurstColour& c, float alpha) {
  sf::Color colour = sf::Color::Transparent;
  colour.r = channel(c.r);
  colour.g = channel(c.g);
  colour.b = channel(c.b);
  colour.a = static_cast<std::uint8_t>(clamp01(alpha) * 255.0f);
  return colour;
}

// Moves each channel 45 percent of the way to white: 155 becomes 200 and 255 stays.
BurstColour hot_of(const BurstColour& c) {
  return {c.r + (255.0f - c.r) * 0.45f, c.g + (255.0f - c.g) * 0.45f, c.b + (255.0f - c.b) * 0.45f};
}

// sf::Vertex's constructors are library calls; copying a blank one and
// setting its fields is inlined.
const sf::Vertex& blank_vertex() {
  static const sf::Vertex blank;
  return blank;
}

void add_quad(List& array, const sf::Vector2f (&corners)[4], const sf::Vector2f (&tex)[4], sf::Color colour) {
  sf::Vertex v = blank_vertex();
  v.color = colour;
  // Two triangles sharing the diagonal from corner 0 to corner 2. Corners must be given in order
  // around the quad, or the triangles would overlap and leave a gap.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    v.position = corners[i];
    v.texCoords = tex[i];
    array.push_back(v);
  }
}

void add_square(List& array, float cx, float cy, float h, const BurstColour& colour, float alpha) {
  if (alpha <= kMinAlpha) return;
  // h is half the side, so the square is 2h wide with its centre at cx, cy.
  const sf::Vector2f corners[4] = {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
  const sf::Vector2f tex[4] = {{0.0f, 0.0f}, {kGlowTexels, 0.0f}, {kGlowTexels, kGlowTexels}, {0.0f, kGlowTexels}};
  add_quad(array, corners, tex, vertex_colour(colour, alpha));
}

void spiral(List& add, Xorshift& rng, float x, float px, float py, const BurstColour& base, const BurstColour& hot) {
  for (int k = 0; k < 80; ++k) {
    // The four draws are made before the trail can be skipped. Trail k then gets the same numbers
    // at any x; drawing after the skip would shift the later trails' numbers as x changes.
    const float angle0 = rng.next() * kTwoPi;
    const float reach = (rng.next() * 120.0f + 70.0f) * 0.5f;
    const float delay = rng.next();
    const float speed = rng.next() * 0.6f + 0.8f;
    // A trail starts at delay x 0.45 and takes 0.55 of the progress, so even the latest is done at
    // x = 1. With delay 0.5 it runs from 0.225 to 0.775.
    const float t = clamp01((x - delay * 0.45f) / 0.55f);
    if (!(t > 0.0f && t < 1.0f)) continue;
    const float n = fast_sin(t * kPi);
    for (int i = 0; i < 6; ++i) {
      // The six dots of a trail are the same path sampled 0.025 apart, the later ones smaller and
      // fainter: h goes from 2.5 down to 1.0. The clamp holds the tail at the path's start until
      // it may move.
      const float v = clamp01(t - static_cast<float>(i) * 0.025f);
      const float a = v * 5.0f * speed + angle0;
      const float u = (1.0f - qm::common::smooth_step(v)) * reach;
      float sa;
      float ca;
      sin_cos(a, sa, ca);
      add_dot(add, px + ca * u, (py - 7.0f) + sa * u * 0.5f - (1.0f - v) * 20.0f,
              (5.0f - static_cast<float>(i) * 0.6f) * 0.5f, i == 0 ? hot : base,
              (1.0f - static_cast<float>(i) / 6.0f) * 0.8f * n);
    }
  }
  const float l = clamp01((x - 0.78f) / 0.22f);
  if (l > 0.0f) {
    add_dot(add, px, py - 7.0f, (l * 140.0f + 40.0f) * 0.5f, hot, fast_sin(l * kPi) * 0.9f);
    const float m = (l * 170.0f + 30.0f) * 0.5f;
    add_ring(add, px, py - 2.0f, m, m * 0.45f, ((1.0f - l) * 6.0f + 1.0f) * 0.6f, hot, (1.0f - l) * 0.8f);
  }
}

void sink(List& add, Xorshift& rng, float x, float px, float py, const BurstColour& hot) {
  for (int i = 0; i < 5; ++i) {
    // Rings start 0.16 apart and need 0.6 each. The fifth starts at 0.64, so at x = 1 it is cut
    // off at l = 0.6, with some alpha left.
    const float l = clamp01((x - static_cast<float>(i) * 0.16f) / 0.6f);
    if (!(l > 0.0f && l < 1.0f)) continue;
    const float m = (l * 120.0f + 18.0f) * 0.5f;
    add_ring(add, px, py - 1.0f, m, m * 0.42f, ((1.0f - l) * 3.0f + 1.0f) * 0.6f, hot, (1.0f - l) * 0.75f);
  }
  for (int k = 0; k < 40; ++k) {
    const float delay = rng.next();
    const float angle = rng.next() * kTwoPi;
    const float reach = (rng.next() * 80.0f + 40.0f) * 0.5f;
    const float lift = (rng.next() * 140.0f + 110.0f) * 0.5f;
    const float size = rng.next();
    // Drops start between 0.02 and 0.27 and last 0.45, so they are gone by 0.72. As in the spiral,
    // the draws come before the skip.
    const float t = clamp01((x - (delay * 0.25f + 0.02f)) / 0.45f);
    if (!(t > 0.0f && t < 1.0f)) continue;
    float sa;
    float ca;
    sin_cos(angle, sa, ca);
    // The last term is a throw: up by lift x t, down by 130 x t squared. With a lift of 91 the
    // drop is back at its starting height at t = 0.7.
    add_dot(add, px + ca * reach * t, (py - 2.0f) + sa * reach * t * 0.42f - (lift * t - 130.0f * t * t),
            (size * 2.0f + 2.5f) * 0.5f, hot, 1.0f - t);
  }
  const float l = clamp01((x - 0.82f) / 0.18f);
  if (l > 0.0f) add_dot(add, px, py - 2.0f, (l * 80.0f + 40.0f) * 0.5f, hot, fast_sin(l * kPi) * 0.55f);
}

void segment_quad(List& add, sf::Vector2f a, sf::Vector2f b, float w, const BurstColour& colour, float alpha) {
  const sf::Vector2f d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A near-zero length would blow up the division below, so such a segment is left out.
  if (length < 0.01f || alpha <= kMinAlpha) return;
  const sf::Vector2f n(-d.y / length * w, d.x / length * w);
  const sf::Vector2f corners[4] = {a + n, b + n, b - n, a - n};
  // The four corners share the glow texture's middle point, so the segment has one even brightness
  // instead of the dot's falloff.
  const sf::Vector2f c(kGlowCentre, kGlowCentre);
  const sf::Vector2f tex[4] = {c, c, c, c};
  add_quad(add, corners, tex, vertex_colour(colour, alpha));
}

void discharge(List& add, Xorshift& rng, float x, float px, float py, const BurstColour& hot, float& flash) {
  const BurstColour white{255.0f, 255.0f, 255.0f};
  for (int k = 0; k < 4; ++k) {
    // Counts time in units of 0.07 from the bolt's moment. The bolt at 0.12 is drawn from 0.106 to
    // 0.19 and is brightest at l = 0.15, near x = 0.13.
    const float l = (x - kBoltTimes[k]) / 0.07f;
    if (l < -0.2f || l > 1.0f) continue;
    const float t = clamp01(1.0f - std::fabs(l - 0.15f) * 1.4f);
    // The seed is set anew for each bolt because bolts outside their window are skipped without
    // drawing. The shape then depends on k alone and stays fixed while the bolt is visible.
    rng.state = static_cast<std::uint32_t>(9000 + 31 * k);
    const float top_x = (rng.next() - 0.5f) * 100.0f + px;
    const float foot_x = (rng.next() - 0.5f) * 8.0f + px;
    const float foot_y = rng.next() * 20.0f + (py - 35.0f);
    const float top_y = py - 235.0f;
    sf::Vector2f points[kBoltPoints + 1];
    points[0] = {top_x, top_y};
    for (int i = 1; i <= kBoltPoints; ++i) {
      const float ti = static_cast<float>(i) / kBoltPoints;
      const float s = rng.next();
      // The sideways jitter is up to 11.5 at full strength and shrinks to 40 percent, 4.6, at the
      // foot. The last point can therefore miss foot_x slightly, while the sparks spread around
      // foot_x itself.
      points[i] = {top_x + (foot_x - top_x) * ti + (1.0f - ti * 0.6f) * (s - 0.5f) * 23.0f,
                   top_y + (foot_y - top_y) * ti};
    }
    for (int i = 1; i <= kBoltPoints; ++i) {
      segment_quad(add, points[i - 1], points[i], 1.75f, hot, t * 0.85f);
      segment_quad(add, points[i - 1], points[i], 0.625f, white, t);
      add_square(add, points[i - 1].x, points[i - 1].y, 9.0f, hot, t * 0.25f);
    }
    for (int i = 0; i < 18; ++i) {
      const float angle = rng.next() * kTwoPi;
      const float distance = rng.next() * 30.0f * clamp01(l);
      float sa;
      float ca;
      sin_cos(angle, sa, ca);
      add_square(add, foot_x + ca * distance, foot_y + sa * distance * 0.6f, 1.5f, hot, (1.0f - clamp01(l)) * t);
    }
    // The strength falls from just under 0.22 near l = -0.1 to 0 at 0.4. Taking the maximum keeps
    // a stronger value the caller passed in.
    if (l > -0.1f && l < 0.4f) flash = std::max(flash, (0.4f - l) * 2.0f * 0.22f);
  }
  const float l = clamp01((x - 0.85f) / 0.15f);
  if (l > 0.0f) add_dot(add, px, py - 35.0f, (l * 70.0f + 60.0f) * 0.5f, hot, fast_sin(l * kPi) * 0.6f);
}

void abyss_fire(List& add, List& alpha_array, Xorshift& rng, float x, float px, float py, const BurstColour& base,
                const BurstColour& hot, float time_s) {
  // The fire begins to climb at x = 0.04 and has reached its full height at 0.84, just before the
  // smoke starts to fade at 0.85.
  const float rise = clamp01(x * 1.25f - 0.05f);
  const float fade = 1.0f - clamp01((x - 0.85f) / 0.15f);
  const BurstColour smoke{20.0f, 14.0f, 26.0f};
  for (int k = 0; k < 35; ++k) {
    // The random number is a phase offset on a loop driven by the clock, about 1.43 s long, so
    // puffs are spread over the loop and go on rising even while x stands still. The sine below
    // makes the wrap invisible, with alpha near 0 at both ends.
    const float o = fract(rng.next() + time_s * 0.7f);
    const float offset = rng.next();
    add_dot(alpha_array, px + (offset - 0.5f) * 30.0f - o * 5.0f, py - 20.0f - rise * 30.0f - o * 70.0f,
            o * 10.0f + 8.0f, smoke, fast_sin(o * kPi) * 0.35f * clamp01(x * 4.0f) * fade);
  }
  for (int k = 0; k < 70; ++k) {
    const float u = fract(rng.next() + time_s * 1.4f);
    const float offset = rng.next();
    const float height = rng.next();
    add_dot(add, px + (1.0f - u * 0.3f) * (offset - 0.5f) * 30.0f, py - (height * 75.0f + 6.0f) - u * 22.0f,
            ((1.0f - u) * 7.0f + 3.0f) * 0.5f, u < 0.15f ? hot : base,
            fast_sin(u * kPi) * 0.4f * (1.0f - clamp01((x - 0.8f) / 0.2f)) * clamp01(x * 5.0f));
  }
  const BurstColour spark{255.0f, 170.0f, 90.0f};
  for (int i = 0; i < 42; ++i) {
    const float r1 = rng.next();
    const float r2 = rng.next();
    const float r3 = rng.next();
    // A spark starts at r1 x 0.85 and lasts half of the progress. One with r1 above about 0.59 is
    // still under way at x = 1.
    const float v = clamp01((x - r1 * 0.85f) * 2.0f);
    if (!(v > 0.0f && v < 1.0f)) continue;
    add_dot(add, px + fast_sin(v * 9.0f + static_cast<float>(i)) * 5.0f + (r2 - 0.5f) * 30.0f,
            py - r3 * 80.0f * 0.3f - rise * 80.0f * 0.7f - v * 60.0f, 1.1f, spark, 1.0f - v);
  }
}

void add_dot(List& array, float cx, float cy, float h, const BurstColour& colour, float alpha) {
  // Tiny, zero and negative sizes stop here; add_square itself tests just the alpha.
  if (h <= 0.1f) return;
  add_square(array, cx, cy, h, colour, alpha);
}

void add_ring(List& array, float cx, float cy, float radius_x, float radius_y, float h, const BurstColour& colour,
              float alpha) {
  struct Circle {
    float cosine[kRingDots];
    float sine[kRingDots];
  };
  static const Circle circle = [] {
    Circle c{};
    for (int i = 0; i < kRingDots; ++i) {
      // The table uses the library's sine and cosine, not sin_cos, whose results may differ in the
      // last bits. It is filled once, on first use, and later rings just scale it.
      const float a = static_cast<float>(i) / kRingDots * kTwoPi;
      c.cosine[i] = std::cos(a);
      c.sine[i] = std::sin(a);
    }
    return c;
  }();
  for (int i = 0; i < kRingDots; ++i) {
    add_dot(array, cx + circle.cosine[i] * radius_x, cy + circle.sine[i] * radius_y, h, colour, alpha);
  }
}

void build_particles(List& additive, List& alpha, int mode, float x, float px, float py, const BurstColour& colour,
                     float time_s, float& flash) {
  // Mode 0 would give a seed of 0, on which the generator stays stuck, so it gets 1. Mode 4 starts
  // from 3908.
  Xorshift rng{mode == 0 ? 1u : static_cast<std::uint32_t>(mode) * 977u};
  const BurstColour hot = hot_of(colour);
  switch (mode) {
    case 1:
      spiral(additive, rng, x, px, py, colour, hot);
      break;
    case 4:
      sink(additive, rng, x, px, py, hot);
      break;
    case 5:
      discharge(additive, rng, x, px, py, hot, flash);
      break;
    case 6:
      abyss_fire(additive, alpha, rng, x, px, py, colour, hot, time_s);
      break;
    default:
      break;
  }
}

}  // namespace first

using qm::test::same_bits;

struct Place {
  float px;
  float py;
  BurstColour colour;
  float time_s;
};

TEST(TeleportParticlesFormula, EveryModeProgressAndPlaceGivesTheFormulasVertices) {
  // The places mix fractional and negative positions with colours outside 0 to 255, so that
  // rounding and clamping are compared as well as the plain case.
  const Place places[] = {
      {300.0f, 200.0f, {155.0f, 146.0f, 255.0f}, 12.5f},
      {-17.25f, 1033.7f, {0.0f, 0.0f, 0.0f}, 0.0f},
      {0.0f, 0.0f, {300.0f, -20.0f, 128.5f}, 1000.37f},
      {1919.9f, -3.1f, {255.0f, 255.0f, 255.0f}, 3.999f},
      // Clock readings before zero and past where every float is whole.
      {640.0f, 360.0f, {155.0f, 146.0f, 255.0f}, -2.5f},
      {640.0f, 360.0f, {155.0f, 146.0f, 255.0f}, 2.0e7f},
      {640.0f, 360.0f, {155.0f, 146.0f, 255.0f}, 3.0e9f},
  };
  std::vector<float> progress;
  for (int i = 0; i <= 400; ++i) progress.push_back(static_cast<float>(i) / 400.0f);
  // Each bolt's window and the closing phases' edges, and a little outside.
  for (float edge : {-0.01f, 0.106f, 0.12f, 0.134f, 0.3f, 0.47f, 0.62f, 0.69f, 0.78f, 0.82f, 0.85f, 1.01f}) {
    progress.push_back(edge);
  }
  // Reused lists keep what a caller put first: the burst follows it.
  tfx::BurstList additive;
  tfx::BurstList alpha;
  // Modes 0, 2 and 7 have no burst in the reference, so there the lists must come back just as
  // they went in. With 7 places and 413 progress values this makes 20237 comparisons.
  for (int mode : {0, 1, 2, 4, 5, 6, 7}) {
    for (const Place& at : places) {
      for (float x : progress) {
        additive.assign(3, sf::Vertex(sf::Vector2f(1.0f, 2.0f)));
        alpha.clear();
        first::List want_additive(additive.begin(), additive.end());
        first::List want_alpha;
        // A nonzero start shows whether the maximum is kept: late in a bolt, from l of about 0.29,
        // its own flash is below 0.05 and must not replace it.
        float flash = 0.05f;
        float want_flash = 0.05f;
        tfx::build_particles(additive, alpha, mode, x, at.px, at.py, at.colour, at.time_s, flash);
        first::build_particles(want_additive, want_alpha, mode, x, at.px, at.py, at.colour, at.time_s, want_flash);
        ASSERT_TRUE(same_bits(additive, want_additive)) << "mode " << mode << " x " << x << " at " << at.px;
        ASSERT_TRUE(same_bits(alpha, want_alpha)) << "mode " << mode << " x " << x << " at " << at.px;
        ASSERT_EQ(flash, want_flash) << "mode " << mode << " x " << x;
      }
    }
  }
}

TEST(TeleportParticlesFormula, DotsAndRingsAtTheSizeAndAlphaEdgesGiveTheFormulasVertices) {
  struct Case {
    float h;
    float alpha;
  };
  // Pairs sit on either side of the limits: h of 0.1 gives nothing and 0.1001 a quad, alpha 0.003
  // nothing and 0.0031 a quad. 1.7 checks the clamp at the top.
  const Case cases[] = {{0.0f, 1.0f}, {0.1f, 1.0f},  {0.1001f, 1.0f}, {-2.0f, 1.0f}, {4.0f, 0.003f},   {4.0f, 0.0031f},
                        {4.0f, 0.0f}, {4.0f, -0.5f}, {4.0f, 1.0f},    {4.0f, 1.7f},  {4.0f, 0.49999f}, {250.0f, 0.5f}};
  const BurstColour colours[] = {{155.0f, 146.0f, 255.0f}, {300.0f, -20.0f, 128.0f}, {254.99f, 0.5f, 0.0f}};
  for (const Case& c : cases) {
    for (const BurstColour& colour : colours) {
      tfx::BurstList dot;
      first::List want_dot;
      tfx::add_dot(dot, 10.5f, -20.25f, c.h, colour, c.alpha);
      first::add_dot(want_dot, 10.5f, -20.25f, c.h, colour, c.alpha);
      EXPECT_TRUE(same_bits(dot, want_dot)) << "h " << c.h << " alpha " << c.alpha;
      tfx::BurstList ring;
      first::List want_ring;
      // A zero radius flattens the ring to a line, and the second ring goes into the same list, so
      // appending after existing vertices is compared too.
      tfx::add_ring(ring, 640.0f, 360.0f, 37.5f, 0.0f, c.h, colour, c.alpha);
      tfx::add_ring(ring, -5.0f, 7.0f, 0.0f, 12.25f, c.h, colour, c.alpha);
      first::add_ring(want_ring, 640.0f, 360.0f, 37.5f, 0.0f, c.h, colour, c.alpha);
      first::add_ring(want_ring, -5.0f, 7.0f, 0.0f, 12.25f, c.h, colour, c.alpha);
      EXPECT_TRUE(same_bits(ring, want_ring)) << "h " << c.h << " alpha " << c.alpha;
    }
  }
}

}  // namespace
