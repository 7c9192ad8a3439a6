// The player's carried light as the lighting sees it: how far it is lit,
// its flare while being lit, and the hole it cuts into the darkness.
#include "client/effects/world_fx/carried_light.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "client/base/static_reset.h"

namespace {

constexpr float kLightUpMs = 1800.0f;
constexpr float kPutOutMs = 1600.0f;
// The flare buffer is the caller's lighting buffer size; nothing larger is made.
constexpr int kFlareMaxSide = 4096;
// Width, in logical screen pixels, of the ramp from full white to untouched. The cut adds it to
// the reach as well, so that at full light the whole ramp lies beyond the screen.
constexpr float kSoftEdge = 170.0f;

// The timestamps are read only once `used` is set. Without that flag a light never lit would look
// like one put out at time 0, and would still glow while the clock stands below 1600.
struct CarriedLight {
  bool used = false;
  bool lit = false;
  int slot = -1;
  std::int64_t lit_ms = 0;
  std::int64_t out_ms = 0;
  std::vector<std::uint8_t> flare;
};

CarriedLight& state() {
  static CarriedLight s;
  return s;
}
// The constant exists for its initialiser, which registers the reset. Resetting replaces the flare
// buffer too, so a pointer from carried_light_flare must not be kept across it.
[[maybe_unused]] const bool kCarriedReset =
    qm::shared::register_static_reset([] { state() = CarriedLight{}; });

// Smoothstep: flat at both ends, with inputs outside 0..1 held at the ends. For t = 0.25 it gives
// 2.5 * 0.0625 = 0.156.
float smooth_unit(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return (3.0f - 2.0f * t) * t * t;
}

// Subtracts in 64 bits before converting, since a float cannot hold large millisecond counts
// exactly.
float elapsed(std::int64_t now, std::int64_t since) {
  return static_cast<float>(now - since);
}

bool valid_sizes(int buffer_width, int buffer_height, int screen_width, int screen_height) {
  return buffer_width > 0 && buffer_height > 0 && screen_width > 0 && screen_height > 0;
}

}  // namespace

float carried_light_factor(std::int64_t now_ms) {
  const CarriedLight& s = state();
  if (!s.used) return 0.0f;
  if (s.lit) return smooth_unit(elapsed(now_ms, s.lit_ms) / kLightUpMs);
  return 1.0f - smooth_unit(elapsed(now_ms, s.out_ms) / kPutOutMs);
}

bool carried_light_on(std::int64_t now_ms) { return carried_light_factor(now_ms) > 0.0f; }

// Also true while the light is out or was never lit, as the factor is then below 1. At the moment
// of putting out the fall still reads 1, and the answer is false.
bool carried_light_incomplete(std::int64_t now_ms) {
  const CarriedLight& s = state();
  if (carried_light_factor(now_ms) < 1.0f) return true;
  return s.lit && elapsed(now_ms, s.lit_ms) < kLightUpMs;
}

void set_carried_light(bool lit, int slot, std::int64_t now_ms) {
  CarriedLight& s = state();
  // A repeated notice keeps the running rise or fall.
  if (lit && !s.lit) s.lit_ms = now_ms;
  if (!lit && s.lit) s.out_ms = now_ms;
  if (lit) s.used = true;
  // Stored after the checks above, which need the old value to tell a change from a repeat.
  s.lit = lit;
  s.slot = slot;
}

