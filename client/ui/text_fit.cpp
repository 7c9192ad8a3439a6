// Whole-character cuts of texts that end with "...".
#include "client/ui/text_fit.h"

#include <algorithm>

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

// For "a" followed by a two-byte character the scan steps back from byte 2 to byte 1, so erasing
// from there removes both bytes.
std::size_t utf8_last_char_start(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t at = text.size() - 1;
  while (at > 0 && is_continuation(text[at])) --at;
  return at;
}

std::size_t utf8_char_count(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !is_continuation(c); }));
}

std::string cut_to_width_with_ellipsis(const std::string& text, int width, std::size_t min_chars,
                                       const std::function<int(const std::string&)>& measure) {
  if (measure(text) <= width) return text;
  std::string shown = text;
  // min_chars wins over the width, so the result may still be too wide. The ellipsis is measured
  // along with the text on every pass.
  while (!shown.empty() && utf8_char_count(shown) > min_chars && measure(shown + kFitEllipsis) > width) {
    shown.erase(utf8_last_char_start(shown));
  }
  return shown + kFitEllipsis;
}
