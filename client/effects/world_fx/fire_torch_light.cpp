// The fire torch's light in a dark map: the circle it opens in the darkness
// mask and the warm ring that runs along the circle's edge while it grows.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/effects/world_fx/fire_torch.h"

namespace {

constexpr float kRiseMs = 1800.0f;
// Width of the soft rim inside the circle's edge, in screen pixels.
constexpr float kRim = 170.0f;
// How far the warm ring reaches beyond the edge.
constexpr float kRingOutside = 42.5f;
// The ring buffer is the caller's half-screen lighting buffer; nothing larger is made.
constexpr int kMostSide = 4096;

// The light's circle in screen pixels: r reaches the farthest screen corner
// plus 10 beyond the rim at level 1.
struct Circle {
  float r = 0.0f;
  float inner = 0.0f;
};

Circle circle_at(float level, int screen_w, int screen_h, float cx, float cy) {
  const auto w = static_cast<float>(screen_w);
  const auto h = static_cast<float>(screen_h);
  const float far = std::hypot(std::max(w - cx, cx), std::max(h - cy, cy)) + 10.0f;
  Circle c;
  c.r = (far + kRim) * level;
  c.inner = std::max(c.r - kRim, 0.0f);
  return c;
}

// The columns whose cell centres lie within `radius` of the centre on a row
// dy away, clipped to the row; false when none do.
bool chord(float radius, float dy, float cx, float cw, int w, int& first, int& last) {
  if (!(std::fabs(dy) < radius)) return false;
  const float e = std::sqrt(radius * radius - dy * dy);
  const float lo = std::ceil((cx - e) / cw - 0.5f);
  const float hi = std::floor((cx + e) / cw - 0.5f);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  first = static_cast<int>(std::max(lo, 0.0f));
  last = static_cast<int>(std::min(hi, static_cast<float>(w - 1)));
  return first <= last;
}

float ramp(float t) { return t < 0.75f ? t / 0.75f : (1.0f - t) / 0.25f; }

std::vector<std::uint8_t>& ring_buffer() {
  static std::vector<std::uint8_t> buffer;
  return buffer;
}

}  // namespace

void fire_torch_reveal(std::uint8_t* mask, std::size_t mask_bytes, int mask_w, int mask_h,
                       int screen_w, int screen_h, float cx, float cy, std::uint32_t now) {
  const float level = fire_torch_light_level(now);
  if (!(level > 0.0f) || mask == nullptr || mask_w < 1 || mask_h < 1 || screen_w < 1 ||
      screen_h < 1) {
    return;
  }
  const std::size_t row_bytes = static_cast<std::size_t>(mask_w) * 4;
  if (mask_bytes / row_bytes < static_cast<std::size_t>(mask_h)) return;
  const Circle c = circle_at(level, screen_w, screen_h, cx, cy);
  const float band = std::max(c.r - c.inner, 1.0f);
  const float cw = static_cast<float>(screen_w) / static_cast<float>(mask_w);
  const float ch = static_cast<float>(screen_h) / static_cast<float>(mask_h);
  for (int i = 0; i < mask_h; ++i) {
    std::uint8_t* row = mask + static_cast<std::size_t>(i) * row_bytes;
    const float dy = (static_cast<float>(i) + 0.5f) * ch - cy;
    int first = 0;
    int last = 0;
    if (chord(c.inner, dy, cx, cw, mask_w, first, last)) {
      std::fill(row + static_cast<std::size_t>(first) * 4,
                row + static_cast<std::size_t>(last + 1) * 4, std::uint8_t{255});
    }
    if (!chord(c.r, dy, cx, cw, mask_w, first, last)) continue;
    for (int j = first; j <= last; ++j) {
      const float dx = (static_cast<float>(j) + 0.5f) * cw - cx;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < c.inner || !(d < c.r)) continue;
      const float f = (c.r - d) / band;
      std::uint8_t* cell = row + static_cast<std::size_t>(j) * 4;
      for (int k = 0; k < 3; ++k) {
        const float v = static_cast<float>(cell[k]);
        cell[k] = static_cast<std::uint8_t>(std::min(v + (255.0f - v) * f + 0.5f, 255.0f));
      }
    }
  }
}

const std::uint8_t* fire_torch_ring_glow(int w, int h, int screen_w, int screen_h, float cx,
                                         float cy, std::uint32_t now) {
  const FireTorchState& s = fire_torch_state();
  if (!s.lit || w < 1 || h < 1 || w > kMostSide || h > kMostSide || screen_w < 1 ||
      screen_h < 1) {
    return nullptr;
  }
  const std::int64_t since =
      static_cast<std::int64_t>(now) - static_cast<std::int64_t>(s.level_start);
  const float p = static_cast<float>(since) / kRiseMs;
  if (!(p >= 0.0f && p < 1.0f)) return nullptr;
  const Circle c = circle_at(fire_torch_light_level(now), screen_w, screen_h, cx, cy);
  const float strength = (1.0f - p) * 0.2475f;
  const float outer = c.r + kRingOutside;

  std::vector<std::uint8_t>& buffer = ring_buffer();
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (buffer.size() != size) buffer.resize(size);
  for (std::size_t i = 0; i < size; i += 4) {
    buffer[i] = buffer[i + 1] = buffer[i + 2] = 0;
    buffer[i + 3] = 255;
  }
  const float cw = static_cast<float>(screen_w) / static_cast<float>(w);
  const float ch = static_cast<float>(screen_h) / static_cast<float>(h);
  for (int i = 0; i < h; ++i) {
    const float dy = (static_cast<float>(i) + 0.5f) * ch - cy;
    int first = 0;
    int last = 0;
    if (!chord(outer, dy, cx, cw, w, first, last)) continue;
    std::uint8_t* row = buffer.data() + static_cast<std::size_t>(i) * w * 4;
    for (int j = first; j <= last; ++j) {
      const float dx = (static_cast<float>(j) + 0.5f) * cw - cx;
      const float v = std::sqrt(dx * dx + dy * dy);
      if (!(v > c.inner && v < outer)) continue;
      const float k = strength * ramp((v - c.inner) / (outer - c.inner));
      std::uint8_t* cell = row + static_cast<std::size_t>(j) * 4;
      const float add[3] = {255.0f * k, 150.0f * k, 60.0f * k};
      for (int n = 0; n < 3; ++n) {
        cell[n] = static_cast<std::uint8_t>(std::min(static_cast<float>(cell[n]) + add[n], 255.0f));
      }
    }
  }
  return buffer.data();
}
