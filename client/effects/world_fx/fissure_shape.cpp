// The seeded shape of a fissure: its edges, cracks and loose stones all come
// from one 32-bit generator seeded by the rounded position, so every client
// draws the same crack at the same place.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "client/base/rand_source.h"
#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Up to this size a float still holds each whole number exactly, and the result fits easily in 32
// signed bits.
constexpr float kPositionLimit = 16777216.0f;  // 2^24

// To the nearest integer, halves away from zero, as the seed's 32-bit
// pattern. Positions beyond the usable range are pinned to it first, so a
// careless caller can never round a non-finite value.
std::uint32_t rounded_bits(float v) {
  if (!std::isfinite(v)) v = 0.0f;
  v = std::clamp(v, -kPositionLimit, kPositionLimit);
  // Going through a signed integer keeps negative positions well defined: -1 becomes 0xFFFFFFFF.
  // Converting a negative float straight to unsigned would be undefined.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::round(v)));
}

std::uint32_t position_hash(std::uint32_t x, std::uint32_t y) {
  return (x * 73856093u) ^ (y * 19349663u) ^ 0x9E3779B9u;
}

// Hands out the random fractions one by one. The order and number of draws are part of the shape:
// adding, dropping or swapping one changes everything after it.
class ShapeGenerator {
 public:
  explicit ShapeGenerator(std::uint32_t state) : state_(state) {}
  float draw() {
    return qm::shared::lcg_fraction(state_);
  }
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_;
};

// About one cell of 32 pixels in fifteen gets a large fissure.
bool large_cell(float x, float y) {
  // Rounds to the nearest multiple of 32, so x = 40 gives 1.25, then 1, then 32. Nearby positions
  // share a cell and so agree on the large size.
  const std::uint32_t cx = rounded_bits(x / 32.0f) * 32u;
  const std::uint32_t cy = rounded_bits(y / 32.0f) * 32u;
  const std::uint32_t h = position_hash(cx, cy) * 2654435761u;
  return ((h ^ (h >> 15)) >> 8) % 15u == 0;
}

FissurePoint rotated(float along, float across, float c, float s) {
  return {along * c - across * s, across * c + along * s};
}

}  // namespace

FissureShape make_fissure_shape(float x, float y) {
  FissureShape shape;
  ShapeGenerator gen(position_hash(rounded_bits(x), rounded_bits(y)));
  gen.draw();  // the first draw is discarded
  // A draw of 0 gives 0.16, 0.5 gives 0.4 and 1 gives 0.64.
  shape.scale = std::max(0.1f, ((2.0f * gen.draw() - 1.0f) * 0.6f + 1.0f) * 0.4f);
  // Replaces the scale after its draw was taken, so the draws that follow are the same for both
  // sizes.
  if (large_cell(x, y)) shape.scale = 0.85f;

  const float a = gen.draw();
  const float b = gen.draw();
  float turn = 0.0f;
  // The extra draw happens just in this branch. It turns the fissure by a further 54 to 90
  // degrees.
  if (b >= 0.5f) turn = (0.4f * gen.draw() + 0.6f) * kPi / 2.0f;
  const float angle = (a - 0.5f) + turn;
  const float c = std::cos(angle);
  const float s = std::sin(angle);

  const float length = shape.scale * 190.0f;
  const float width = length * 0.62f;
  float walk = 0.0f;
  constexpr int kLast = kFissureShapePoints - 1;
  for (int i = 0; i < kFissureShapePoints; ++i) {
    // The centre line wanders by up to 1.9 * scale a step and starts at 0, as the first point
    // takes no draw.
    if (i > 0) walk += (3.8f * gen.draw() - 1.9f) * shape.scale;
    const float fi = static_cast<float>(i);
    // Zero at both ends and widest in the middle. The max matters: rounding can make the last sine
    // slightly negative, and pow would then return NaN.
    const float bulge = std::pow(std::max(std::sin(fi / kLast * kPi), 0.0f), 0.75f);
    const float wobble = std::sin(1.2f * fi);
    float up = 1.0f;
    float down = 1.0f;
    // The tips take no jitter and no draws; both edges meet there.
    if (i != 0 && i != kLast) {
      up = 0.9f + 0.2f * gen.draw();
      down = 0.9f + 0.2f * gen.draw();
    }
    const float along = (fi / kLast - 0.5f) * length;
    const float half = width * bulge * (0.15f * wobble + 0.85f) * 0.5f;
    shape.upper[i] = rotated(along, up * half + walk, c, s);
    shape.lower[i] = rotated(along, walk - down * half, c, s);
    shape.centre[i] = rotated(along, walk, c, s);
  }
  // make_fissure carries on from this state, so cracks and stones follow the outline in one
  // sequence.
  shape.generator = gen.state();
  return shape;
}

