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

  // Opens the box at (x, y) for at most `max_chars` characters, editing
  // `bound` (which it starts from). `flag` and `view` are the callers'
  // options for special boxes; the chat line uses neither.
  void start_input(int x, int y, int max_chars, std::string* bound, int flag = 0,
                   const char* view = nullptr);
  // The text is cut to the box's limit.
  void set_text(const std::string& text);
  const std::string& get_text() const { return text_; }
  int max_chars() const { return max_chars_; }
  // Set when a game screen opened the box for the chat line.
  std::uint8_t opened = 0;

 private:
  text_input_manager() = default;
  bool active_ = false;
  int max_chars_ = 0;
  std::string text_;
  std::string* bound_ = nullptr;
};
