// The recovery list's entries and status text as the server sends them: the
// list in notification 3075 (43 bytes per entry, read field by field), the
// status in 3076. Nothing past a message's length is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RecoveryEntry {
  std::int32_t entry_id = 0;  // sent back to buy the item again
  std::int32_t price = 0;
  std::int16_t item_id = 0;
  std::int16_t count = 0;
  std::uint8_t primary_type = 0;
  std::uint8_t primary_value = 0;
  std::uint8_t secondary_type = 0;
  std::uint8_t secondary_value = 0;
  std::uint8_t upgrade_level = 0;
  // 0 or less: the definition's maximum is shown.
  std::int16_t durability = 0;
  std::int16_t special_a = 0;
  std::int16_t special_b = 0;
  std::int16_t damage_vs_bonus = 0;
  std::uint8_t colour = 0;
  std::array<std::int16_t, 3> gem_ids{};
  std::array<std::uint8_t, 3> gem_levels{};
  std::uint8_t epic = 0;
};

namespace recovery {

inline constexpr std::size_t kCountAt = 6;
inline constexpr std::size_t kEntriesAt = 10;
inline constexpr std::size_t kEntryBytes = 43;
inline constexpr std::size_t kStatusAt = 12;
inline constexpr std::size_t kMaxEntries = 50;

// The first min(count, 50) entries that the message holds whole; a count of
// 0 or less gives none.
std::vector<RecoveryEntry> read_entries(const std::uint8_t* message, std::size_t length);
// The text from offset 12 to its NUL, or to the message's end without one.
std::string read_status(const std::uint8_t* message, std::size_t length);

}  // namespace recovery
