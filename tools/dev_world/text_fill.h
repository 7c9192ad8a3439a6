// The server's lines for game masters are written with "{}" marks, each
// replaced by the next value in turn.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qm::dev_world {

inline std::string fill(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    if (pattern.compare(at, 2, "{}") == 0 && value != values.end()) {
      out += *value++;
      ++at;
    } else {
      out += pattern[at];
    }
  }
  return out;
}

}  // namespace qm::dev_world
