// UTF-8 to code points for the TrueType renderers, and the process-wide cache
// of converted (translated) texts.
#pragma once

#include <cstddef>
#include <string>

namespace qm::shared::text {

// A sequence cut off by the end of the input yields code point 0 and ends the
// result; other malformed bytes are taken as single code points.
std::u32string decode_utf8(const char* text, std::size_t length);

// The text translated once through the translation hook and decoded; cached
// under the untranslated text (at most 2048 entries, emptied when full).
const std::u32string& get_text_utf32(const char* text);
void clear_text_cache();
std::size_t text_cache_size();

// True for a byte that continues a UTF-8 sequence.
inline bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace qm::shared::text
