/*
 * Turns each frame's mouse state into changes of the shared view state, keeping a drag record
 * between frames. A drag is first held, then armed by the way it began, and rotates once the mouse
 * has moved far enough; only then does it write the view. The wheel keeps its unspent movement in
 * the same record but does not depend on a drag.
 */
#include "client/windows/mounts/camera_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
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
    // Letting go clears the drag but not the unspent wheel movement; otherwise slow scrolling
    // would lose its part steps every frame.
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
    // Only the first frame of a press can arm the drag: pressing Ctrl later, or leaving a window
    // with the button down, does nothing until the button is released.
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
  const float turned = std::remainder(d.start_yaw - static_cast<float>(mouse_x - d.start_x) * kDegreesPerPixel, 360.0f);
  // Snaps to quarter turns: 100 pixels to the left from yaw 0 gives 60 degrees, which rounds to a
  // target of 90.
  view.target_yaw = std::round(turned / 90.0f) * 90.0f;
  view.rotating = true;
  // The tilt follows the drag but is held at one angle.
  view.pitch = std::clamp(d.start_pitch - static_cast<float>(mouse_y - d.start_y) * kDegreesPerPixel, kPitch, kPitch);
}

bool update_map3d_wheel_zoom(int wheel, bool over_window) {
  view_state_t& view = view_state();
  if (!is_active() || view.zoom_percent == 0 || wheel == 0 || over_window) return false;
  drag_t& d = drag();
  const int total = d.wheel + wheel;
  // Both operations truncate towards zero, so the remainder keeps its direction: a total of 200
  // gives one step and leaves 80, while -50 gives none and leaves -50.
  const int steps = total / kWheelUnit;
  d.wheel = total % kWheelUnit;
  if (steps == 0) return true;
  const int zoom = std::clamp(view.zoom_percent + kZoomStep * steps, kZoomMin, kZoomMax);
  if (zoom != view.zoom_percent) {
    view.zoom_percent = zoom;
    ConfigManager::get().set_map3d_zoom(zoom);
  }
  return true;
}

}  // namespace map3d
