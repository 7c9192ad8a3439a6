// The camera's glide toward its target: small moves ease out, a pause, a clock
// going backwards or a jump of more than four tiles snaps.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "client/core/game_records.h"

namespace {

constexpr int kMaxEasedPixels = 128;
constexpr float kMaxEasedSeconds = 0.5f;
constexpr float kEaseRate = 18.0f;

}  // namespace

void Camera::ease(std::uint32_t now_ms) {
  const int dx = target_x - x;
  const int dy = target_y - y;
  if (dx == 0 && dy == 0) {
    last_update_ms = now_ms;
    return;
  }
  const float dt = static_cast<float>(now_ms - last_update_ms) * 0.001f;
  last_update_ms = now_ms;
  if (dt > 0.0f && dt <= kMaxEasedSeconds && std::abs(dx) <= kMaxEasedPixels &&
      std::abs(dy) <= kMaxEasedPixels) {
    const float k = 1.0f - std::exp(-kEaseRate * dt);
    const int step_x = static_cast<int>(static_cast<float>(dx) * k);
    const int step_y = static_cast<int>(static_cast<float>(dy) * k);
    if (step_x != 0 || step_y != 0) {
      x += step_x;
      y += step_y;
      return;
    }
  }
  x = target_x;
  y = target_y;
}
