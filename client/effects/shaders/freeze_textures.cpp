// The frozen look's generated textures: the glow and snow discs and the
// frost patches with their needles.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/effects/shaders/freeze_fx_resources.h"

namespace freeze_fx {
namespace {

// Generates the effect's textures in code, without image assets. Discs are computed pixel by pixel
// in an image; frost patches are drawn as rings and needle strokes on a render texture, then read
// back and converted to ordinary alpha. Both builders fill the caller's texture, turn smoothing on
// and return false when creating or loading fails.
constexpr float kTwoPi = 6.28318530718f;
constexpr int kRingSegments = 48;

// The needles' own generator; each draw is the new state over 2^32.
struct NeedleRandom {
  // A fixed seed, and build_frost_texture makes a new generator per call, so the same radius
  // always gives the same needles.
  std::uint32_t state = 7;
  float next() {
    // Unsigned overflow is intended here: it wraps modulo 2^32.
    state = state * 1664525u + 1013904223u;
    // The double holds the quotient exactly; rounding to float can still yield 1.0 for the highest
    // states.
    return static_cast<float>(static_cast<double>(state) / 4294967296.0);
  }
};

void append_stroke(sf::VertexArray& out, sf::Vector2f from, float angle, float length, float width,
                   const sf::Color& colour) {
  if (length < 0.01f) return;
  const sf::Vector2f dir(std::cos(angle), std::sin(angle));
  const sf::Vector2f side(-dir.y * width * 0.5f, dir.x * width * 0.5f);
  const sf::Vector2f to = from + dir * length;
  const sf::Vector2f a = from + side;
  const sf::Vector2f b = from - side;
  const sf::Vector2f c = to - side;
  const sf::Vector2f d = to + side;
  // Two triangles sharing the diagonal a to c form the stroke, so the array must use the Triangles
  // primitive.
  for (const sf::Vector2f& p : {a, b, c, a, c, d}) out.append(sf::Vertex(p, colour));
}

}  // namespace

// Appends 288 vertices to a Triangles array, with the colour blending from inner to outer across
// the band. With r0 at 0 the inner edge collapses to the centre and the ring becomes a full disc.
void append_ring(sf::VertexArray& out, float cx, float cy, float r0, float r1,
                 const sf::Color& inner, const sf::Color& outer) {
  for (int i = 0; i < kRingSegments; ++i) {
    const float a0 = kTwoPi * static_cast<float>(i) / kRingSegments;
    const float a1 = kTwoPi * static_cast<float>(i + 1) / kRingSegments;
    const sf::Vector2f d0(std::cos(a0), std::sin(a0));
    const sf::Vector2f d1(std::cos(a1), std::sin(a1));
    const sf::Vector2f c(cx, cy);
    const sf::Vertex i0(c + d0 * r0, inner);
    const sf::Vertex i1(c + d1 * r0, inner);
    const sf::Vertex o0(c + d0 * r1, outer);
    const sf::Vertex o1(c + d1 * r1, outer);
    out.append(i0);
    out.append(o0);
    out.append(o1);
    out.append(i0);
    out.append(o1);
    out.append(i1);
  }
}

bool build_disc_texture(sf::Texture& out, bool soft) {
  sf::Image image;
  // White even where transparent, so smoothing blends only the alpha and draws no dark fringe.
  image.create(32, 32, sf::Color(255, 255, 255, 0));
  for (unsigned i = 0; i < 32; ++i) {
    for (unsigned j = 0; j < 32; ++j) {
      const float dx = static_cast<float>(j) + 0.5f - 16.0f;
      const float dy = static_cast<float>(i) + 0.5f - 16.0f;
      const float b = 1.0f - std::sqrt(dx * dx + dy * dy) / 16.0f;
      // The soft disc fades evenly from the centre. The other stays solid until b drops to 1/6,
      // about 13.3 pixels out, and softens only the last 2.7.
      const float a = soft ? std::max(b, 0.0f) : std::clamp(6.0f * b, 0.0f, 1.0f);
      image.setPixel(j, i, sf::Color(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)));
    }
  }
  if (!out.loadFromImage(image)) return false;
  out.setSmooth(true);
  return true;
}

