// The easing both spectator cameras share.
#include "client/windows/arena/spectator/spectator_camera.h"

// A smooth_time of 0 would divide by zero. A dt of 0 returns current and leaves velocity as it
// was.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
  const float omega = 2.0F / smooth_time;
  const float x = omega * dt;
  // Approximates exp(-x) with a polynomial in the denominator.
  const float k = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  return target + (change + temp) * k;
}
