// The one typed-text box of the interface, bound to the string it edits.
#pragma once

#include <cstdint>
#include <string>

namespace cc {
class textbox;
}
namespace qm::shared::text {
struct TextStyle;
}

class text_input_manager {
 public:
  static text_input_manager& instance();
  // Ends typed input: the box's text goes into the bound string (when one is
  // bound), the box goes away and the binding is cleared.
  static void end_input();

  // Draws a box's shown text (masked in password mode), its selection and,
  // while focused, the blinking caret; the placeholder while it is empty and
  // unfocused. Text sits 4 px in, vertically centred.
  static void draw_input(const cc::textbox& box, std::uint32_t now_ms,
                         const qm::shared::text::TextStyle& style,
                         const qm::shared::text::TextStyle& placeholder_style,
                         const char* placeholder, int font = 0);

  bool active() const { return active_; }
  std::string* bound_text() const { return bound_; }

  // Starts typing into `bound` (its text is the box's first text) at (x, y),
  // at most `max_length` characters; `allowed` null lets every character in.
  void start_input(int x, int y, int max_length, std::string* bound, bool password,
                   const char* allowed);
  const std::string& get_text() const { return text_; }
  void set_text(const std::string& text);
  int max_length() const { return max_length_; }
  // Set while the box edits the chat line.
  bool chat_line = false;

 private:
  text_input_manager() = default;
  bool active_ = false;
  int max_length_ = 0;
  std::string text_;
  std::string* bound_ = nullptr;
};
