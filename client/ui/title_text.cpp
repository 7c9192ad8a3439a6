#include "client/ui/title_text.h"

#include "client/render/text/font_table.h"

namespace {

// Upper case of a code point in U+00C0..U+017F, or the point itself.
unsigned upper_latin(unsigned cp) {
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  if (cp == 0xFF) return 0x178;
  if (cp >= 0x100 && cp <= 0x137) return cp & ~1u;               // pairs, capital even
  if (cp >= 0x139 && cp <= 0x148) return (cp % 2 == 0) ? cp - 1 : cp;  // capital odd
  if (cp >= 0x14A && cp <= 0x177) return cp & ~1u;
  if (cp >= 0x179 && cp <= 0x17E) return (cp % 2 == 0) ? cp - 1 : cp;
  return cp;
}

}  // namespace

std::string to_upper_title(const char* text) {
  const char* shown = qm::shared::text::translate_text(text != nullptr ? text : "");
  std::string out;
  if (shown == nullptr) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(shown); *p != 0; ++p) {
    const unsigned char c = *p;
    if (c >= 'a' && c <= 'z') {
      out.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if ((c & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      const unsigned cp = upper_latin(((c & 0x1Fu) << 6) | (p[1] & 0x3Fu));
      if (cp >= 0x80 && cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      } else {
        out.push_back(static_cast<char>(c));
        out.push_back(static_cast<char>(p[1]));
      }
      ++p;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}
