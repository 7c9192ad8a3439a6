/*
 * Draws a golden column of light for a time t from 0 to 1: it shoots up from the ground point,
 * then narrows and fades out. Two passes of vertical lines make a wide faint glow and a brighter
 * core, and horizontal lines then lay an oval on the ground around (x, y).
 */
#include <algorithm>
#include <cmath>

#include "client/effects/engine/effect_procedural.h"
#include "client/effects/engine/effect_screen_point.h"
#include "client/render/render_types.h"
#include "client/render/renderer.h"

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

constexpr std::uint8_t kRed = 200;
constexpr std::uint8_t kGreen = 168;
constexpr std::uint8_t kBlue = 55;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Ends in 64 bits: a ground point at the edge of the i32 range stays in it.
void pillar_line(IRenderer* renderer, long long x1, long long y1, long long x2, long long y2,
                 int alpha) {
  using qm::effects::clamp_to_i32;
  // Capping at 255 keeps the cast from wrapping, as 256 would turn into 0.
  const RgbaColor colour{kRed, kGreen, kBlue, static_cast<std::uint8_t>(std::min(alpha, 255))};
  renderer->draw_line(clamp_to_i32(x1), clamp_to_i32(y1), clamp_to_i32(x2), clamp_to_i32(y2),
                      &colour, true);
}

// One pass of vertical lines from `top` down to `y`, brightest in the middle.
void vertical_pass(IRenderer* renderer, int x, int y, int top, float m, float k) {
  const int reach = static_cast<int>(m);
  for (int j = -reach; j <= reach; ++j) {
    const float r = static_cast<float>(j) / m;
    const float q = 1.0f - r * r;
    if (!(q > 0.0f)) continue;
    const int alpha = static_cast<int>(q * q * k * 255.0f);
    if (alpha > 0) pillar_line(renderer, 0LL + x + j, top, 0LL + x + j, y, alpha);
  }
}

}  // namespace

void draw_light_pillar(IRenderer* renderer, int x, int y, float t) {
  if (renderer == nullptr) return;
  const float e = clamp01(t / 0.3f);
  // Growth ends at t = 0.3 and fading starts at 0.55; at t = 0.775 half the brightness is left.
  const float g = clamp01(1.0f - (t - 0.55f) / 0.45f);
  const long long below_top = static_cast<long long>(y) + 6;
  if (g <= 0.0f || below_top <= 0) return;

  const float ease = 1.0f - (1.0f - e) * (1.0f - e) * (1.0f - e);
  const long long rise = static_cast<long long>(ease * static_cast<float>(below_top));
  // Once fully risen, top is y - (y + 6) = -6, whatever the ground row.
  const long long top64 = static_cast<long long>(y) - rise;
  if (top64 >= y) return;
  const int top = static_cast<int>(top64);

  const float u = clamp01((t - 0.3f) / 0.7f);
  const float w = (17.0f - 12.0f * u) * (0.65f * e + 0.35f);
  if (w < 1.0f) return;

  vertical_pass(renderer, x, y, top, 2.7f * w, 0.04f * g);
  vertical_pass(renderer, x, y, top, w, 0.14f * g);

  for (int i = -12; i <= 12; ++i) {
    const float r = static_cast<float>(i) / 12.0f;
    const float q = 1.0f - r * r;
    if (!(q > 0.0f)) continue;
    const int alpha = static_cast<int>(q * 0.13f * g * 255.0f);
    // The middle row reaches 34 pixels to each side at full opacity 33; rows 11 above and below
    // reach 13 at opacity 5.
    const int h = static_cast<int>(std::sqrt(q) * 34.0f);
    if (alpha > 0 && h > 0)
      pillar_line(renderer, 0LL + x - h, 0LL + y + i, 0LL + x + h, 0LL + y + i, alpha);
  }
}
