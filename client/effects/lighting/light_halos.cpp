// Adding a light into a half-resolution buffer, and the halo overlay that
// redraws only what the last frame's halos covered.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "client/base/static_reset.h"
#include "client/effects/lighting/world_lights.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"

namespace {

// Float to int toward zero, kept far inside the i32 range so that the
// bounds arithmetic that follows cannot overflow for any light.
int trunc_bounded(float v) {
  constexpr float kLimit = 1.0e9f;
  if (!(v == v)) return 0;
  if (v >= kLimit) return static_cast<int>(kLimit);
  if (v <= -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(v);
}

// byte + v, held to 0..255; v is never NaN here.
std::uint8_t add_channel(std::uint8_t byte, float v) {
  // min and max rather than clamp: no branch to mispredict where lights overlap.
  const float sum = std::min(std::max(static_cast<float>(byte) + v, 0.0f), 255.0f);
  return static_cast<std::uint8_t>(sum);
}

struct HaloOverlay {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  // What the last drawn halos covered; empty while right < left.
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
};

HaloOverlay& overlay() {
  static HaloOverlay o;
  return o;
}
[[maybe_unused]] const bool kOverlayReset =
    qm::shared::register_static_reset([] { overlay() = HaloOverlay{}; });

void clear_dirty_rect(HaloOverlay& o) {
  const int left = std::max(o.left, 0);
  const int top = std::max(o.top, 0);
  const int right = std::min(o.right, o.width - 1);
  const int bottom = std::min(o.bottom, o.height - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      std::uint8_t* p = &o.pixels[(static_cast<std::size_t>(y) * o.width + x) * 4];
      p[0] = p[1] = p[2] = 0;
    }
  }
}

}  // namespace

bool light_footprint(const WorldLight& light, int width, int height, LightFootprint& out) {
  const float r = static_cast<float>(light.radius) * 0.5f;
  if (!(r >= 1.0f) || width < 1 || height < 1) return false;
  out.radius = r;
  out.cx = static_cast<float>(light.x) * 0.5f;
  out.cy = static_cast<float>(light.y) * 0.5f;
  out.vertical_scale = light.vertical_scale;
  out.x0 = std::max(trunc_bounded(out.cx - r), 0);
  out.x1 = std::min(trunc_bounded(out.cx + r), width - 1);
  if (out.x1 < out.x0) return false;
  const float vr = out.vertical_scale * r;
  out.y0 = std::max(trunc_bounded(out.cy - vr), 0);
  out.y1 = std::min(trunc_bounded(out.cy + vr), height - 1);
  return out.y1 >= out.y0;
}

void splat_light(std::uint8_t* buffer, int width, int height, const WorldLight& light) {
  LightFootprint f;
  if (buffer == nullptr || !light_footprint(light, width, height, f)) return;
  const float r2 = f.radius * f.radius;
  const float k = static_cast<float>(light.strength) / 100.0f;
  const float u = light.softness;
  const bool rational = u > 0.0f;
  float q = 0.0f;
  float base = 0.0f;
  float scale = 0.0f;
  if (rational) {
    q = 1.0f / (u * u);
    base = 1.0f / (q + 1.0f);
    scale = k / (1.0f - base);
  }
  const auto red = static_cast<float>(light.red);
  const auto green = static_cast<float>(light.green);
  const auto blue = static_cast<float>(light.blue);
  // Non-negative additions truncate the same whether the byte is added before
  // or after, so the common case stays in integers; anything else (negative
  // strength or colour, a degenerate softness) takes the general path.
  const bool simple = k >= 0.0f && light.red >= 0 && light.green >= 0 && light.blue >= 0 &&
                      std::isfinite(k) && (!rational || (std::isfinite(q) && std::isfinite(scale)));
  for (int y = f.y0; y <= f.y1; ++y) {
    const float dy = (static_cast<float>(y) + 0.5f - f.cy) / f.vertical_scale;
    const float e = dy * dy;
    if (!(r2 - e > 0.0f)) continue;
    const float h = std::sqrt(r2 - e);
    const int from = std::max(trunc_bounded(f.cx - h - 0.5f), f.x0);
    const int to = std::min(trunc_bounded(f.cx + h), f.x1);
    std::uint8_t* row = buffer + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    // Stepped rather than converted from x each time: the conversion would tie
    // every pixel to the previous one's division. Exact, as cx is a multiple
    // of 0.5.
    float dx = static_cast<float>(from) + 0.5f - f.cx;
    for (int x = from; x <= to; ++x, dx += 1.0f) {
      const float kk = (dx * dx + e) / r2;
      if (!(kk < 1.0f)) continue;
      float fall = 0.0f;
      if (rational) {
        fall = (1.0f / (kk * q + 1.0f) - base) * scale;
      } else {
        const float t = 1.0f - kk;
        fall = t * t * k;
      }
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      if (simple) {
        const int r = p[0] + static_cast<int>(red * fall);
        const int g = p[1] + static_cast<int>(green * fall);
        const int b = p[2] + static_cast<int>(blue * fall);
        p[0] = static_cast<std::uint8_t>(r < 255 ? r : 255);
        p[1] = static_cast<std::uint8_t>(g < 255 ? g : 255);
        p[2] = static_cast<std::uint8_t>(b < 255 ? b : 255);
        continue;
      }
      // A degenerate softness gives no finite falloff: nothing is added.
      if (!std::isfinite(fall)) continue;
      p[0] = add_channel(p[0], red * fall);
      p[1] = add_channel(p[1], green * fall);
      p[2] = add_channel(p[2], blue * fall);
    }
  }
}

void draw_light_halos(float factor) {
  const std::vector<WorldLight>& halos = halo_lights();
  if (halos.empty() || !(factor > 0.01f)) return;
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const int w = layout.logical_width / 2;
  const int h = layout.logical_height / 2;
  if (w < 1 || h < 1) return;
  HaloOverlay& o = overlay();
  if (w != o.width || h != o.height) {
    o.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (std::size_t i = 3; i < o.pixels.size(); i += 4) o.pixels[i] = 255;
    o.width = w;
    o.height = h;
    o.right = -1;
    o.bottom = -1;
  }
  clear_dirty_rect(o);

  int left = w;
  int top = h;
  int right = -1;
  int bottom = -1;
  for (const WorldLight& halo : halos) {
    WorldLight copy = halo;
    copy.red = trunc_bounded(static_cast<float>(halo.red) * factor);
    copy.green = trunc_bounded(static_cast<float>(halo.green) * factor);
    copy.blue = trunc_bounded(static_cast<float>(halo.blue) * factor);
    LightFootprint f;
    if (!light_footprint(copy, w, h, f)) continue;
    left = std::min(left, f.x0);
    top = std::min(top, f.y0);
    right = std::max(right, f.x1);
    bottom = std::max(bottom, f.y1);
    splat_light(o.pixels.data(), w, h, copy);
  }
  o.left = left;
  o.top = top;
  o.right = right;
  o.bottom = bottom;
  if (right < left) return;
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  renderer->draw_pixels(0, 0, layout.logical_width, layout.logical_height, o.pixels.data(), w, h,
                        1);
}
