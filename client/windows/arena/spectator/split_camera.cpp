// The split view's camera motion: a critically damped spring past a dead
// zone, bounded to what the map loader keeps around the spectator.
#include <cmath>

#include "client/windows/arena/spectator/split_view.h"

namespace {

constexpr float kSmoothTime = 0.3F;
// Farther than this and easing would sweep across the arena: jump instead.
constexpr float kSnapDistance = 960.0F;
// 38 loaded tiles of 32 pixels around the spectator's own tile.
constexpr float kLoadedReach = 1216.0F;

// The dead zone keeps the camera still for small moves; past it the camera
// trails the target by exactly the dead zone.
float dead_zone_target(float camera, float target, float dead_zone) {
  const float d = target - camera;
  if (std::fabs(d) <= dead_zone) return camera;
  return d > 0.0F ? target - dead_zone : target + dead_zone;
}

void bound_axis(float& value, float& velocity, float low, float high) {
  if (low > high) {
    const float mid = (low + high) * 0.5F;
    low = mid;
    high = mid;
  }
  if (value < low) {
    value = low;
    if (velocity < 0.0F) velocity = 0.0F;
  } else if (value > high) {
    value = high;
    if (velocity > 0.0F) velocity = 0.0F;
  }
}

}  // namespace

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
  const float omega = 2.0F / smooth_time;
  const float x = omega * dt;
  const float k = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  return target + (change + temp) * k;
}

void SplitCamera::follow(float target_x, float target_y, float dead_zone_x, float dead_zone_y,
                         float dt, bool snap, float viewport_centre_x, float viewport_centre_y,
                         float half_width, float half_height, float own_centre_x,
                         float own_centre_y) {
  const float home_x = own_centre_x - viewport_centre_x;
  const float home_y = own_centre_y - viewport_centre_y;
  const auto finite = [this] {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(velocity_x) &&
           std::isfinite(velocity_y);
  };
  if (!finite()) *this = SplitCamera{home_x, home_y, 0.0F, 0.0F};

  if (snap || std::fabs(target_x - x) > kSnapDistance || std::fabs(target_y - y) > kSnapDistance) {
    x = target_x;
    y = target_y;
    velocity_x = 0.0F;
    velocity_y = 0.0F;
  } else {
    x = smooth_damp(x, dead_zone_target(x, target_x, dead_zone_x), velocity_x, kSmoothTime, dt);
    y = smooth_damp(y, dead_zone_target(y, target_y, dead_zone_y), velocity_y, kSmoothTime, dt);
  }

  bound_axis(x, velocity_x, own_centre_x - kLoadedReach + half_width - viewport_centre_x,
             own_centre_x + kLoadedReach - half_width - viewport_centre_x);
  bound_axis(y, velocity_y, own_centre_y - kLoadedReach + half_height - viewport_centre_y,
             own_centre_y + kLoadedReach - half_height - viewport_centre_y);

  // A broken target or clock must not leave the camera lost for good.
  if (!finite()) *this = SplitCamera{home_x, home_y, 0.0F, 0.0F};
}
