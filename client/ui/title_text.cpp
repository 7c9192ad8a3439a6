#include "client/ui/title_text.h"

#include <cstring>

#include "client/render/text/font_table.h"

namespace {

// Upper case of a two-byte code point; 247 (the division sign) and 255 stay.
unsigned upper_latin(unsigned cp) {
  if (cp >= 224 && cp <= 254 && cp != 247) return cp - 32;
  if ((cp >= 256 && cp <= 311) || (cp >= 330 && cp <= 375)) return cp & ~1u;  // capital even
  if ((cp >= 313 && cp <= 328) || (cp >= 377 && cp <= 382)) {
    return cp % 2 == 0 ? cp - 1 : cp;  // capital odd
  }
  return cp;
}

}  // namespace

std::string to_upper_title(const char* text) {
  const char* source = text != nullptr ? text : "";
  const char* shown = qm::shared::text::translate_text(source);
  if (shown == nullptr) shown = source;
  const std::size_t length = std::strlen(shown);
  const auto* s = reinterpret_cast<const unsigned char*>(shown);
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = s[i];
    if (c >= 'a' && c <= 'z') {
      // A lone "v" is the versus of a score ("1 v 1"), not a word to shout.
      const bool lone_v = c == 'v' && (i == 0 || s[i - 1] == ' ') &&
                          (i + 1 == length || s[i + 1] == ' ');
      out.push_back(static_cast<char>(lone_v ? c : c - 'a' + 'A'));
    } else if ((c & 0xE0) == 0xC0 && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
      const unsigned cp = upper_latin(((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu));
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}