FissureRecord make_fissure(float x, float y, float depth_factor, float size_scale) {
  const FissureShape shape = make_fissure_shape(x, y);
  FissureRecord f;
  f.created = static_cast<std::uint32_t>(get_time_ms());
  f.x = x;
  f.y = y;
  // The scale kept in the record includes size_scale, so crack lengths, crack widths and depth
  // below shrink with it.
  f.scale = shape.scale * size_scale;
  const float k = size_scale;
  for (int i = 0; i < kFissureShapePoints; ++i) {
    f.upper.push_back({shape.upper[i].x * k, shape.upper[i].y * k});
    f.lower.push_back({shape.lower[i].x * k, shape.lower[i].y * k});
    f.centre.push_back({shape.centre[i].x * k, shape.centre[i].y * k});
    const float w = std::pow(
        std::max(std::sin(static_cast<float>(i) * kPi / (kFissureShapePoints - 1)), 0.0f), 0.45f);
    f.widths.push_back(std::max(0.12f, w));
  }

  ShapeGenerator gen(shape.generator);
  const int crack_count = 3 + static_cast<int>(std::floor(3.0f * gen.draw()));
  for (int n = 0; n < crack_count; ++n) {
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    const float d1 = gen.draw();
    const float d2 = gen.draw();
    const float d3 = gen.draw();
    const float d4 = gen.draw();
    const float d5 = gen.draw();
    // From 2 to 33 for draws below 1, which keeps cracks away from the tips.
    const int index = 2 + static_cast<int>(std::floor(32.0f * d1));
    const FissurePoint start = d2 < 0.5f ? f.upper[index] : f.lower[index];
    // Points away from the centre line, give or take 0.6 radians.
    float direction =
        std::atan2(start.y - f.centre[index].y, start.x - f.centre[index].x) + (1.2f * d3 - 0.6f);
    const float step = (24.0f * d4 + 18.0f) * std::max(1.6f * f.scale, 0.6f) / 8.0f;
    FissureCrack crack;
    crack.width = (1.4f * d5 + 2.4f) * std::max(1.5f * f.scale, 0.6f);
    FissurePoint p = start;
    crack.points.push_back(p);
    for (int k2 = 0; k2 < 8; ++k2) {
      direction += 0.7f * gen.draw() - 0.35f;
      p.x += step * std::cos(direction);
      p.y += step * std::sin(direction);
      crack.points.push_back(p);
    }
    f.cracks.push_back(std::move(crack));
  }

  for (int n = 0; n < 16; ++n) {
    float d[8];
    for (float& v : d) v = gen.draw();
    const int index = 1 + static_cast<int>(std::floor(35.0f * d[0]));
    const FissurePoint edge = d[1] < 0.5f ? f.upper[index] : f.lower[index];
    // Pushes the stone 8 to 45 percent beyond the edge, onto the ground outside the opening.
    const float out = 0.37f * d[2] + 1.08f;
    FissureStone stone;
    stone.x = 8.0f * d[3] - 4.0f + out * edge.x;
    stone.y = 8.0f * d[4] - 4.0f + out * edge.y;
    stone.size = 2.3f * d[5] + 2.2f;
    stone.angle = 6.0f * d[6];
    stone.tint = 0.3f * d[7] + 0.8f;
    f.stones.push_back(stone);
  }

  f.depth = (f.scale + 0.6f) * depth_factor * 60.0f;

  // Thinning has to come last: the crack and stone indices above refer to the full lists.
  if (size_scale < 0.75f) {
    const auto every_other = [](auto& v) {
      std::size_t kept = 0;
      // Keeps points 0, 2, 4 and so on, compacting in place; an odd count keeps both tips.
      for (std::size_t i = 0; i < v.size(); i += 2) v[kept++] = v[i];
      v.resize(kept);
    };
    every_other(f.upper);
    every_other(f.lower);
    every_other(f.centre);
    every_other(f.widths);
    f.depth_steps = 3;
    f.simplified = true;
  }
  return f;
}

}  // namespace qm::shared::effects
