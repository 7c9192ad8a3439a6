// The camera's own steps: the per-frame shake and the easing toward its
// target. Placement relative to the player lives with the world view.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/core/camera_shake.h"
#include "client/core/game_records.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/lighting/mix32.h"

namespace qm::client {

// The shake noise uses the same mixer as the weather and light layers.
std::uint32_t shake_hash(std::uint32_t n) { return mix32(n); }

float shake_noise(std::uint32_t n) {
  return 2.0f * (static_cast<float>(shake_hash(n) & 0xFFFFFFu) / 16777216.0f) - 1.0f;
}

}  // namespace qm::client

namespace {

using qm::client::shake_noise;

std::uint32_t clock_now() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Halves round away from zero.
std::int32_t round_offset(float v) { return static_cast<std::int32_t>(std::lround(v)); }

bool apply_offset(Camera& camera, std::int32_t dx, std::int32_t dy) {
  if (dx == 0 && dy == 0) return false;
  camera.x += dx;
  camera.y += dy;
  return true;
}

// Called only with j > 0: a shift of j - (r mod 2j), in -j+1..j.
std::int32_t jitter_step(std::int32_t j) {
  const int r = qm::shared::rand_value();
  return j - (r % (2 * j));
}

}  // namespace

bool Camera::step_shake() {
  const float k = kick;
  kick = 0.0f;

  if (k > 0.05f) {
    if (jitter > 0) --jitter;
    const std::uint32_t t = clock_now() / 24;
    const std::int32_t dx = round_offset(shake_noise(3u * t + 11u) * k);
    const std::int32_t dy = round_offset(shake_noise(7u * t + 5u) * k * 0.7f);
    return apply_offset(*this, dx, dy);
  }

  if (!ConfigManager::get().display.screenShake) {
    if (jitter > 0) --jitter;
    shake_duration_ms = 0;
    return false;
  }

  if (shake_duration_ms > 0 && jitter <= 0) {
    const std::uint32_t e = clock_now() - shake_start_ms;
    if (e >= shake_duration_ms) {
      shake_duration_ms = 0;
      return false;
    }
    const float p = static_cast<float>(e) / static_cast<float>(shake_duration_ms);
    const float a = (1.0f - p) * (1.0f - p) * shake_amplitude;
    const std::uint32_t u = shake_start_ms + e / 24;
    const std::int32_t dx = round_offset(shake_noise(3u * u) * a);
    const std::int32_t dy = round_offset(shake_noise(7u * u + 1u) * a * 0.7f);
    return apply_offset(*this, dx, dy);
  }

  if (jitter > 0) {
    const std::int32_t j = jitter;
    x += jitter_step(j);
    y += jitter_step(j);
    jitter = j - 1;
    return true;
  }
  return false;
}

void Camera::ease(std::uint32_t now) {
  const std::int32_t dx = target_x - x;
  const std::int32_t dy = target_y - y;
  if (dx == 0 && dy == 0) {
    ease_ms = now;
    return;
  }
  // A time before the last step wraps to a huge gap and snaps like a pause.
  const double dt = static_cast<double>(now - ease_ms) * 0.001;
  ease_ms = now;
  if (dt > 0.0 && dt <= 0.5 && std::abs(dx) <= 128 && std::abs(dy) <= 128) {
    const double k = 1.0 - std::exp(-18.0 * dt);
    const auto mx = static_cast<std::int32_t>(std::trunc(dx * k));
    const auto my = static_cast<std::int32_t>(std::trunc(dy * k));
    if (mx != 0 || my != 0) {
      x += mx;
      y += my;
      return;
    }
  }
  x = target_x;
  y = target_y;
}

void Camera::set_target(std::int32_t new_x, std::int32_t new_y) {
  target_x = new_x;
  target_y = new_y;
}

void Camera::shift_target(std::int32_t dx, std::int32_t dy) {
  target_x += dx;
  target_y += dy;
}

void Camera::clear() { *this = Camera{}; }

void Camera::start_shake(float amplitude, std::uint32_t duration_ms) {
  if (ConfigManager::get().display.reducedMotion) return;
  shake_amplitude = amplitude;
  shake_duration_ms = duration_ms;
  shake_start_ms = clock_now();
}
