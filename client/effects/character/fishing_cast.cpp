/*
 * Turns fishing notices into entries keyed by character id, and derives a cast's timing and
 * geometry from them. on_state_notify creates, updates and erases entries; is_stale, flight_ms and
 * cast_ms judge an entry without changing it. The pose, rod and line functions work on their
 * arguments alone. Both tables are handed out by reference, so other code reads and writes the
 * same entries, and reset_tables empties the two together.
 */
#include "client/effects/character/fishing_cast.h"

#include <algorithm>
#include <cmath>

#include "client/base/static_reset.h"
#include "client/assets/clock.h"
#include "common/message_reader.h"

namespace fishing {
namespace {

// A cast phase outlives its duration by this much before it is given up;
// other phases have a fixed life.
constexpr std::uint32_t kCastGraceMs = 4000;
constexpr std::uint32_t kBiteGraceMs = 3000;
constexpr std::uint32_t kOpenBiteSilenceMs = 12000;
constexpr std::uint32_t kOtherPhaseMs = 1600;

// Comes to 96.25 ms a tile, so the limits below take hold under about 2.6 tiles and above about
// 15.6.
constexpr float kFlightPerTileMs = 0.77f * 0.125f * 1000.0f;
constexpr float kMinFlightMs = 250.0f;
constexpr float kMaxFlightMs = 1500.0f;
// The rod swings this long before the bobber leaves it.
constexpr float kPlainSwingMs = 516.0f;
constexpr float kPoseSwingMs = 983.3333f;

constexpr float kGripX = 10.0f;
constexpr float kGripY = 79.0f;

constexpr float kIdleRodAngle = 0.4537856f;
constexpr int kIdleGripShift = 9;
constexpr float kIdleGripFraction = 0.53f;

// The variable exists for its initialiser, which registers the reset before any notice is handled.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_tables(); });

}  // namespace

// Built on first use, so a caller running during static initialisation still gets a constructed
// table.
std::unordered_map<std::uint16_t, cast_state>& state_table() {
  static std::unordered_map<std::uint16_t, cast_state> table;
  return table;
}

std::unordered_map<std::uint16_t, rod_overlay>& rod_overlays() {
  static std::unordered_map<std::uint16_t, rod_overlay> table;
  return table;
}

void on_state_notify(const qm::common::MessageReader& message) {
  on_state_notify(message, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
}

// The id and phase are enough for a removal, which returns before the positions are read. Other
// phases create the entry if it is new and otherwise update it in place, so the pose fields
// already in it survive.
void on_state_notify(const qm::common::MessageReader& message, std::uint32_t now_ms) {
  const std::uint16_t id = message.u16(6);
  const std::uint8_t state = message.u8(8);
  auto& table = state_table();
  if (state == kRemove) {
    table.erase(id);
    return;
  }
  const std::uint16_t bobber_x = message.u16(14);
  const std::uint16_t bobber_y = message.u16(16);
  const auto [it, created] = table.try_emplace(id);
  cast_state& entry = it->second;
  // A repeated notice of the same phase must not restart its countdown.
  if (created || entry.state != state || entry.bobber_x != bobber_x || entry.bobber_y != bobber_y) {
    // Going from cast to bite restarts the clock, as does a moved bobber; a plain repeat moves
    // updated_ms alone.
    entry.start_ms = now_ms;
  }
  entry.state = state;
  entry.fisher_x = message.u16(10);
  entry.fisher_y = message.u16(12);
  entry.bobber_x = bobber_x;
  entry.bobber_y = bobber_y;
  entry.updated_ms = now_ms;
  // Other phases leave the last duration and tier standing.
  if (state == kCast || state == kBite) entry.duration_ms = message.u16(18);
  if (state == kBite) entry.tier = message.u8(9);
}

// An angler who has left the tile is stale at once, whatever the phase.
bool is_stale(const cast_state& entry, int tile_x, int tile_y, std::uint32_t now_ms) {
  if (tile_x != entry.fisher_x || tile_y != entry.fisher_y) return true;
  // Unsigned subtraction stays right when the 32-bit clock wraps: a start 16 ms before the wrap
  // and a now 16 ms after it give 32.
  const std::uint32_t elapsed = now_ms - entry.start_ms;
  switch (entry.state) {
    case kCast: return elapsed > entry.duration_ms + kCastGraceMs;
    case kBite:
      if (entry.duration_ms != 0) return elapsed > entry.duration_ms + kBiteGraceMs;
      // A bite without a duration has no end to count to, so it lives for as long as notices keep
      // refreshing updated_ms.
      return now_ms - entry.updated_ms > kOpenBiteSilenceMs;
    default: return elapsed > kOtherPhaseMs;
  }
}

float flight_ms(const cast_state& entry) {
  const float dx = static_cast<float>(entry.bobber_x) - static_cast<float>(entry.fisher_x);
  const float dy = static_cast<float>(entry.bobber_y) - static_cast<float>(entry.fisher_y);
  // Five tiles take 481.25 ms; one tile would take 96.25 and is raised to 250.
  return std::clamp(std::hypot(dx, dy) * kFlightPerTileMs, kMinFlightMs, kMaxFlightMs);
}

float cast_ms(const cast_state& entry) {
  return flight_ms(entry) + (entry.pose_active != 0 ? kPoseSwingMs : kPlainSwingMs);
}

// Three eased stretches that join without a jump: 26 to -60 degrees by 360 ms, on to 48 by 600,
// then back to 0 by 980. The last one overshoots to about -4 degrees before it settles.
curve_pose cast_curve(float t) {
  if (t < 360.0f) {
    const float p = t / 360.0f;
    const float q = p < 0.5f ? 2.0f * p * p : 1.0f - (2.0f - 2.0f * p) * (2.0f - 2.0f * p) / 2.0f;
    return {26.0f - 86.0f * q, 0.53f, -9.0f, 0.0f};
  }
  if (t < 600.0f) {
    const float p = (t - 360.0f) / 240.0f;
    const float q = 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);
    return {108.0f * q - 60.0f, 0.53f + 0.05f * q, 9.0f * q - 9.0f, 0.0f};
  }
  if (t < 980.0f) {
    const float u = (t - 600.0f) / 380.0f - 1.0f;
    const float f = 1.0f + 2.6f * u * u * u + 1.6f * u * u;
    return {48.0f - 48.0f * f, 0.58f, 0.0f, 0.0f};
  }
  return {0.0f, 0.58f, 0.0f, 0.0f};
}

// Mirroring negates both the x offset and the angle, which reflects the rod about the grip's
// vertical. At angle 0 the tip (48, 3) lies 38 right and 76 above the grip, or 38 left when
// mirrored.
point rod_point(float grip_x, float grip_y, bool mirror, float angle, float px, float py) {
  const float s = mirror ? -1.0f : 1.0f;
  const float alpha = s * angle;
  const float lx = (px - kGripX) * s;
  const float ly = py - kGripY;
  return {grip_x + lx * std::cos(alpha) - ly * std::sin(alpha), grip_y + lx * std::sin(alpha) + ly * std::cos(alpha)};
}

// The root of the determinant's size, so a mirrored map still gives a positive scale.
float affine::scale() const { return std::sqrt(std::fabs(a * e - d * b)); }

point scene_transforms::map(point p, float t) const {
  const point pa = a.map(p);
  const point pb = b.map(p);
  return {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y)};
}

