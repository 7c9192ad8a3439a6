// The number a digits-only field of the tester menu holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tester_menu {

// Its leading decimal digits, 0 without any, capped at the largest i32 so
// no text set some other way overflows.
inline std::int32_t leading_number(std::string_view text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace tester_menu
