// The root of a screen's controls: it owns them and turns each frame's input
// into hover, hold and click states.
#pragma once

#include <cstdint>

#include "client/ui/cc/control.h"
#include "client/ui/cc/ui_input.h"

namespace cc {

class panel : public control {
 public:
  panel() = default;
  ~panel() override { destroy_children(); }

  void set_focus_follows_mouse(bool on) { focus_follows_mouse_ = on; }
  bool focus_follows_mouse() const { return focus_follows_mouse_; }
  // Drops callbacks and the focus, then the children.
  void destroy_children();

  // Takes `snapshot` as the previous frame's input, so the next update sees
  // no presses or releases.
  void reset_input(const UiInput& snapshot) { previous_ = snapshot; }
  // Hover from the mouse, a hold from a left press inside, a click from the
  // release inside a held control.
  void update(const UiInput& snapshot, std::uint32_t now_ms);

  std::uint32_t clock_ms() const { return clock_ms_; }
  control* focused() const { return focused_control_; }

 private:
  void update_control(control& c, const UiInput& snapshot, bool pressed, bool released);

  UiInput previous_;
  control* focused_control_ = nullptr;
  std::uint32_t clock_ms_ = 0;
  bool focus_follows_mouse_ = true;
};

}  // namespace cc
