/*
 * Turns a press and release of the left button into a click state and runs the button's callbacks.
 */
#include "client/ui/cc/button.h"

namespace cc {

void button::set_click_feedback(std::function<void()> feedback) {
  feedback_ = std::move(feedback);
  has_feedback_ = true;
}

void button::click() {
  if (on_click_) on_click_(id());
}

void button::activate() {
  if (has_feedback_ && feedback_) feedback_();
  click();
}

void button::update(const input_snapshot& now, const input_snapshot& before) {
  control::update(now, before);
  // Uses the hold from the previous update, because control::update has already cleared held_ on
  // the release. A release outside the button leaves hovered_ false and gives no click.
  clicked_ = was_held_ && before.left_button && !now.left_button && hovered_ && is_enabled() &&
             is_visible();
  was_held_ = held_;
}

}  // namespace cc
