/*
 * Puts the caret at the end on focus, drops the selection on blur, and refreshes valid_ whenever a
 * validator is set.
 */
#include "client/ui/cc/textbox.h"

namespace cc {

void textbox::on_focus() {
  caret_ = static_cast<int>(text_.size());
  blink_start_ = now_ms_;
}

void textbox::on_blur() {
  anchor_ = -1;
  if (validator_) valid_ = validator_(text_);
}

void textbox::update(const input_snapshot& now, const input_snapshot& before) {
  control::update(now, before);
  if (validator_) valid_ = validator_(text_);
}

}  // namespace cc
