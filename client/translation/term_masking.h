// Shields what a translation model would spoil in a chat line (emoji codes,
// gaming abbreviations, the world's proper names) behind placeholders, puts
// them back afterwards, and tidies the translator's output for the chat.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chat_translator {

// Proper nouns first (an upper-case first letter marks one), then the
// lower-case abbreviations.
extern const std::array<std::string_view, 61> protected_terms;

struct masked_text {
  // The line with every masked item replaced by its placeholder.
  std::string masked;
  // The line without placeholders, proper nouns in the table's spelling.
  std::string plain;
  // (placeholder, the text it stands for), in the line's order.
  std::vector<std::pair<std::string, std::string>> placeholders;
};

// `protect_names` also masks proper nouns; the targets whose models
// transliterate names (Korean, Chinese, Japanese) need it.
masked_text mask_terms(std::string_view text, bool protect_names);

// "QX" and `letter` ('A'..'Z', advanced past every candidate offered) that
// does not occur in `upper_line` (the line with a..z upper-cased); "" once
// past 'Z'.
std::string next_placeholder(char& letter, std::string_view upper_line);

// Puts every term back in `translation`; false, leaving it as it was, when a
// placeholder is missing, doubled or glued to other letters or digits.
bool restore_placeholders(std::string& translation, const masked_text& masked);

// Control characters blanked, blanks trimmed, cut to 400 bytes on a
// character boundary.
std::string clean_translation(std::string_view text);

}  // namespace chat_translator
