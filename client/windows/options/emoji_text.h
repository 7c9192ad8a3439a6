// What texts over the world ask of inline emoji: whether a text holds one,
// the one emoji a text is made of, and wrapping and drawing with emoji.
// Emoji are ":shortcode:" names of the chat's emoji table.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm::shared::text {
struct TextStyle;
}

namespace qm::options {

// True when the text holds a shortcode of the table.
bool has_emoji(std::string_view text);
// The table row of a text that, trimmed of spaces, is exactly one
// shortcode; -1 otherwise.
int single_emoji_index(std::string_view text);
// Lines of `text` in font 0 wrapped at `width` pixels (at least 1).
int emoji_text_line_count(std::string_view text, int width, int emoji_size);
// Draws `text` wrapped at `width`, each line centred on `centre_x`, lines
// `line_height` apart from `top`.
void draw_emoji_text_wrapped(std::string_view text, int centre_x, int top, int width,
                             int line_height, int emoji_size,
                             const qm::shared::text::TextStyle& style);

// One line measured with each shortcode as a glyph one line of that size
// high plus 1 px, and the colour-code bytes 3..6 taking no width.
int measure_text_with_emoji(int font, std::string_view text, int size, bool bold);
// The width of the first `n` bytes, `n` pulled back to the start of a
// shortcode it would cut.
int measure_text_prefix_with_emoji(int font, std::string_view text, std::size_t n, int size);
// One line at (x, y) with its shortcodes drawn from the emoji sheet,
// `emoji_size` pixels each and 1 px apart from what follows.
void draw_text_with_emoji(int font, int x, int y, std::string_view text,
                          const qm::shared::text::TextStyle& style, int emoji_size);

}  // namespace qm::options
