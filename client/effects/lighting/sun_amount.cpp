// The daylight amount the sun pass is scaled by: it glides toward 0 while any
// weather shows and back to 1 without, a full change taking 8 s.
#include <algorithm>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/sun_pass.h"
#include "client/effects/weather/weather_fx.h"

namespace {

struct Daylight {
  float amount = 0.0f;
  std::int64_t stamp = 0;
  // The clock starts at 0, so a stamp of 0 cannot mean "never".
  bool updated = false;
};

Daylight& daylight_state() {
  static Daylight state;
  return state;
}

[[maybe_unused]] const bool kDaylightReset =
    qm::shared::register_static_reset([] { daylight_state() = Daylight{}; });

constexpr float kGlideMs = 8000.0f;

}  // namespace

float sun_amount() {
  const int kind = WeatherFx::instance().kind();
  const float target = (kind >= 1 && kind <= 7) ? 0.0f : 1.0f;
  const std::int64_t now = qm::shared::get_time_ms();
  Daylight& d = daylight_state();
  if (d.updated) {
    // A clock that ran backwards moves nothing.
    const float step = static_cast<float>(std::max<std::int64_t>(now - d.stamp, 0)) / kGlideMs;
    d.amount = d.amount < target ? std::min(d.amount + step, target)
                                 : std::max(d.amount - step, target);
  } else {
    d.amount = target;
  }
  d.amount = std::clamp(d.amount, 0.0f, 1.0f);
  d.stamp = now;
  d.updated = true;
  return d.amount;
}
