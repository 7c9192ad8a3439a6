// Reading and writing the warehouse settings text.
#include "client/windows/commerce/bank_settings.h"

#include <cstddef>

namespace {

constexpr std::string_view kPage = "page=";
constexpr std::string_view kGrouping = "grouping=";
constexpr std::string_view kGrid = "grid=";
constexpr std::int32_t kTabs = 10;
// Past this the number is far outside every range the keys accept, so more
// digits change nothing and the sum cannot overflow.
constexpr std::int64_t kNumberCap = 1000000000;

// The leading digits after an optional sign; 0 when there are none.
std::int64_t leading_number(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (value < kNumberCap) value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

bool starts_with(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && line.substr(0, prefix.size()) == prefix;
}

}  // namespace

BankSettings read_bank_settings(std::string_view text, BankSettings settings) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (starts_with(line, kPage)) {
      const std::int64_t page = leading_number(line.substr(kPage.size()));
      if (page >= 0 && page < kTabs) settings.tab = static_cast<std::int32_t>(page);
    } else if (starts_with(line, kGrouping)) {
      settings.grouping = leading_number(line.substr(kGrouping.size())) != 0;
    } else if (starts_with(line, kGrid)) {
      settings.grid_view = leading_number(line.substr(kGrid.size())) != 0;
    }
  }
  return settings;
}

std::string bank_settings_text(const BankSettings& settings) {
  std::string out;
  out.append(kPage).append(std::to_string(settings.tab)).push_back('\n');
  out.append(kGrouping).append(settings.grouping ? "1" : "0").push_back('\n');
  out.append(kGrid).append(settings.grid_view ? "1" : "0").push_back('\n');
  return out;
}
