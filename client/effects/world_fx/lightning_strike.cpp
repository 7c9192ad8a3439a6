// The lightning record, a strike's start and the bolt's jagged shape. The
// world effect pass builds the bolt; CGame::draw_lightning draws and ends it.
#include "client/effects/world_fx/lightning_strike.h"

#include <algorithm>
#include <cmath>

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {
namespace {

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_lightning(); });

constexpr int kSubdivisions = 5;  // 2^5 = 32 segments

}  // namespace

LightningState& lightning_state() {
  static LightningState state;
  return state;
}

void reset_lightning() { lightning_state() = LightningState{}; }

void start_lightning_strike(float x, float y) {
  // Checked before anything changes, so an unusable position leaves a running strike as it is.
  if (!usable_world_position(x, y)) return;
  world_fissures().push_back(make_fissure(x, y, 2.0f, 1.0f));
  trim_world_fissures();
  // Also clears `built` and the old bolt, so the previous strike's shape is not drawn at the new
  // point.
  reset_lightning();
  LightningState& s = lightning_state();
  s.active = true;
  // Cut to 32 bits just as draw_lightning() cuts its reading, so their unsigned difference is the
  // age even across a wrap.
  s.start = static_cast<std::uint32_t>(get_time_ms());
  s.strike_x = x;
  s.strike_y = y;
  s.sparks.reserve(kLightningSparks);
  for (int i = 0; i < kLightningSparks; ++i) {
    // From 189 to 351 degrees: upward on the screen.
    const float angle = 3.2986722f + 2.8274336f * qm::shared::rand_fraction();
    const float speed_x = 90.0f + 170.0f * qm::shared::rand_fraction();
    const float speed_y = 120.0f + 200.0f * qm::shared::rand_fraction();
    // The two axes have separate speeds, so the spray is an uneven fan. The sine is negative over
    // this range, which sends each spark upward at first.
    s.sparks.push_back({speed_x * std::cos(angle), speed_y * std::sin(angle)});
  }
}

// Splits a straight line at its midpoint five times, shifting each new midpoint at random, then
// may call itself for branches. The end points stay exact, so the trunk meets the struck point.
void build_lightning_bolt(float x0, float y0, float x1, float y1, float displacement,
                          std::int32_t depth, std::vector<BoltSegment>& out, float width) {
  std::vector<BoltSegment> list{{x0, y0, x1, y1, width}};
  float h = displacement;
  for (int pass = 0; pass < kSubdivisions; ++pass) {
    std::vector<BoltSegment> next;
    next.reserve(list.size() * 2);
    for (const BoltSegment& s : list) {
      const float mx = (s.x0 + s.x1) / 2.0f + (2.0f * h * qm::shared::rand_fraction() - h);
      // Vertical shifts are about a third of the horizontal ones, so the bolt zigzags sideways
      // more than it doubles back.
      const float my = (s.y0 + s.y1) / 2.0f + (2.0f * h * qm::shared::rand_fraction() - h) * 0.35f;
      next.push_back({s.x0, s.y0, mx, my, width});
      next.push_back({mx, my, s.x1, s.y1, width});
    }
    list = std::move(next);
    // Finer passes bend less: a displacement of 100 runs 100, 55, 30.25, about 16.6 and 9.2.
    h *= 0.55f;
  }
  // Branches append to `out` while the loop below walks the local `list`, so growth of `out`
  // cannot invalidate the loop.
  out.insert(out.end(), list.begin(), list.end());
  if (depth <= 0) return;

  const int count = static_cast<int>(list.size());
  const float p = depth > 1 ? 0.1f : 0.07f;
  const float heading = std::atan2(y1 - y0, x1 - x0);
  const float span = std::hypot(x1 - x0, y1 - y0);
  // Of 32 segments only 2 to 27 may branch, which keeps both ends of the line bare.
  for (int k = 2; k <= count - 5; ++k) {
    const BoltSegment& s = list[static_cast<std::size_t>(k)];
    if (qm::shared::rand_fraction() >= p) continue;
    const float angle = heading + 1.8f * qm::shared::rand_fraction() - 0.9f;
    // Between 15 and 38 percent of this line's span.
    const float length = (0.23f * qm::shared::rand_fraction() + 0.15f) * span;
    const float ex = s.x0 + length * std::cos(angle);
    const float ey = s.y0 + length * std::sin(angle);
    // Branches stay above the struck point.
    if (ey <= y1 - 8.0f) {
      // The smaller depth ends the recursion; branches are also thinner and less jagged than their
      // parent.
      build_lightning_bolt(s.x0, s.y0, ex, ey, 0.4f * displacement, depth - 1, out, 0.55f * width);
    }
  }
}

float lightning_brightness(std::uint32_t elapsed) {
  if (elapsed < 70) return 1.0f;
  if (elapsed < 130) return 0.35f;
  if (elapsed < 260) return 1.0f;
  // Falls in a line from 260 ms: at 380 it is 1 - 120 / 240 = 0.5, at 500 it is 0.
  return std::clamp(1.0f - (static_cast<float>(elapsed) - 260.0f) / 240.0f, 0.0f, 1.0f);
}

}  // namespace qm::shared::effects
