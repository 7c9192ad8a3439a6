/*
 * Copies the decimal digits from left to right, putting commas between groups.
 */
#include "client/windows/options/format_thousands.h"

std::string format_thousands(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // 1234567 gets commas before indexes 1 and 4, with 6 and 3 digits left; the first test keeps
    // 123 from becoming ",123".
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}
