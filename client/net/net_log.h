// printf-style formatting of the session's log lines (the client builds with a
// compiler whose library has no std::format yet).
#pragma once

#include <cstdio>
#include <string>

namespace qm::shared::net {

template <typename... Args>
std::string format_log(const char* format, Args... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  std::snprintf(out.data(), out.size() + 1, format, args...);
  return out;
}

}  // namespace qm::shared::net
