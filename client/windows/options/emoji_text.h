// Texts with inline emoji: ":shortcode:" names of the chat's emoji table are
// drawn as pictures of the emoji sheet, and the colour-code bytes 3..6 take
// no room. Whether a text holds one, the one emoji a text is made of,
// measuring and drawing on one line, and wrapping over several.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm::shared::text {
struct TextStyle;
}
namespace qm::shared::render {
struct IntRect;
}

namespace qm::options {

// True when the text holds a shortcode of the table.
bool has_emoji(std::string_view text);
// The table row of a text that, trimmed of spaces, is exactly one
// shortcode; -1 otherwise.
int single_emoji_index(std::string_view text);

// Width of `text` in `font` at text size `size`, each emoji taking
// `emoji_size` + 1 pixels (the picture and a one-pixel gap).
int measure_text_with_emoji(int font, std::string_view text, int size, int emoji_size);
// Width of the first `bytes` bytes, the count first pulled back to the start
// of an emoji or of a UTF-8 character it would cut.
int measure_text_prefix_with_emoji(int font, std::string_view text, std::size_t bytes, int size,
                                   int emoji_size);
// Draws `text` on one line at (x, y) in the style (its size is the text
// size), emoji pictures `emoji_size` pixels large centred on the line; inside
// `clip` when one is given. Returns the width drawn, as measured above.
int draw_text_with_emoji(int font, int x, int y, std::string_view text,
                         const qm::shared::text::TextStyle& style,
                         const qm::shared::render::IntRect* clip, int emoji_size);

// Lines of `text` in font 0 wrapped at `width` pixels (at least 1).
int emoji_text_line_count(std::string_view text, int width, int emoji_size);
// Draws `text` wrapped at `width`, each line centred on `centre_x`, lines
// `line_height` apart from `top`.
void draw_emoji_text_wrapped(std::string_view text, int centre_x, int top, int width,
                             int line_height, int emoji_size,
                             const qm::shared::text::TextStyle& style);

}  // namespace qm::options
