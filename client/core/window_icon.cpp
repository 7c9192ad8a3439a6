// Drawn in code so the program carries no image file for it: a gold ring on
// a dark ground with a transparent border.
#include "client/core/window_icon.h"

#include <array>
#include <cmath>

namespace {

std::array<std::uint8_t, kWindowIconSize * kWindowIconSize * 4> make_icon() {
  std::array<std::uint8_t, kWindowIconSize * kWindowIconSize * 4> pixels{};
  const float centre = (kWindowIconSize - 1) / 2.0f;
  for (unsigned y = 0; y < kWindowIconSize; ++y) {
    for (unsigned x = 0; x < kWindowIconSize; ++x) {
      const float distance = std::hypot(x - centre, y - centre);
      std::uint8_t* p = &pixels[(y * kWindowIconSize + x) * 4];
      if (distance > 15.5f) continue;
      const bool ring = distance > 10.5f && distance < 14.0f;
      p[0] = ring ? 212 : 28;
      p[1] = ring ? 168 : 24;
      p[2] = ring ? 64 : 32;
      p[3] = 255;
    }
  }
  return pixels;
}

}  // namespace

const std::uint8_t* window_icon_rgba() {
  static const auto icon = make_icon();
  return icon.data();
}
