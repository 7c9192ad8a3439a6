#include "tools/dev_world/art_walk_print.h"

#include <algorithm>
#include <cmath>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// How much of the print covers the pixel: the ball of the foot and the heel
// as two soft ellipses, 0..1.
float sole(float x, float y) {
  const auto spot = [](float px, float py, float cx, float cy, float rx, float ry) {
    const float d = std::hypot((px - cx) / rx, (py - cy) / ry);
    return std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
  };
  const float ball = spot(x, y, 42.0f, 16.0f, 15.0f, 10.0f);
  const float heel = spot(x, y, 16.0f, 16.0f, 10.0f, 8.0f);
  return std::max(ball, heel);
}

}  // namespace

void write_walk_print(const std::filesystem::path& folder) {
  Canvas canvas(kWalkPrintWidth, kWalkPrintHeight);
  for (int y = 0; y < kWalkPrintHeight; ++y) {
    for (int x = 0; x < kWalkPrintWidth; ++x) {
      const float a = sole(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const auto level = [a](int c) { return static_cast<std::uint8_t>(std::lround(c * a)); };
      canvas.set(x, y, Rgb8{level(255), level(240), level(214)}, level(255));
    }
  }
  write_png(canvas, folder / kWalkPrintFile);
}

}  // namespace qm::dev_world
