/*
 * Counts milliseconds from the first reading, on the steady clock or a test's source; changing the
 * source or a static reset forgets the origin, so the next call answers 0.
 */
#include "client/effects/shaders/shader_clock.h"

#include <optional>

#include "client/base/static_reset.h"

namespace qm::client::shader_clock {
namespace {

using Clock = std::chrono::steady_clock;

qm::shared::effects::EffectClockNow g_source;
std::optional<Clock::time_point> g_origin;

Clock::time_point now() { return g_source ? g_source() : Clock::now(); }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_source = nullptr;
  g_origin.reset();
});

}  // namespace

std::uint32_t since_start_ms() {
  const Clock::time_point t = now();
  if (!g_origin) g_origin = t;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - *g_origin).count();
  // A source that runs back behind the origin reads as 0, not as a huge unsigned number.
  return static_cast<std::uint32_t>(ms < 0 ? 0 : ms);
}

void set_source_for_test(qm::shared::effects::EffectClockNow source) {
  g_source = std::move(source);
  g_origin.reset();
}

}  // namespace qm::client::shader_clock
