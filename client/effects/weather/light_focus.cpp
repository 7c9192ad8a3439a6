/*
 * Holds one storm front and one banner record, both shared process-wide. set_light_focus checks
 * and stores a front and starts the banner when the mode asks for it; the getters report the state
 * without changing it. Times are caller-supplied milliseconds, and the static reset restores both
 * records.
 */
#include "client/effects/weather/light_focus.h"

#include <cmath>
#include <string>

#include "client/base/static_reset.h"
#include "client/effects/world_fx/log_warning_fmt.h"

namespace {

LightTransition& transition() {
  static LightTransition record;
  return record;
}

// 0 is the "never" mark, so a time of exactly 0 is moved by one millisecond.
std::uint32_t stamp(std::uint32_t now) { return now == 0 ? 1 : now; }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_light_focus_state);

}  // namespace

LightFocus& light_focus() {
  static LightFocus focus;
  return focus;
}

void set_light_focus(int mode, float centre_x, float centre_y, int radius, int fall_width,
                     std::uint32_t now) {
  LightFocus& focus = light_focus();
  if (mode == 0) {
    // Switching off twice must not restart the calming-down banner.
    if (!focus.active) return;
    focus.active = false;
    set_light_transition(false, now);
    return;
  }
  // Bad values are refused before any field changes, so a front already running carries on as it
  // was.
  if (!std::isfinite(centre_x) || !std::isfinite(centre_y)) {
    log_warning_fmt("Storm front refused: centre {} is not a number",
                    std::to_string(centre_x) + ", " + std::to_string(centre_y));
    return;
  }
  if (radius <= 0 || fall_width <= 0) {
    log_warning_fmt("Storm front refused: radius and fall width {} must be above 0",
                    std::to_string(radius) + ", " + std::to_string(fall_width));
    return;
  }
  // A new front appears at its centre, while a running one keeps its current position and gets
  // only a new target: moved from 50 to 60, get_light_focus still reports 50 right after.
  if (!focus.active) {
    focus.current_x = centre_x;
    focus.current_y = centre_y;
  }
  focus.target_x = centre_x;
  focus.target_y = centre_y;
  focus.active = true;
  focus.start = stamp(now);
  focus.radius = static_cast<float>(radius);
  focus.fall_width = static_cast<float>(fall_width);
  // Repeating mode 2 restarts the banner even if the front is already active.
  if (mode == 2) set_light_transition(true, now);
}

// Unlike mode 0, this starts no banner.
void clear_light_focus() {
  LightFocus& focus = light_focus();
  focus.active = false;
  focus.view_factor = 0.0f;
}

bool is_in_light_focus() {
  const LightFocus& focus = light_focus();
  return focus.active && focus.view_factor > 0.5f;
}

bool get_light_focus(float& centre_x, float& centre_y, float& radius, float& fall_width) {
  const LightFocus& focus = light_focus();
  if (!focus.active) return false;
  centre_x = focus.current_x;
  centre_y = focus.current_y;
  radius = focus.radius;
  fall_width = focus.fall_width;
  return true;
}

void set_light_transition(bool approaching, std::uint32_t start) {
  transition() = LightTransition{approaching, stamp(start)};
}

bool get_light_transition(std::uint32_t now, std::uint32_t& elapsed, bool& approaching) {
  const LightTransition& t = transition();
  // With a start of 1000, time 8999 gives 7999 elapsed and 9000 gives false. Testing now < t.start
  // first keeps the unsigned subtraction from wrapping.
  if (t.start == 0 || now < t.start || now - t.start >= kLightTransitionMs) return false;
  elapsed = now - t.start;
  approaching = t.approaching;
  return true;
}

void reset_light_focus_state() {
  light_focus() = LightFocus{};
  transition() = LightTransition{};
}
