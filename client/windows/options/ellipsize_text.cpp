/*
 * Fits interface text into a pixel width. One function translates the text and cuts characters
 * until it fits with the dots; the other tries smaller sizes first and falls back on the cut.
 */
#include "client/windows/options/ellipsize_text.h"

#include <cstdint>

#include "client/render/text/styled_text.h"
#include "client/windows/options/ui_language.h"

namespace {

constexpr char kEllipsis[] = "...";

int text_width(int font, const std::string& text, int size) {
  const std::uint64_t measured = qm::shared::text::measure_text(font, text.c_str(), size, false);
  // The low 32 bits of the result are taken as the width.
  return static_cast<int>(static_cast<std::uint32_t>(measured));
}

// Drops the last character, with all its bytes when it is UTF-8.
void drop_last_character(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Bytes of the form 10xxxxxx continue a character, so popping goes on through its lead byte:
    // C3 A9 goes as a pair.
    if ((byte & 0xC0) != 0x80) return;
  }
}

}  // namespace

std::string ellipsize_text(const std::string& text, int font, int size, int width) {
  const char* translated = translate_ui_text(text.c_str());
  std::string shown = translated != nullptr ? translated : text;
  if (text_width(font, shown, size) <= width) return shown;
  while (!shown.empty() && text_width(font, shown + kEllipsis, size) > width) {
    drop_last_character(shown);
  }
  // If even the dots are too wide, they are still returned alone.
  return shown + kEllipsis;
}

FittedText fit_text_smaller(const std::string& text, int font, int first_size, int smallest_size,
                            int width) {
  if (text_width(font, text, 0) <= width) return {text, 0};
  // From 14 down to 12 this tries 14, 13 and 12, and the first that fits wins.
  for (int size = first_size; size >= smallest_size; --size) {
    if (text_width(font, text, size) <= width) return {text, size};
  }
  return {ellipsize_text(text, font, smallest_size, width), smallest_size};
}
