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

// The glow lines of a thick segment as offsets from its core line, colour
// and all, so a segment's lines are the core line plus a constant each.
constexpr ColoredSegment glow(int dx, int dy, RgbaColor colour) { return {dx, dy, dx, dy, colour}; }
constexpr ColoredSegment kGlow[kLinesPerThickSegment - 1] = {
    glow(-1, 0, kInnerGlow),     glow(1, 0, kInnerGlow),      glow(0, -1, kInnerGlow),
    glow(0, 1, kInnerGlow),      glow(-2, 0, kOuterGlow),     glow(2, 0, kOuterGlow),
    glow(0, -2, kOuterGlow),     glow(0, 2, kOuterGlow),      glow(-1, -1, kDiagonalShade),
    glow(1, -1, kDiagonalShade), glow(1, 1, kDiagonalShade),  glow(-1, 1, kDiagonalShade),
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

// The guide points of a bolt in turn: the Bresenham walk from a towards b
// stopped after max(stride·m, 1) steps for m = 0, 1, 2, ..., and after
// major + 1 steps at most. The error term gains the minor distance each step
// and moves the minor axis whenever it exceeds the major one, so it stays in
// (0, major]: after n steps the minor axis has moved ceil(n·minor / major) - 1
// times. That count is carried from one guide to the next as quotient and
// remainder, which also keeps bolts near the i32 edges inside 64 bits.
class GuideWalk {
 public:
  GuideWalk(Point a, Point b, std::int64_t stride) : a_(a), stride_(stride) {
    const std::int64_t dx = std::llabs(b.x - a.x);
    const std::int64_t dy = std::llabs(b.y - a.y);
    sx_ = b.x < a.x ? -1 : 1;
    sy_ = b.y < a.y ? -1 : 1;
    x_major_ = dx >= dy;
    major_ = x_major_ ? dx : dy;
    minor_ = x_major_ ? dy : dx;
    if (major_ > 0 && minor_ > 0) {
      const std::int64_t gain = stride_ * minor_;
      gain_q_ = gain / major_;
      gain_r_ = gain % major_;
      q_ = (gain - 1) / major_;
      r_ = (gain - 1) % major_;
    }
  }

  Point next() {
    const std::int64_t m = m_++;
    if (major_ == 0) return a_;
    std::int64_t n = 1;
    std::int64_t minor_steps = 0;
    if (m > 0 && stride_ * m > major_) {
      // Past the far end: ceil((major + 1)·minor / major) - 1 is the minor distance.
      n = major_ + 1;
      minor_steps = minor_;
    } else if (m > 0) {
      n = stride_ * m;
      minor_steps = q_;
      q_ += gain_q_;
      r_ += gain_r_;
      if (r_ >= major_) {
        r_ -= major_;
        ++q_;
      }
    }
    if (x_major_) return {a_.x + sx_ * n, a_.y + sy_ * minor_steps};
    return {a_.x + sx_ * minor_steps, a_.y + sy_ * n};
  }

 private:
  Point a_;
  std::int64_t stride_;
  std::int64_t sx_ = 1;
  std::int64_t sy_ = 1;
  bool x_major_ = true;
  std::int64_t major_ = 0;
  std::int64_t minor_ = 0;
  std::int64_t m_ = 0;
  // (stride·m·minor - 1) = q·major + r for the next m, and stride·minor per m.
  std::int64_t q_ = 0;
  std::int64_t r_ = 0;
  std::int64_t gain_q_ = 0;
  std::int64_t gain_r_ = 0;
};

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
// With `in_range` every point is known to lie two pixels or more inside the i32
// range, so nothing needs saturating.
ColoredSegment* append_segment(ColoredSegment* out, Point a, Point b, int kind, bool bright, bool in_range) {
  const std::int32_t x0 = in_range ? static_cast<std::int32_t>(a.x) : to_i32(a.x);
  const std::int32_t y0 = in_range ? static_cast<std::int32_t>(a.y) : to_i32(a.y);
  const std::int32_t x1 = in_range ? static_cast<std::int32_t>(b.x) : to_i32(b.x);
  const std::int32_t y1 = in_range ? static_cast<std::int32_t>(b.y) : to_i32(b.y);
  if (kind == 2) {
    *out++ = {x0, y0, x1, y1, kThinBolt};
    return out;
  }
  *out++ = {x0, y0, x1, y1, bright ? kCoreBright : kCoreDark};
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min() + 2;
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max() - 2;
  if (in_range ||
      (std::min({a.x, a.y, b.x, b.y}) >= kLow && std::max({a.x, a.y, b.x, b.y}) <= kHigh)) {
    // Unrolled, each line is the core line plus a constant: left as a loop
    // it costs half the bolt again.
#pragma GCC unroll 12
    for (const ColoredSegment& g : kGlow) {
      *out++ = {x0 + g.x1, y0 + g.y1, x1 + g.x2, y1 + g.y2, g.color};
    }
    return out;
  }
  for (const ColoredSegment& g : kGlow) {
    *out++ = {to_i32(a.x + g.x1), to_i32(a.y + g.y1), to_i32(b.x + g.x2), to_i32(b.y + g.y2), g.color};
  }
  return out;
}

struct BoltEnd {
  ColoredSegment* lines_end;
  Point spark;
};

BoltEnd build_bolt(ColoredSegment* out, Point start, Point target, std::int64_t jx, std::int64_t jy,
                   int kind, bool bright, std::int64_t reach, std::int64_t stride, bool in_range) {
  Point from = start;
  Point to = start;
  GuideWalk guides(start, target, stride);
  for (int m = 0; m < kMaxBoltSegments; ++m) {
    out = append_segment(out, from, to, kind, bright, in_range);
    const Point guide = guides.next();
    steer(direction_to(to, guide, bright), jx, jy);
    jx = std::clamp(jx, -reach, reach);
    jy = std::clamp(jy, -reach, reach);
    from = to;
    to = {to.x + jx, to.y + jy};
    if (std::llabs(guide.x - target.x) < kCloseEnough &&
        std::llabs(guide.y - target.y) < kCloseEnough) {
      break;
    }
  }
  return {out, to};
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

  // Every point lies within the segment cap's steps of the limit from the
  // start; when those stay inside the i32 range the walk need not saturate.
  constexpr std::int64_t kI32Low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kI32High = std::numeric_limits<std::int32_t>::max();
  const std::int64_t spread = reach * kMaxBoltSegments + 2;
  const bool in_range = std::min(start.x, start.y) - spread >= kI32Low &&
                        std::max(start.x, start.y) + spread <= kI32High;
  std::vector<ColoredSegment>& lines = bolt_lines();
  const BoltEnd end =
      build_bolt(lines.data(), start, target, jitter_x, jitter_y, kind, is_bright, reach, stride, in_range);
  renderer_->draw_lines(lines.data(), static_cast<std::int32_t>(end.lines_end - lines.data()), true);

  if (kind != 1 || !effect_sprites_->contains(kBoltSparkKey)) return;
  qm::shared::sprite::ISprite* spark = effect_sprites_->get(kBoltSparkKey);
  if (spark == nullptr) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = is_bright ? 1.0f : 0.75f;
  params.blend_mode = is_bright ? 1u : 0u;
  spark->draw(to_i32(end.spark.x), to_i32(end.spark.y), qm::shared::rand_value() % 2, &params);
}
