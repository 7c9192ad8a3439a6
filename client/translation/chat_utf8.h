// The forgiving UTF-8 reading of chat text: players' lines and translator
// output are never rejected, so broken sequences are read as far as they go.
#pragma once

#include <cstddef>
#include <string_view>

namespace chat_translator {

struct CodePoint {
  char32_t value;
  std::size_t length;  // bytes taken from the text, at least 1
};

// The code point starting at `at` (< text.size()). The lead byte alone sets
// the sequence's length; continuation bytes are taken without checking them,
// and a sequence cut off by the end uses what is there.
inline CodePoint decode_code_point(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  char32_t value = lead;
  if (lead >= 0xF0) {
    length = 4;
    value = lead & 0x07U;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0FU;
  } else if (lead >= 0xC0) {
    length = 2;
    value = lead & 0x1FU;
  }
  if (length > text.size() - at) length = text.size() - at;
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
  }
  return {value, length};
}

}  // namespace chat_translator
