// A stepper: a click on its left half steps -1, on its right half +1; while
// focused, Left and Right step it with key repeat (run by the root panel).
#pragma once

#include <functional>

#include "client/ui/cc/control.h"

namespace cc {

class toggle_button : public control {
 public:
  toggle_button(int id, rectangle r) : control(id, r) {}

  void set_on_step(std::function<void(int, int)> callback) { on_step_ = std::move(callback); }
  void set_click_feedback(std::function<void()> feedback);
  // Feedback, then on_step (id, step).
  void step(int direction);

  bool step_left_clicked() const { return step_left_clicked_; }
  bool step_right_clicked() const { return step_right_clicked_; }

  bool can_focus() const override { return true; }
  void update(const input_snapshot& now, const input_snapshot& before) override;

 private:
  std::function<void(int, int)> on_step_;
  std::function<void()> feedback_;
  bool has_feedback_ = false;
  bool was_held_ = false;
  bool step_left_clicked_ = false;
  bool step_right_clicked_ = false;
};

}  // namespace cc
