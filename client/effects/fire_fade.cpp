// How strongly fires burn as night comes and goes, the darkness answer the
// many lamp posts of a frame share, and the clocks and wave the fixtures
// animate with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/light_batches.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather_fx.h"

namespace {

// One level is shared by all callers, and it belongs to the map named here.
struct FireFade {
  bool tracking = false;
  std::string map;
  float level = 0.0f;
  std::int64_t last_ms = 0;
};

// The answer holds for a single clock millisecond.
struct DarkCache {
  bool known = false;
  bool dark = false;
  std::int64_t ms = 0;
};

FireFade& fire_fade() {
  static FireFade state;
  return state;
}

DarkCache& dark_cache() {
  static DarkCache state;
  return state;
}

[[maybe_unused]] const bool kFireFadeReset = qm::shared::register_static_reset([] {
  fire_fade() = FireFade{};
  dark_cache() = DarkCache{};
});

// Full change of the fire level, seconds.
constexpr float kFireGlide = 1.5f;

// The remainder of a negative number is negative in C++, so the period is added back: -1 with
// period 1000 gives 999.
std::int64_t wrapped(std::int64_t ms, std::int64_t period) {
  return ((ms % period) + period) % period;
}

}  // namespace

float fire_fade_level(const CGame& game) {
  const int kind = map_darkness_kind(game.map_key);
  if (kind == 1) return smoothstep();
  float target = 0.0f;
  if (kind == 2) {
    target = is_map_dark_cached(game) ? 1.0f : 0.0f;
  } else {
    target = WeatherFx::instance().day_phase() == 2 ? 1.0f : 0.0f;
  }

  FireFade& s = fire_fade();
  const std::int64_t now = qm::shared::get_time_ms();
  const float dt = static_cast<float>(now - s.last_ms) / 1000.0f;
  // Updated on each call that gets here, so a second fire asking in the same millisecond sees dt 0
  // and leaves the level alone.
  s.last_ms = now;
  // The level glides only on the same map and over a gap of 0 to 1 second; 30 ms moves it by 0.02.
  // A first call, a new map, a long pause or a clock set back jumps straight to the target.
  if (s.tracking && s.map == game.map_key && dt >= 0.0f && dt <= 1.0f) {
    const float step = dt / kFireGlide;
    s.level = s.level < target ? std::min(s.level + step, target)
                               : std::max(s.level - step, target);
    return s.level;
  }
  s.tracking = true;
  s.map = game.map_key;
  s.level = target;
  return s.level;
}

bool is_map_dark_cached(const CGame& game) {
  DarkCache& c = dark_cache();
  const std::int64_t now = qm::shared::get_time_ms();
  if (!c.known || c.ms != now) {
    c.dark = is_current_map_dark(&game);
    c.ms = now;
    c.known = true;
  }
  return c.dark;
}

// The weights add up to 1, so the wave stays within about -1..1; the seed shifts the phases so
// that fixtures need not flicker together.
float flicker_wave(float t, float rate, float seed) {
  const float a = 6.2832f * t * rate;
  return 0.3f * std::sin(1.73f * a + 2.1f * seed) + 0.5f * std::sin(a + seed) +
         0.2f * std::sin(2.91f * a + 3.7f * seed);
}

// Wrapped as an integer first, because a float cannot hold a large millisecond count exactly. Late
// in the day the steps are still about 8 ms.
float seconds_of_day() {
  return static_cast<float>(wrapped(qm::shared::get_time_ms(), 86'400'000)) / 1000.0f;
}

// The shorter period stays exact to the millisecond before the division, which suits faster
// motion.
float seconds_of_hour() {
  return static_cast<float>(wrapped(qm::shared::get_time_ms(), 3'600'000)) / 1000.0f;
}
