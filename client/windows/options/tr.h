// The interface-language lookup that tells "no translation" apart, and the
// check every window uses before filling a translated pattern.
#pragma once

#include <cstdio>
#include <string>

// The translation of an English interface text, or null when the selected
// language has none for it.
const char* tr(const char* text);
// The translation, or the English text itself when there is none.
std::string tr_string(const char* text);

// True when both texts hold the same fields in the same order: printf
// conversions and "{}" fields alike.
bool same_format_conversions(const char* a, const char* b);
// The translation of a pattern that is filled after translating; a
// translation whose fields differ from the English pattern's is not used,
// since filling it would misplace or drop values.
const char* tr_pattern(const char* english);

// Fills a printf pattern after translating it through tr_pattern; a result
// that cannot be formatted is empty.
template <typename... Args>
std::string fill_tr_pattern(const char* english, Args... args) {
  const char* pattern = tr_pattern(english);
  const int length = std::snprintf(nullptr, 0, pattern, args...);
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  std::snprintf(out.data(), out.size() + 1, pattern, args...);
  return out;
}
