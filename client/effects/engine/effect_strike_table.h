// The timed strikes of the type-189 storm: which effect lands where on which
// of its frames.
#pragma once

#include <array>
#include <cstdint>

namespace qm::effects {

struct StrikeRow {
  std::int8_t frame;
  std::int16_t type;
  // Offset from the storm's destination (pixels) before the 70 % squeeze.
  std::int16_t dx;
  std::int16_t dy;
  // Fires only above the lowest detail level.
  bool needs_detail;
};

inline constexpr int kStrikeRows = 25;
extern const std::array<StrikeRow, kStrikeRows> kStrikeTable;

// Only 11 of the 25 rows are ever played, spread evenly over the table.
constexpr bool strike_row_used(int row) { return (11 * row + 11) / 25 > (11 * row) / 25; }

}  // namespace qm::effects
