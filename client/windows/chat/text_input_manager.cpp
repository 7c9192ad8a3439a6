// Nothing opens the box until the chat line and the windows with text fields
// exist; ending input is already safe to ask for at any time.
#include "client/windows/chat/text_input_manager.h"

text_input_manager& text_input_manager::instance() {
  static text_input_manager manager;
  return manager;
}

void text_input_manager::end_input() {
  text_input_manager& m = instance();
  if (m.active_ && m.bound_ != nullptr) *m.bound_ = m.text_;
  m.active_ = false;
  m.text_.clear();
  m.bound_ = nullptr;
  m.opened = 0;
}

void text_input_manager::start_input(int, int, int max_chars, std::string* bound, int, const char*) {
  active_ = true;
  bound_ = bound;
  max_chars_ = max_chars;
  opened = 0;
  text_ = bound != nullptr ? *bound : std::string();
  if (max_chars_ > 0 && text_.size() > static_cast<std::size_t>(max_chars_)) {
    text_.resize(static_cast<std::size_t>(max_chars_));
  }
}

void text_input_manager::set_text(const std::string& text) {
  text_ = text;
  if (max_chars_ > 0 && text_.size() > static_cast<std::size_t>(max_chars_)) {
    text_.resize(static_cast<std::size_t>(max_chars_));
  }
}
