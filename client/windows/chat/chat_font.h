// The font the chat measures and draws a text in: the numbered font 4 for
// the scripts it covers, the default font otherwise.
#pragma once

#include <string_view>

// -4 when the numbered font 4 is loaded and can show every character of the
// text (Latin up to U+024F and general punctuation), else 0.
int chat_font_for_text(std::string_view text);

// The font a chat line is measured and drawn in and its size: the numbered
// font at `chatFontPx`, or the default font one pixel larger.
struct ChatLineFont {
  int font = 0;
  int size = 12;
};
ChatLineFont chat_line_font(std::string_view text);

// Width in pixels of the text in `font` at `size`; 0 for an empty text or
// while no text renderer exists.
int text_width_in(int font, std::string_view text, int size);

// Width in pixels of the text at the chat size (`chatFontPx`, one more for
// the default font); 0 while no text renderer exists.
int chat_text_width(std::string_view text);
