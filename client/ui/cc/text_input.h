// Editable UTF-8 text with caret, selection, character filter, a byte limit
// and password masking. Positions are byte indices; the root panel drives the
// keyboard side for the focused box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/cc/control.h"

namespace cc {

class text_input : public control {
 public:
  static constexpr std::uint32_t kBlinkMs = 500;

  // max_length in bytes; 0 or less is unlimited.
  text_input(int id, rectangle r, int max_length) : control(id, r), max_length_(max_length) {}

  // Screens may read and assign it; caret and selection follow on next use.
  std::string& text() { return text_; }
  const std::string& text() const { return text_; }
  void set_allowed_chars(std::string_view chars) { allowed_chars_.assign(chars); }
  void set_password(bool on) { password_ = on; }
  bool password() const { return password_; }
  int max_length() const { return max_length_; }
  // One '*' per byte in password mode.
  std::string display_text() const;

  // A typed code point: filtered, then inserted when it fits whole. A
  // selection goes even when the character is then refused.
  void insert_char(std::uint32_t code_point);
  // Pasted text: no filter, cut to the room left at a character boundary.
  void insert_text(std::string_view s);
  // One character, or a whole [token] or :token: just before the caret.
  void backspace();
  // The selection, else the character after the caret.
  void delete_forward();
  void delete_selection();
  void caret_to_end();
  // Home and End; with Shift the old caret anchors a selection.
  void caret_home(bool shift);
  void caret_end(bool shift);
  // One character left or right; without Shift a selection collapses instead.
  void step_left(bool shift);
  void step_right(bool shift);
  void select_all();
  std::string selected_text() const;

  int caret() const;
  bool has_selection() const;
  int selection_start() const;
  int selection_end() const;
  bool caret_visible(std::uint32_t now) const {
    return ((now - blink_start_) / kBlinkMs) % 2 == 0;
  }
  std::uint32_t blink_start() const { return blink_start_; }
  // The frame's clock, set by the root before any edit.
  void set_now(std::uint32_t now_ms) { now_ms_ = now_ms; }

 protected:
  // Caret and anchor back inside the text after a screen replaced it.
  void clamp() const;
  void restart_blink() { blink_start_ = now_ms_; }
  void insert_bytes(std::string_view bytes);

  std::string text_;
  std::string allowed_chars_;
  int max_length_ = 0;
  bool password_ = false;
  mutable int caret_ = 0;
  mutable int anchor_ = -1;
  std::uint32_t blink_start_ = 0;
  std::uint32_t now_ms_ = 0;
};

}  // namespace cc
