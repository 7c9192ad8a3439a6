// The warehouse's per-character view settings as text: which tab was shown,
// grouping and the grid. Pure, so any bytes a file holds can be read safely.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct BankSettings {
  std::int32_t tab = 0;
  bool grouping = false;
  bool grid_view = false;
};

// Each line over `settings` in order: "page=" with 0..9 sets the tab (other
// values are ignored), "grouping=" and "grid=" set their flag to whether the
// number is non-zero; anything else is ignored and later lines win. A number
// is the leading digits after an optional sign, 0 without digits.
BankSettings read_bank_settings(std::string_view text, BankSettings settings);
// The three lines in the order the reader expects, each ended by '\n'.
std::string bank_settings_text(const BankSettings& settings);