// The result is four bytes per pixel, opaque black with a grey glow. It points into the shared
// state and the next call that builds a flare overwrites it, so the caller must neither free nor
// keep it.
const std::uint8_t* carried_light_flare(int buffer_width, int buffer_height, int screen_width,
                                        int screen_height, float centre_x, float centre_y,
                                        std::int64_t now_ms) {
  CarriedLight& s = state();
  if (!s.lit || !valid_sizes(buffer_width, buffer_height, screen_width, screen_height) ||
      buffer_width > kFlareMaxSide || buffer_height > kFlareMaxSide) {
    return nullptr;
  }
  const float t = elapsed(now_ms, s.lit_ms) / kLightUpMs;
  // A clock reading before lit_ms gives a negative t and no flare.
  if (!(t >= 0.0f && t < 1.0f)) return nullptr;
  const std::size_t size = static_cast<std::size_t>(buffer_width) * buffer_height * 4;
  s.flare.assign(size, 0);
  for (std::size_t i = 3; i < size; i += 4) s.flare[i] = 255;
  // The flash of striking the light: brightest half-way, gone when it shines.
  const float strength = std::sin(t * 3.14159265f) * 255.0f;
  const float sx = static_cast<float>(buffer_width) / static_cast<float>(screen_width);
  const float sy = static_cast<float>(buffer_height) / static_cast<float>(screen_height);
  const float cx = centre_x * sx;
  const float cy = centre_y * sy;
  // A quarter of the shorter side: 150 for an 800x600 buffer. The centre was scaled to buffer
  // pixels above, so distances here are in buffer pixels too.
  const float radius = 0.25f * static_cast<float>(std::min(buffer_width, buffer_height));
  for (int y = 0; y < buffer_height; ++y) {
    for (int x = 0; x < buffer_width; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy) / radius;
      // Written as a negation so that a NaN distance is skipped as well, instead of reaching the
      // cast to a byte.
      if (!(d < 1.0f)) continue;
      // Falls off with the square: half-way out at peak strength, 0.25 * 255 is stored as 63.
      const float v = (1.0f - d) * (1.0f - d) * strength;
      std::uint8_t* p = &s.flare[(static_cast<std::size_t>(y) * buffer_width + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
  }
  return s.flare.data();
}

void cut_carried_light(std::uint8_t* buffer, int buffer_width, int buffer_height, int screen_width,
                       int screen_height, float centre_x, float centre_y, std::int64_t now_ms) {
  const float light = carried_light_factor(now_ms);
  if (buffer == nullptr || !(light > 0.0f) ||
      !valid_sizes(buffer_width, buffer_height, screen_width, screen_height)) {
    return;
  }
  const auto w = static_cast<float>(screen_width);
  const auto h = static_cast<float>(screen_height);
  const float far_x = std::max(std::fabs(centre_x), std::fabs(w - centre_x));
  const float far_y = std::max(std::fabs(centre_y), std::fabs(h - centre_y));
  // Distance to the farthest screen corner plus a margin. With the centre at (400, 300) on 800x600
  // this is 500 + 10, so at full light `inner` is 510 and every pixel turns white.
  const float outer = std::sqrt(far_x * far_x + far_y * far_y) + 10.0f;
  const float r = (outer + kSoftEdge) * light;
  // While r is below the edge width there is no solid core. At light 0.1 and outer 510, r is 68,
  // and a black pixel at the centre is raised only by 68/170 = 0.4, to 102.
  const float inner = std::max(r - kSoftEdge, 0.0f);
  // Buffer pixels measured in logical pixels.
  const float px = w / static_cast<float>(buffer_width);
  const float py = h / static_cast<float>(buffer_height);
  for (int y = 0; y < buffer_height; ++y) {
    const float dy = (static_cast<float>(y) + 0.5f) * py - centre_y;
    for (int x = 0; x < buffer_width; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) * px - centre_x;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (!(d < r)) continue;
      std::uint8_t* p = buffer + (static_cast<std::size_t>(y) * buffer_width + x) * 4;
      if (d < inner) {
        p[0] = p[1] = p[2] = p[3] = 255;
        continue;
      }
      const float t = (r - d) / kSoftEdge;
      for (int c = 0; c < 4; ++c) {
        // Blends from the value already in the buffer towards 255, alpha included, so existing
        // light is never darkened.
        const float v = static_cast<float>(p[c]) + (255.0f - static_cast<float>(p[c])) * t;
        p[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
    }
  }
}

// No exploration record of dark maps exists, so no map is ever explored.
float explored_fade() { return 0.0f; }
