/*
 * Turns mouse input into changes of the shared view state, and screen points into map points.
 * Dragging and the wheel set targets in view_state(), and advance_view eases yaw and zoom towards
 * them on later frames; the pitch is written directly. Facings and key movement read the eased
 * yaw, so they follow a turn while it is still running. Picking reads the camera record instead,
 * so it answers for the camera that setup_camera last built.
 */
#include "client/map3d/view/camera_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"

namespace map3d {

namespace {

constexpr int kDragStartPixels = 6;
constexpr float kDegreesPerPixel = 0.6f;
constexpr float kPitch = 48.0f;
constexpr int kWheelUnit = 120;
constexpr int kZoomStep = 10;
constexpr int kZoomMin = 90;
constexpr int kZoomMax = 150;

// The march moves at most this far across the map a step.
constexpr float kMarchPixels = 6.0f;
constexpr float kUpward = -0.0001f;
constexpr float kLeastLength = 0.0001f;
constexpr float kVerticalSteps = 64.0f;
// A ray that grazes the range would take millions of 6-pixel steps; past
// this many the steps grow instead, so a pick stays a few thousand reads.
constexpr float kMostSteps = 4096.0f;
constexpr int kBisections = 12;

// A drag passes through three stages: held (button down), active (the press qualified) and
// rotating (the mouse moved far enough). Wheel movement short of a full step is kept here too.
struct drag_t {
  bool held = false;
  bool active = false;
  bool rotating = false;
  int start_x = 0;
  int start_y = 0;
  float start_yaw = 0.0f;
  float start_pitch = kPitch;
  int wheel = 0;
};

drag_t& drag() {
  static drag_t d;
  return d;
}

bool& dragging_flag() {
  static bool on = false;
  return on;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  drag() = drag_t{};
  dragging_flag() = false;
});

}  // namespace

bool camera_dragging() { return dragging_flag(); }
void set_camera_dragging(bool on) { dragging_flag() = on; }

void update_camera_drag(int mouse_x, int mouse_y, bool middle_held, bool ctrl_held, bool over_window) {
  drag_t& d = drag();
  if (!is_on() || !middle_held) {
    // The turn just let go of still eases to its quarter.
    if (d.rotating) view_state().rotating = true;
    // This branch runs on every frame without the button, so clearing the wheel remainder here
    // would lose slow scrolling.
    const int wheel = d.wheel;
    d = drag_t{};
    d.wheel = wheel;
    dragging_flag() = false;
    return;
  }
  const bool newly = !d.held;
  d.held = true;
  view_state_t& view = view_state();
  if (!d.active) {
    // Only the frame of the press can arm a drag: pressing Ctrl later or leaving a window with the
    // button down does nothing until the next press.
    if (newly && ctrl_held && !over_window) {
      d.active = true;
      d.start_x = mouse_x;
      d.start_y = mouse_y;
      d.start_yaw = view.yaw;
      d.start_pitch = view.pitch;
    }
    return;
  }
  if (!d.rotating && std::abs(mouse_x - d.start_x) + std::abs(mouse_y - d.start_y) > kDragStartPixels) {
    d.rotating = true;
  }
  dragging_flag() = d.rotating;
  if (!d.rotating) return;
  // From yaw 0, 100 pixels to the right give -60 degrees, which rounds to a target of -90; 70
  // pixels give -42 and stay at 0.
  const float turned = std::remainder(d.start_yaw - static_cast<float>(mouse_x - d.start_x) * kDegreesPerPixel, 360.0f);
  view.target_yaw = std::round(turned / 90.0f) * 90.0f;
  // Set again on each frame of the drag, because advance_view clears it on reaching the target.
  view.rotating = true;
  // The tilt follows the drag but is held at one angle.
  view.pitch = std::clamp(d.start_pitch - static_cast<float>(mouse_y - d.start_y) * kDegreesPerPixel, kPitch, kPitch);
}

