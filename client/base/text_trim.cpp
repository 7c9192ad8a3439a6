/*
 * Finds the outermost non-blank characters and returns the span between them as a view, which the
 * string form copies.
 */
#include "client/base/text_trim.h"

std::string_view trim_whitespace_view(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n";
  const auto first = text.find_first_not_of(kBlank);
  // Empty or all-blank text ends here, so both positions below exist.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

std::string trim_whitespace(std::string_view text) { return std::string(trim_whitespace_view(text)); }
