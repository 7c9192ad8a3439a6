// Counts how often a text was logged, reading the log's repeat lines: a
// repeated line is written once, and its count follows either right under it
// ("la linea anterior se repitio N veces mas") or later with the line quoted
// ("la linea \"...\" se repitio N veces mas").
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace qm::test {

inline std::size_t count_in(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  if (needle.empty()) return 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

inline std::size_t count_logged(std::string_view log, std::string_view needle) {
  constexpr std::string_view kRepeat = "[log] la linea anterior se repitio ";
  constexpr std::string_view kQuoted = "[log] la linea \"";
  constexpr std::string_view kQuotedEnd = "\" se repitio ";
  std::size_t total = 0;
  std::size_t last = 0;  // occurrences in the previous line
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    const std::string_view line = log.substr(start, end - start);
    const std::size_t repeat_at = line.find(kRepeat);
    const std::size_t quoted_at = line.find(kQuoted);
    const std::size_t quoted_end = line.rfind(kQuotedEnd);
    if (repeat_at != std::string_view::npos) {
      const std::string count(line.substr(repeat_at + kRepeat.size()));
      total += last * std::strtoul(count.c_str(), nullptr, 10);
      last = 0;
    } else if (quoted_at != std::string_view::npos && quoted_end != std::string_view::npos &&
               quoted_end > quoted_at) {
      const std::size_t text_at = quoted_at + kQuoted.size();
      const std::string count(line.substr(quoted_end + kQuotedEnd.size()));
      total += count_in(line.substr(text_at, quoted_end - text_at), needle) *
               std::strtoul(count.c_str(), nullptr, 10);
      last = 0;
    } else {
      last = count_in(line, needle);
      total += last;
    }
    start = end + 1;
  }
  return total;
}

}  // namespace qm::test