bool update_map3d_wheel_zoom(int wheel, bool over_window) {
  view_state_t& view = view_state();
  if (!is_active() || view.zoom_percent == 0 || wheel == 0 || over_window) return false;
  drag_t& d = drag();
  // Any wheel value: the sum is kept wide so a huge one cannot overflow.
  const std::int64_t total = std::int64_t{d.wheel} + wheel;
  // Division truncates towards zero and the remainder keeps its sign: -150 makes one step out and
  // leaves -30.
  const std::int64_t steps = total / kWheelUnit;
  d.wheel = static_cast<int>(total % kWheelUnit);
  // A partial step counts as taken, since its movement is already in the sum.
  if (steps == 0) return true;
  const auto zoom = static_cast<int>(
      std::clamp<std::int64_t>(view.zoom_percent + std::int64_t{kZoomStep} * steps, kZoomMin, kZoomMax));
  if (zoom != view.zoom_percent) {
    view.zoom_percent = zoom;
    ConfigManager::get().set_map3d_zoom(zoom);
  }
  return true;
}

float camera_yaw_degrees() { return view_state().yaw; }

int camera_relative_direction(int direction) {
  if (!is_active() || direction < 1 || direction > 8) return direction;
  const auto eighths = static_cast<int>(std::lround(view_state().yaw / 45.0f));
  // The second modulo handles negative turns: facing 1 at yaw -90 gives -2, then 6, so facing 7.
  return (((direction - 1 + eighths) % 8) + 8) % 8 + 1;
}

void turn_key_movement(float& x, float& y) {
  if (!is_active()) return;
  const float radians = view_state().yaw * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float turned_x = x * c + y * s;
  y = y * c - x * s;
  x = turned_x;
}

bool march_to_ground(const std::array<float, 3>& eye, const std::array<float, 3>& ray, float highest,
                     float lowest, const ground_height_fn& ground, float& t) {
  // Written as a negation so that a NaN is refused too; past it, dividing by -ray[2] is safe from
  // zero.
  if (!(ray[2] <= kUpward)) return false;
  float t_low = std::max((eye[2] - highest) / -ray[2], 0.0f);
  const float t_high = (eye[2] - lowest) / -ray[2];
  if (!(t_low < t_high) || !std::isfinite(t_high)) return false;
  const float across = std::hypot(ray[0], ray[1]);
  // A nearly vertical ray hardly crosses the map, so its height range is split into 64 steps
  // instead.
  float step = across > kLeastLength ? kMarchPixels / across : (t_high - t_low) / kVerticalSteps;
  step = std::max(step, (t_high - t_low) / kMostSteps);
  const auto below_ground = [&](float at) {
    return ground(eye[0] + at * ray[0], eye[1] + at * ray[1]) >= eye[2] + at * ray[2];
  };
  float next = t_low + step;
  // Far along the ray a step can vanish in the float's rounding: the count
  // ends such a march too.
  for (int steps = 0;; ++steps) {
    t = std::min(t_high, next);
    if (below_ground(t)) break;
    if (next >= t_high || steps > 2 * static_cast<int>(kMostSteps)) return false;
    t_low = next;
    next += step;
  }
  // Each halving keeps t at or below the ground; twelve shrink a 6-pixel step to about 0.0015
  // pixels.
  for (int k = 0; k < kBisections; ++k) {
    const float m = 0.5f * (t_low + t);
    (below_ground(m) ? t : t_low) = m;
  }
  return true;
}

// The outputs are written only on success.
bool pick_terrain_point(float screen_x, float screen_y, float& map_x, float& map_y) {
  std::array<float, 3> eye{};
  std::array<float, 3> ray{};
  screen_ray(screen_x, screen_y, eye, ray);
  float high = 0.0f;
  float low = 0.0f;
  if (!(ray[2] <= kUpward) || !camera_height_range(high, low)) return false;
  const float s = scale();
  float t = 0.0f;
  if (!march_to_ground(eye, ray, high / s, low / s, [](float x, float y) { return ground_height(x, y); }, t)) {
    return false;
  }
  const float wx = eye[0] + t * ray[0];
  const float wy = eye[1] + t * ray[1];
  const camera_t& c = camera();
  map_x = wx - c.view_x;
  map_y = wy - height_ratio(wx, wy) - c.view_y;
  return true;
}

bool pick_ray(float screen_x, float screen_y, float& x, float& y) { return pick_terrain_point(screen_x, screen_y, x, y); }

}  // namespace map3d
