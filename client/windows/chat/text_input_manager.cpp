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
}
