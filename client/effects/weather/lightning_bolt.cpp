#include "client/effects/weather/weather_fx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/render/renderer.h"

namespace {

constexpr int kMaxBoltSegments = 100;

LightningSource& lightning_source() {
  static LightningSource source;
  return source;
}
[[maybe_unused]] const bool kLightningReset =
    qm::shared::register_static_reset([] { lightning_source() = nullptr; });

// A value in -limit..limit.
int swing(int limit) {
  if (limit < 0) limit = -limit;
  if (limit == 0) return 0;
  const int span = 2 * limit + 1;
  int v = qm::shared::rand_value() % span;
  if (v < 0) v = -v;
  return v - limit;
}

}  // namespace

void WeatherFx::set_lightning_source(LightningSource source) {
  lightning_source() = std::move(source);
}

void WeatherFx::spawn_lightning(int start_x, int start_y, int end_x, int end_y, int jitter_a,
                                int jitter_b, int style, int segment_length, int colour_flag) {
  if (lightning_source()) {
    lightning_source()(LightningBolt{start_x, start_y, end_x, end_y, jitter_a, jitter_b, style,
                                     segment_length, colour_flag});
    return;
  }
  if (renderer_ == nullptr || effect_sprites_ == nullptr) return;
  const double dx = end_x - start_x;
  const double dy = end_y - start_y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const int step = segment_length > 0 ? segment_length : 1;
  const int segments = std::clamp(static_cast<int>(length / step), 1, kMaxBoltSegments);

  using qm::shared::render::ColoredSegment;
  using qm::shared::render::RgbaColor;
  const RgbaColor colour = colour_flag == 0 ? RgbaColor{70, 60, 140, 220}
                                            : RgbaColor{210, 225, 255, 230};
  const bool main_bolt = style == 1;
  std::array<ColoredSegment, kMaxBoltSegments * 2> lines;
  int count = 0;
  int px = start_x;
  int py = start_y;
  for (int i = 1; i <= segments; ++i) {
    int nx = start_x + static_cast<int>(dx * i / segments);
    int ny = start_y + static_cast<int>(dy * i / segments);
    // The bolt ends where it was sent; only the joints wander.
    if (i < segments) {
      nx += swing(jitter_a);
      ny += swing(jitter_b);
    }
    lines[static_cast<std::size_t>(count++)] = ColoredSegment{px, py, nx, ny, colour};
    if (main_bolt) {
      lines[static_cast<std::size_t>(count++)] = ColoredSegment{px + 1, py, nx + 1, ny, colour};
    }
    px = nx;
    py = ny;
  }
  renderer_->draw_lines(lines.data(), count, true);
}
