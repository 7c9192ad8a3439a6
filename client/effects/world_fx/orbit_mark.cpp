// The mark's clock starts when the object is first drawn, so a character
// walking back into view fades its mark in rather than popping it.
#include "client/effects/world_fx/orbit_mark.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/ui/hud/guide_map_layers.h"
#include "common/easing.h"

namespace qm::client::orbit_mark {
namespace {

using qm::shared::sprite::ISprite;

// Times in milliseconds: first starts the fade and all the motion, last is the latest draw.
struct Seen {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

constexpr float kLift = 31.0f;
constexpr int kOrbiters = 5;
constexpr float kOrbitRadius = 11.0f;
constexpr float kOrbitFlatten = 0.42f;
constexpr float kTurnPerSecond = 1.6f;
constexpr float kNearAlpha = 0.95f;
constexpr float kFarAlpha = 0.4f;
constexpr int kSparkles = 3;
constexpr int kSparkleFrame = 6;
constexpr float kSparklePeriodMs = 700.0f;
constexpr float kSparkleSwayMs = 900.0f;
constexpr float kSparkleSpread = 1.3f;
constexpr float kLeastAlpha = 0.003f;

std::unordered_map<std::int32_t, Seen> g_seen;

void reset_seen() { g_seen.clear(); }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_seen);

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Splits the place into a whole pixel and a remainder from 0 up to 1. Floor matters left of zero:
// -2.25 becomes -3 plus 0.75, where a plain cast would give -2 and a negative offset.
void draw_frame(ISprite& sprite, int frame, float x, float y, float alpha) {
  if (alpha <= kLeastAlpha) return;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  qm::shared::sprite::SpriteDrawParams p;
  p.alpha = std::min(alpha, 1.0f);
  p.offset_x = x - fx;
  p.offset_y = y - fy;
  sprite.draw(static_cast<int>(fx), static_cast<int>(fy), frame, &p);
}

void draw(CGame& game, std::int32_t object_id, int x, int y, int label_height) {
  ISprite& sprite = qm::hud::sprite_or_null(game.effect_sprites, static_cast<std::uint64_t>(kSprite));
  // Frames 0 to 6 are used below, so one check covers them all.
  if (sprite.frame_count() < kFramesNeeded) return;

  const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
  const auto [it, inserted] = g_seen.try_emplace(object_id, Seen{now, now});
  Seen& seen = it->second;
  // The gap is tested before last is overwritten. Exactly 500 ms carries on and 501 starts over,
  // which also returns the orbit to its starting angles. Subtracting in 64 bits cannot overflow.
  if (inserted || static_cast<std::int64_t>(now) - seen.last > kRestartAfterMs) seen.first = now;
  seen.last = now;
  const auto d = static_cast<float>(static_cast<std::int64_t>(now) - seen.first);

  const float h = qm::common::smooth_step(clamp01(d / kFadeInMs));
  const float ax = static_cast<float>(x);
  const float ay = static_cast<float>(y) - static_cast<float>(label_height) - kLift;
  draw_frame(sprite, 0, ax, ay, h);

  constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
  for (int i = 0; i < kOrbiters; ++i) {
    // Orbiters sit 72 degrees apart and turn 1.6 radians a second, a full round in about 3.9
    // seconds.
    const float angle = static_cast<float>(i) * kTau / kOrbiters + d / 1000.0f * kTurnPerSecond;
    const float s = std::sin(angle);
    // A positive sine lies lower on screen and reads as the near side, so it is drawn brighter.
    // Flattening limits the vertical swing to 11 * 0.42 = 4.62 pixels.
    draw_frame(sprite, i + 1, ax + std::cos(angle) * kOrbitRadius,
               ay + s * kOrbitRadius * kOrbitFlatten - 1.0f, h * (s > 0.0f ? kNearAlpha : kFarAlpha));
  }

  for (int j = 0; j < kSparkles; ++j) {
    // Sparkles run a third of a period apart. At d = 350, sparkle 0 is at p = 0.5 and sparkle 1 at
    // about 0.83.
    const float phase = static_cast<float>(j) / kSparkles + d / kSparklePeriodMs;
    const float p = phase - std::floor(phase);
    // Each cycle fades in until p = 0.3, holds until 0.5 and is gone at 1, so the jump back to 0
    // is not seen.
    const float alpha =
        std::min(1.0f - qm::common::smooth_step(clamp01((p - 0.5f) * 2.0f)), qm::common::smooth_step(clamp01(p / 0.3f))) * h;
    const auto fj = static_cast<float>(j);
    draw_frame(sprite, kSparkleFrame,
               ax + std::cos(2.1f * fj + d / kSparkleSwayMs) * kOrbitRadius * kSparkleSpread,
               ay - 3.0f + std::sin(1.7f * fj) * 4.0f, alpha);
  }
}

// The time must come from the same clock draw reads. An entry this old would restart its fade
// anyway, so dropping it does not change what is drawn.
void upkeep(std::int32_t now) {
  std::erase_if(g_seen, [now](const auto& entry) {
    return static_cast<std::int64_t>(now) - entry.second.last >= kForgetAfterMs;
  });
}

std::size_t tracked() { return g_seen.size(); }

}  // namespace qm::client::orbit_mark
