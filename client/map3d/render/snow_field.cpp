// The snowfall's arithmetic: flakes from a per-scene generator, respawns
// from one process-wide generator, so a map's first frames look alike on
// every run.
#include "client/map3d/render/snow_field.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

#include "client/base/static_reset.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr std::uint32_t kFieldSeed = 11;
constexpr std::uint32_t kRespawnSeed = 23;
constexpr float kSide = 2.0f * kSnowHalfSide;
constexpr float kSpeedSpan = 0.9f;  // metres per second
constexpr float kSpeedLeast = 0.7f;
constexpr float kPhaseSpan = 6.28f;
// The sideways sway: rates (radians per second) and reach (metres per second).
constexpr float kSwayRateX = 0.8f;
constexpr float kSwayRateY = 0.6f;
constexpr float kSwayX = 0.35f;
constexpr float kSwayY = 0.25f;
// Flakes are drawn a little below their height so none floats above the top.
constexpr float kDrawDrop = 0.9f;
constexpr float kFlakeHalfSize = 0.055f;  // metres
// Alpha: a bright core fading to 0.65 at half the radius, then to nothing.
constexpr float kCoreFade = 0.7f;
constexpr float kRimAlpha = 0.65f;

// Unit corners (right factor, up factor) and their texture coordinates.
constexpr std::array<std::array<float, 4>, 4> kCorners = {{
    {-1.0f, -1.0f, 0.0f, 1.0f},
    {1.0f, -1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, 0.0f},
    {-1.0f, 1.0f, 0.0f, 0.0f},
}};

std::mt19937& respawns() {
  static std::mt19937 generator(kRespawnSeed);
  return generator;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_snow_respawns(); });

// 24 random bits as a fraction in [0, 1).
float unit(std::mt19937& generator) { return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f); }
float spread(std::mt19937& generator) { return (2.0f * unit(generator) - 1.0f) * kSnowHalfSide; }

// v into [low, low + 80); a flake already inside keeps its exact place.
float wrap(float v, float low) {
  if (v >= low && v < low + kSide) return v;
  float r = std::fmod(v - low, kSide);
  if (r < 0.0f) r += kSide;
  if (r >= kSide) r = 0.0f;  // a tiny negative rounds up to the side
  return low + r;
}

}  // namespace

void make_flakes(snow_t& snow) {
  std::mt19937 generator(kFieldSeed);
  const auto n = static_cast<std::size_t>(kFlakeCount);
  snow.flakes.assign(n * 3, 0.0f);
  snow.fall_speeds.assign(n, 0.0f);
  snow.phases.assign(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    snow.flakes[i * 3] = spread(generator);
    snow.flakes[i * 3 + 1] = unit(generator) * kSnowHeight;
    snow.flakes[i * 3 + 2] = spread(generator);
    snow.fall_speeds[i] = kSpeedSpan * unit(generator) + kSpeedLeast;
    snow.phases[i] = kPhaseSpan * unit(generator);
  }
  snow.flakes_placed = false;
  snow.last_snow_time = -1.0f;
}

void place_flakes(snow_t& snow, float cx, float cy) {
  if (snow.flakes_placed) return;
  for (std::size_t i = 0; i + 2 < snow.flakes.size(); i += 3) {
    snow.flakes[i] += cx;
    snow.flakes[i + 2] += cy;
  }
  snow.flakes_placed = true;
}

void advance_flakes(snow_t& snow, float t, float cx, float cy) {
  const float dt = snow.last_snow_time < 0.0f ? 0.0f : std::clamp(t - snow.last_snow_time, 0.0f, kMaxSnowStep);
  snow.last_snow_time = t;
  const std::size_t n = std::min({snow.flakes.size() / 3, snow.fall_speeds.size(), snow.phases.size()});
  for (std::size_t i = 0; i < n; ++i) {
    float& x = snow.flakes[i * 3];
    float& height = snow.flakes[i * 3 + 1];
    float& y = snow.flakes[i * 3 + 2];
    const float phase = snow.phases[i];
    height -= dt * snow.fall_speeds[i];
    x += std::sin(kSwayRateX * t + phase) * kSwayX * dt;
    y += std::cos(kSwayRateY * t + phase) * kSwayY * dt;
    if (height < 0.0f) {
      height += kSnowHeight;
      x = cx + spread(respawns());
      y = cy + spread(respawns());
    }
    x = wrap(x, cx - kSnowHalfSide);
    y = wrap(y, cy - kSnowHalfSide);
  }
}

void build_flake_quads(const snow_t& snow, float scale, const std::array<float, 3>& right,
                       const std::array<float, 3>& up, float* out) {
  const float k = kFlakeHalfSize / scale;
  const std::size_t n = snow.flakes.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = snow.flakes[i * 3] / scale;
    const float y = snow.flakes[i * 3 + 2] / scale;
    const float z = (snow.flakes[i * 3 + 1] - kDrawDrop) / scale;
    float* corner = out + i * 12;
    for (const auto& c : kCorners) {
      const float a = c[0] * k;
      const float b = c[1] * k;
      corner[0] = x + a * right[0] + b * up[0];
      corner[1] = y + a * right[1] + b * up[1];
      corner[2] = z + a * right[2] + b * up[2];
      corner += 3;
    }
  }
}

const std::array<float, 8>& flake_corner_texcoords() {
  static const std::array<float, 8> coords = {kCorners[0][2], kCorners[0][3], kCorners[1][2], kCorners[1][3],
                                              kCorners[2][2], kCorners[2][3], kCorners[3][2], kCorners[3][3]};
  return coords;
}

std::vector<std::uint8_t> flake_image() {
  constexpr int side = kFlakeImageSide;
  constexpr float centre = 0.5f * static_cast<float>(side);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side * 4), 255);
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      const float d = std::hypot(static_cast<float>(i) + 0.5f - centre, static_cast<float>(j) + 0.5f - centre) / centre;
      float alpha = d < 0.5f ? 1.0f - kCoreFade * d : std::max(0.0f, (1.0f - 2.0f * (d - 0.5f)) * kRimAlpha);
      alpha = std::clamp(alpha, 0.0f, 1.0f);
      pixels[static_cast<std::size_t>((j * side + i) * 4 + 3)] = static_cast<std::uint8_t>(alpha * 255.0f);
    }
  }
  return pixels;
}

void reset_snow_respawns() { respawns().seed(kRespawnSeed); }

}  // namespace map3d
