// A clickable control. A mouse click needs the press to start inside and the
// release to land inside; every activation by the root (mouse, Enter, Space,
// submit) runs the click feedback first, then on_click with the id.
#pragma once

#include <functional>

#include "client/ui/cc/control.h"

namespace cc {

class button : public control {
 public:
  button(int id, rectangle r) : control(id, r) {}
  button(int id, int x, int y, int width, int height) : control(id, x, y, width, height) {}

  void set_on_click(std::function<void(int)> callback) { on_click_ = std::move(callback); }
  void set_click_feedback(std::function<void()> feedback);

  // on_click alone, without feedback.
  void click();
  // Feedback, then on_click: what the root runs.
  void activate();
  // A mouse click completed in the last update.
  bool clicked() const { return clicked_; }

  bool can_focus() const override { return true; }
  void update(const input_snapshot& now, const input_snapshot& before) override;

 private:
  std::function<void(int)> on_click_;
  std::function<void()> feedback_;
  bool has_feedback_ = false;
  bool clicked_ = false;
  bool was_held_ = false;
};

}  // namespace cc
