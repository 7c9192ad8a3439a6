/*
 * Splits a number of seconds into whole days, hours and minutes and joins the parts with spaces,
 * dropping leftover seconds.
 */
#include "client/windows/items/duration_text.h"

#include <array>

namespace {
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::array<const char*, 3> kUnits = {"d", "h", "m"};
}  // namespace

std::string format_duration_dhm(std::int64_t seconds, bool compact) {
  if (seconds < 0) seconds = 0;
  // 93784 seconds give 1, 2 and 3, with 4 seconds dropped.
  const std::array<std::int64_t, 3> parts = {seconds / kDay, seconds % kDay / kHour,
                                             seconds % kHour / kMinute};
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (compact && parts[i] == 0) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(parts[i]);
    out += kUnits[i];
  }
  // Empty only in compact form with all parts 0, as for 59 seconds.
  return out.empty() ? std::string("0") + kUnits[2] : out;
}
