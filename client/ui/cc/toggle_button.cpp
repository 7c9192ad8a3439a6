/*
 * Turns a mouse release over the button into a left or right click flag, and runs the callbacks
 * when step() is called.
 */
#include "client/ui/cc/toggle_button.h"

namespace cc {

void toggle_button::set_click_feedback(std::function<void()> feedback) {
  feedback_ = std::move(feedback);
  has_feedback_ = true;
}

void toggle_button::step(int direction) {
  if (has_feedback_ && feedback_) feedback_();
  if (on_step_) on_step_(id(), direction);
}

void toggle_button::update(const input_snapshot& now, const input_snapshot& before) {
  control::update(now, before);
  // was_held_ still has the previous update's held_ here, so it must be refreshed only after this
  // test.
  const bool clicked = was_held_ && before.left_button && !now.left_button && hovered_ &&
                       is_enabled() && is_visible();
  const rectangle r = screen_rect();
  // An odd width gives the middle pixel to the right half.
  const bool left_half = now.mouse_x < r.x + r.w / 2;
  step_left_clicked_ = clicked && left_half;
  step_right_clicked_ = clicked && !left_half;
  was_held_ = held_;
}

}  // namespace cc
