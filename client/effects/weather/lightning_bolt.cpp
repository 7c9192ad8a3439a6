#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/renderer.h"

namespace {

using qm::shared::render::ColoredSegment;
using qm::shared::render::RgbaColor;

constexpr int kMaxBoltSegments = 100;
constexpr int kLinesPerThickSegment = 13;
constexpr int kGuideStepsPerSegment = 10;
constexpr int kSteer = 5;
constexpr int kCloseEnough = 5;

constexpr RgbaColor kCoreBright{123, 60, 165, 255};
constexpr RgbaColor kCoreDark{15, 15, 20, 255};
constexpr RgbaColor kInnerGlow{50, 50, 100, 255};
constexpr RgbaColor kOuterGlow{30, 30, 100, 255};
constexpr RgbaColor kDiagonalShade{0, 0, 30, 255};
constexpr RgbaColor kThinBolt{50, 50, 200, 128};

struct Offset {
  int dx;
  int dy;
  const RgbaColor* colour;
};
constexpr Offset kGlow[kLinesPerThickSegment - 1] = {
    {-1, 0, &kInnerGlow},     {1, 0, &kInnerGlow},      {0, -1, &kInnerGlow},
    {0, 1, &kInnerGlow},      {-2, 0, &kOuterGlow},     {2, 0, &kOuterGlow},
    {0, -2, &kOuterGlow},     {0, 2, &kOuterGlow},      {-1, -1, &kDiagonalShade},
    {1, -1, &kDiagonalShade}, {1, 1, &kDiagonalShade},  {-1, 1, &kDiagonalShade},
};

// Sized once for the longest bolt and filled anew by every bolt.
std::vector<ColoredSegment>& bolt_lines() {
  static std::vector<ColoredSegment> lines(
      static_cast<std::size_t>(kMaxBoltSegments * kLinesPerThickSegment));
  return lines;
}

// Points are kept wide so that bolts near the i32 edges saturate rather
// than wrap.
std::int32_t to_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

struct Point {
  std::int64_t x;
  std::int64_t y;
};

// The Bresenham walk from a towards b, `steps` steps or major + 1 at most.
Point guide_point(Point a, Point b, std::int64_t steps) {
  const std::int64_t dx = std::llabs(b.x - a.x);
  const std::int64_t dy = std::llabs(b.y - a.y);
  const std::int64_t sx = b.x < a.x ? -1 : 1;
  const std::int64_t sy = b.y < a.y ? -1 : 1;
  const bool x_major = dx >= dy;
  const std::int64_t major = x_major ? dx : dy;
  const std::int64_t minor = x_major ? dy : dx;
  if (major == 0) return a;
  const std::int64_t n = std::min(steps, major + 1);
  // The error term gains the minor distance each step and moves the minor
  // axis whenever it exceeds the major one, so it stays in (0, major]: after
  // n steps the minor axis has moved ceil(n·minor / major) - 1 times.
  // Screen-sized bolts stay well inside 64 bits; only bolts near the i32
  // edges need the wide product (and its library division).
  std::int64_t minor_steps = 0;
  if (n < (std::int64_t{1} << 31) && minor < (std::int64_t{1} << 31)) {
    const std::int64_t total = n * minor;
    minor_steps = total == 0 ? 0 : (total - 1) / major;
  } else {
    const __int128 total = static_cast<__int128>(n) * minor;
    minor_steps = total == 0 ? std::int64_t{0} : static_cast<std::int64_t>((total - 1) / major);
  }
  if (x_major) return {a.x + sx * n, a.y + sy * minor_steps};
  return {a.x + sx * minor_steps, a.y + sy * n};
}

int sign(std::int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// 1 north .. 8 north-west clockwise, 0 on the spot; screen y grows down.
int compass(int sx, int sy) {
  if (sx == 0) return sy < 0 ? 1 : (sy > 0 ? 5 : 0);
  if (sy == 0) return sx > 0 ? 3 : 7;
  if (sx > 0) return sy < 0 ? 2 : 4;
  return sy > 0 ? 6 : 8;
}

int direction_to(Point from, Point to, bool bright) {
  if (bright) return compass(sign(to.x - from.x), sign(to.y - from.y));
  const int dx = static_cast<std::int16_t>(static_cast<std::uint16_t>(to.x - from.x));
  const int dy = static_cast<std::int16_t>(static_cast<std::uint16_t>(to.y - from.y));
  if (dy == 0) return compass(sign(dx), 0);
  if (dx == 0) return compass(0, sign(dy));
  if (std::abs(dy) >= 3 * std::abs(dx)) return compass(0, sign(dy));
  if (std::abs(dx) >= 4 * std::abs(dy)) return compass(sign(dx), 0);
  return compass(sign(dx), sign(dy));
}

void steer(int direction, std::int64_t& jx, std::int64_t& jy) {
  static constexpr int kStepX[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kStepY[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
  jx += kSteer * kStepX[direction];
  jy += kSteer * kStepY[direction];
}

// Writes the segment's lines at `out` and returns the slot after them.
ColoredSegment* append_segment(ColoredSegment* out, Point a, Point b, int kind, bool bright) {
  const std::int32_t x0 = to_i32(a.x), y0 = to_i32(a.y), x1 = to_i32(b.x), y1 = to_i32(b.y);
  if (kind == 2) {
    *out++ = {x0, y0, x1, y1, kThinBolt};
    return out;
  }
  *out++ = {x0, y0, x1, y1, bright ? kCoreBright : kCoreDark};
  // Two pixels inside the i32 range no glow line needs saturating.
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min() + 2;
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max() - 2;
  if (std::min({a.x, a.y, b.x, b.y}) >= kLow && std::max({a.x, a.y, b.x, b.y}) <= kHigh) {
    for (const Offset& o : kGlow) *out++ = {x0 + o.dx, y0 + o.dy, x1 + o.dx, y1 + o.dy, *o.colour};
    return out;
  }
  for (const Offset& o : kGlow) {
    *out++ = {to_i32(a.x + o.dx), to_i32(a.y + o.dy), to_i32(b.x + o.dx), to_i32(b.y + o.dy),
              *o.colour};
  }
  return out;
}

}  // namespace

void WeatherFx::spawn_lightning(int start_x, int start_y, int target_x, int target_y,
                                int jitter_x, int jitter_y, int kind, int limit, int bright) {
  if (renderer_ == nullptr || effect_sprites_ == nullptr) return;
  kind = static_cast<std::uint8_t>(kind);
  if (kind != 1 && kind != 2) return;
  const bool is_bright = bright != 0;
  // A negative limit would leave no range to clamp to.
  const std::int64_t reach = std::max(limit, 0);

  const Point start{start_x, start_y};
  const Point target{target_x, target_y};
  const std::int64_t major =
      std::max(std::llabs(target.x - start.x), std::llabs(target.y - start.y));
  // Ten guide steps a segment never bring a target past 994 px within reach
  // before the segment cap, so those take the stride that puts the guide on
  // the target by the last segment.
  const std::int64_t last = kMaxBoltSegments - 1;
  const std::int64_t near_reach = kGuideStepsPerSegment * last + kCloseEnough - 1;
  const std::int64_t stride =
      major <= near_reach ? kGuideStepsPerSegment : (major + 1 + last - 1) / last;

  std::vector<ColoredSegment>& lines = bolt_lines();
  ColoredSegment* end = lines.data();
  Point from = start;
  Point to = start;
  std::int64_t jx = jitter_x;
  std::int64_t jy = jitter_y;
  for (int m = 0; m < kMaxBoltSegments; ++m) {
    end = append_segment(end, from, to, kind, is_bright);
    const Point guide = guide_point(start, target, std::max<std::int64_t>(stride * m, 1));
    steer(direction_to(to, guide, is_bright), jx, jy);
    jx = std::clamp(jx, -reach, reach);
    jy = std::clamp(jy, -reach, reach);
    from = to;
    to = {to.x + jx, to.y + jy};
    if (std::llabs(guide.x - target.x) < kCloseEnough &&
        std::llabs(guide.y - target.y) < kCloseEnough) {
      break;
    }
  }
  renderer_->draw_lines(lines.data(), static_cast<std::int32_t>(end - lines.data()), true);

  if (kind != 1 || !effect_sprites_->contains(kBoltSparkKey)) return;
  qm::shared::sprite::ISprite* spark = effect_sprites_->get(kBoltSparkKey);
  if (spark == nullptr) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = is_bright ? 1.0f : 0.75f;
  params.blend_mode = is_bright ? 1u : 0u;
  spark->draw(to_i32(to.x), to_i32(to.y), qm::shared::rand_value() % 2, &params);
}
