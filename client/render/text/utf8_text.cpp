/*
 * Decodes UTF-8 into code points and keeps the translated, decoded form of each text for later
 * draws. A lookup by the original bytes comes first; only a miss calls the translation hook and
 * the decoder. Stored results keep their translation until the cache is emptied.
 */
#include "client/render/text/utf8_text.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "client/render/text/font_table.h"

namespace qm::shared::text {
namespace {

constexpr std::size_t kTextCacheLimit = 2048;

// Looked up by view: a text drawn every frame costs no copy of its bytes.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using TextCache = std::unordered_map<std::string, std::u32string, TextHash, std::equal_to<>>;

TextCache& text_cache() {
  static TextCache cache;
  return cache;
}

}  // namespace

std::u32string decode_utf8(const char* text, std::size_t length) {
  std::u32string out;
  if (text == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (i < length) {
    const unsigned char lead = p[i];
    int extra = 0;
    char32_t cp = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      extra = 3;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      extra = lead < 0xF0 ? 2 : 0;
      cp = extra ? lead & 0x0F : lead;
    } else if (lead >= 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    }
    // The last byte needed sits at i + extra and must lie inside the input: a three-byte lead at
    // index 1 of 3 bytes is cut off.
    if (i + static_cast<std::size_t>(extra) >= length && extra > 0) {
      out.push_back(0);
      return out;
    }
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      if (!is_utf8_continuation(p[i + static_cast<std::size_t>(k)])) valid = false;
    }
    if (!valid) {
      // Only the lead is consumed, so the bytes after it are decoded afresh: C3 41 gives U+00C3
      // and then A.
      out.push_back(lead);
      ++i;
      continue;
    }
    // Each continuation byte adds six bits: E2 82 AC grows from 2 to 0x82 to 0x20AC.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (p[i + static_cast<std::size_t>(k)] & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

const std::u32string& get_text_utf32(const char* text) {
  static const std::u32string empty;
  if (text == nullptr) return empty;
  auto& cache = text_cache();
  const std::string_view key(text);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Emptying here ends every reference handed out earlier, so callers must not hold one across a
  // call for another text. Plain growth of the map leaves references valid.
  if (cache.size() >= kTextCacheLimit) cache.clear();
  const char* shown = translate_text(text);
  if (shown == nullptr) shown = text;
  return cache.emplace(std::string(key), decode_utf8(shown, std::strlen(shown))).first->second;
}

void clear_text_cache() { text_cache().clear(); }

std::size_t text_cache_size() { return text_cache().size(); }

}  // namespace qm::shared::text
