/*
 * Measures milliseconds from a shared origin latched at the first request, reading a replaceable
 * time source that falls back to the steady clock.
 */
#include "client/effects/world_fx/effect_clock.h"

namespace qm::shared::effects {
namespace {

struct EffectClock {
  EffectClockNow now;
  std::chrono::steady_clock::time_point origin;
  bool origin_set = false;

  std::chrono::steady_clock::time_point read() const {
    return now ? now() : std::chrono::steady_clock::now();
  }
};

EffectClock& clock() {
  static EffectClock c;
  return c;
}

}  // namespace

std::chrono::steady_clock::time_point effect_clock_origin() {
  EffectClock& c = clock();
  if (!c.origin_set) {
    c.origin = c.read();
    c.origin_set = true;
  }
  return c.origin;
}

std::uint32_t effect_clock_elapsed_ms() {
  // Latched before the second read below, so the first call yields about 0.
  const auto origin = effect_clock_origin();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(clock().read() - origin).count();
  return static_cast<std::uint32_t>(ms);
}

void set_effect_clock_source(EffectClockNow now) {
  EffectClock& c = clock();
  c.now = std::move(now);
  // An origin from the old source cannot be compared with the new one's times.
  c.origin_set = false;
}

}  // namespace qm::shared::effects
