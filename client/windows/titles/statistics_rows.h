// The statistics pages' rows: section titles and labelled values with the
// value number they show, and how a value reads on screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct StatRow {
  // Null for a value row.
  const char* section = nullptr;
  const char* label = nullptr;
  int value = 0;
  // 0 number, 1 days, 2 hours and minutes.
  int format = 0;
  // Counted only since the counters were added; the row says so on hover.
  bool is_new = false;
};

namespace stat_row_tables {

inline constexpr int kNumber = 0;
inline constexpr int kDays = 1;
inline constexpr int kHoursMinutes = 2;

// Page 0 (GENERAL) and page 2 (EVENTS); page 1 has no rows.
std::span<const StatRow> rows_of_page(int page);

// "-" before any answer; otherwise the value (0 for a negative one) in its format.
std::string value_text(const StatRow& row, std::int64_t raw, bool loaded);

inline constexpr const char* kNewCounterText = "New: counted since November 16, 2026.";

}  // namespace stat_row_tables
