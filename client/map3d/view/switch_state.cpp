// The switch's process-wide state, its flags and the driver's clock.
#include "client/map3d/view/switch_state.h"

#include <algorithm>
#include <chrono>

#include "client/base/static_reset.h"
#include "client/map3d/scene/scene.h"
#include "client/render/view_projection.h"

namespace map3d {

namespace {

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  // The failure line is written once per process; tests start a new one.
  switch_state() = switch_state_t{};
});

}  // namespace

// A function-local static exists from its first use, so it is ready even for callers that run
// during static initialisation.
switch_state_t& switch_state() {
  static switch_state_t s;
  return s;
}

float clock() {
  static const auto first = std::chrono::steady_clock::now();
  const auto since = std::chrono::steady_clock::now() - first;
  return static_cast<float>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 1e9);
}

namespace {

// Keeps its state with the caller. The first call gives 0, and a long pause is capped: from 2.0 to
// 2.5 seconds gives 0.1, so a stall cannot make a fade or the view jump.
float since_previous(float& previous, bool& started) {
  const float now = clock();
  if (!started) {
    previous = now;
    started = true;
  }
  const float dt = std::min(now - previous, 0.1f);
  previous = now;
  return dt;
}

}  // namespace

// Has its own previous time: sharing one with frame_clock_dt, called later in the same frame,
// would leave that one almost nothing to measure.
float fade_clock_dt() {
  static float previous = 0.0f;
  static bool started = false;
  return since_previous(previous, started);
}

float frame_clock_dt() {
  static float previous = 0.0f;
  static bool started = false;
  return since_previous(previous, started);
}

bool is_on() { return switch_state().on; }
bool is_loading() { return switch_state().loading; }
// Follows the drawing flag, not the switch: a preview is active while `on` may be false, and a map
// still loading is on neither count.
bool is_active() { return qm::shared::render::view_projection_state().view_active; }
bool gl_failed() { return state().gl_failed; }
bool has_map() { return !state().name.empty(); }

}  // namespace map3d