std::array<point, kLinePoints> line_points(point p0, point p1, float sag, const scene_transforms& transforms,
                                           float t0, float t1) {
  // A quadratic curve passes halfway between its chord and its control point, so the control point
  // drops twice the sag.
  const point c{(p0.x + p1.x) / 2.0f, (p0.y + p1.y) / 2.0f + 2.0f * sag};
  std::array<point, kLinePoints> out{};
  constexpr int kSegments = kLinePoints - 1;
  for (int k = 0; k <= kSegments; ++k) {
    const float s = static_cast<float>(k) / static_cast<float>(kSegments);
    const float u = 1.0f - s;
    const point p{u * u * p0.x + 2.0f * s * u * c.x + s * s * p1.x, u * u * p0.y + 2.0f * s * u * c.y + s * s * p1.y};
    out[static_cast<std::size_t>(k)] = transforms.map(p, t0 + (t1 - t0) * s);
  }
  return out;
}

hand_rod rod_in_hand_pose(int left, int top, int right, int bottom, int direction) {
  const int centre = static_cast<int>(std::round((left + right) * 0.5));
  hand_rod rod;
  // Directions below 6 hold the rod left of centre, the rest right of it and mirrored; this test
  // and the mirror test must agree. A box 100..140 by 50..150 facing 3 puts the grip at (111,
  // 103).
  rod.grip.x = static_cast<float>(direction < 6 ? centre - kIdleGripShift : centre + kIdleGripShift);
  rod.grip.y = std::round(static_cast<float>(bottom - top) * kIdleGripFraction + static_cast<float>(top));
  rod.mirror = direction > 5;
  rod.angle = kIdleRodAngle;
  return rod;
}

void reset_tables() {
  state_table().clear();
  rod_overlays().clear();
}

}  // namespace fishing
