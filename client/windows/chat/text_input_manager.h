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

  // Opens the box at (x, y) for at most `max_chars` characters, editing
  // `bound` (which it starts from). `flag` is the callers' option for
  // special boxes; `allowed`, when given, are the only characters the box
  // takes (the amount prompts take digits). The chat line uses neither.
  void start_input(int x, int y, int max_chars, std::string* bound, int flag = 0,
                   const char* allowed = nullptr);
  // Empties the box and the bound string.
  void clear_text();
  // The text is cut to the box's limit.
  void set_text(const std::string& text);
  const std::string& get_text() const { return text_; }
  // A typed character (UTF-8 encoded); false when no box is open, for
  // control characters, or when the box is full.
  bool type_char(std::uint32_t code_point);
  // Takes back the last character; false when the box is closed or empty.
  bool erase_last_char();
  void set_width(int width) { width_ = width; }
  void set_position(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // Inside the chat window the box keeps `right_free` pixels clear.
  void set_in_chat_window(bool inside, int right_free) {
    in_chat_window_ = inside;
    right_free_ = right_free;
  }
  // Draws the open box's text at its place in the default font.
  void draw() const;

  bool active() const { return active_; }
  std::string* bound_text() const { return bound_; }
  bool is_bound_to(const std::string* text) const { return active_ && bound_ == text; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int max_chars() const { return max_chars_; }
  bool in_chat_window() const { return in_chat_window_; }
  int right_free() const { return right_free_; }

  // Set when a game screen opened the box for the chat line.
  std::uint8_t opened = 0;

 private:
  text_input_manager() = default;
  bool active_ = false;
  std::string text_;
  std::string* bound_ = nullptr;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int max_chars_ = 0;
  std::string allowed_;
  bool in_chat_window_ = false;
  int right_free_ = 0;
};
