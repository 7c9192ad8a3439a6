// Counts how often a text was logged, reading the log's repeat lines: a run
// of equal lines is written once and followed by "se repitio N veces mas".
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace qm::test {

inline std::size_t count_logged(std::string_view log, std::string_view needle) {
  constexpr std::string_view kRepeat = "[log] la linea anterior se repitio ";
  std::size_t total = 0;
  std::size_t last = 0;  // occurrences in the previous line
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    const std::string_view line = log.substr(start, end - start);
    const std::size_t repeat_at = line.find(kRepeat);
    if (repeat_at != std::string_view::npos) {
      const std::string count(line.substr(repeat_at + kRepeat.size()));
      total += last * std::strtoul(count.c_str(), nullptr, 10);
      last = 0;
    } else {
      last = 0;
      if (!needle.empty()) {
        for (std::size_t at = line.find(needle); at != std::string_view::npos;
             at = line.find(needle, at + 1)) {
          ++last;
        }
      }
      total += last;
    }
    start = end + 1;
  }
  return total;
}

}  // namespace qm::test