bool build_frost_texture(sf::Texture& out, float radius) {
  // 2.4 radii leaves a margin around the outer ring, which ends at 1.1 radii from the centre;
  // radius 27 gives 65 pixels.
  const auto n = static_cast<unsigned>(std::ceil(2.4f * radius));
  sf::RenderTexture canvas;
  if (!canvas.create(n, n)) return false;
  const float c = static_cast<float>(n) / 2.0f;
  canvas.clear(sf::Color::Transparent);

  sf::VertexArray base(sf::PrimitiveType::Triangles);
  append_ring(base, c, c, 0.0f, 0.66f * radius, sf::Color(225, 245, 255, 140),
              sf::Color(200, 235, 255, 71));
  // Starts with the radius and colour at which the first ring ended, so no seam shows; alpha runs
  // 140, 71, 0.
  append_ring(base, c, c, 0.66f * radius, 1.1f * radius, sf::Color(200, 235, 255, 71),
              sf::Color(200, 235, 255, 0));
  canvas.draw(base, sf::RenderStates(sf::BlendAlpha));

  sf::VertexArray needles(sf::PrimitiveType::Triangles);
  NeedleRandom rnd;
  const int count = static_cast<int>(5.0f * radius);
  for (int i = 0; i < count; ++i) {
    const float q1 = rnd.next();
    const float q2 = rnd.next();
    const float q3 = rnd.next();
    const float q4 = rnd.next();
    const float q5 = rnd.next();
    const float q6 = rnd.next();
    const float a = q1 * kTwoPi;
    // The exponent 0.7 crowds needles towards the centre compared with an even spread: q2 0.5
    // lands at about 0.65 radii.
    const float d = std::pow(q2, 0.7f) * radius * 1.05f;
    const sf::Vector2f p(c + d * std::cos(a), c + d * std::sin(a));
    // Needles shorten outwards: with q3 at 1 they are 9 pixels long at the centre and 4.8 at one
    // radius.
    const float length = (1.0f - 0.6f * d / radius) * (7.0f * q3) + 2.0f;
    // Opacity reaches 0 at 1.1 radii, where the base ring ends too.
    const float m = std::clamp((1.0f - d / (1.1f * radius)) * (0.5f * q5 + 0.35f), 0.0f, 1.0f);
    const float width = 0.9f * q6 + 0.6f;
    // Points outwards, turned by up to 0.6 radians either way; the two side strokes branch off by
    // 1 radian from the same root.
    const float b = a + (q4 - 0.5f) * 1.2f;
    const sf::Color colour(242, 251, 255, static_cast<std::uint8_t>(m * 255.0f));
    append_stroke(needles, p, b, length, width, colour);
    append_stroke(needles, p, b + 1.0f, 0.6f * length, width, colour);
    append_stroke(needles, p, b - 1.0f, 0.6f * length, width, colour);
  }
  canvas.draw(needles, sf::RenderStates(sf::BlendAlpha));
  // Finishes the drawing; the texture must not be read before this.
  canvas.display();

  // Drawing onto a transparent target leaves colours scaled by alpha.
  sf::Image image = canvas.getTexture().copyToImage();
  for (unsigned y = 0; y < n; ++y) {
    for (unsigned x = 0; x < n; ++x) {
      sf::Color px = image.getPixel(x, y);
      // Alpha 0 would divide by zero and alpha 255 needs no change.
      if (px.a == 0 || px.a == 255) continue;
      const auto undo = [&](std::uint8_t v) {
        // With alpha 128 a stored 100 becomes 199. Left scaled, the colours would be multiplied by
        // alpha a second time under sf::BlendAlpha and look too dark. The cap absorbs rounding
        // above 255.
        return static_cast<std::uint8_t>(std::min(v * 255 / px.a, 255));
      };
      px.r = undo(px.r);
      px.g = undo(px.g);
      px.b = undo(px.b);
      image.setPixel(x, y, px);
    }
  }
  if (!out.loadFromImage(image)) return false;
  out.setSmooth(true);
  return true;
}

}  // namespace freeze_fx
