// The one typed-text box of the interface, bound to the string it edits.
#pragma once

#include <string>

class text_input_manager {
 public:
  static text_input_manager& instance();
  // Ends typed input: the box's text goes into the bound string (when one is
  // bound), the box goes away and the binding is cleared.
  static void end_input();

  bool active() const { return active_; }
  std::string* bound_text() const { return bound_; }

 private:
  text_input_manager() = default;
  bool active_ = false;
  std::string text_;
  std::string* bound_ = nullptr;
};
