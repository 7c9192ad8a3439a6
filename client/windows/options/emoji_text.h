// What texts over the world ask of inline emoji: whether a text holds one,
// the one emoji a text is made of, and wrapping and drawing with emoji.
// Emoji are ":shortcode:" names of the chat's emoji table.
#pragma once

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

}  // namespace qm::options
