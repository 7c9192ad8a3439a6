// The rare-drop log: the server's list of the player's rare drops waiting to
// be claimed, mirrored from its notifications. The bag counts it and the
// drop-log window shows it; the client never changes it on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kDropLogEntryBytes = 74;
inline constexpr std::size_t kDropLogMobNameBytes = 24;

// One drop as the notifications carry it.
struct DropLogEntry {
  std::int32_t entry_id = 0;
  std::uint16_t item_id = 0;
  std::uint8_t colour = 0;
  std::uint8_t dye = 0;
  std::int16_t durability = 0;
  // Attribute bytes 1..6, in that order.
  std::array<std::uint8_t, 6> attribute_bytes{};
  // Attribute words 1..7.
  std::array<std::int16_t, 7> attribute_words{};
  std::array<std::uint16_t, 3> gem_ids{};
  std::array<std::uint8_t, 3> gem_levels{};
  std::uint8_t count = 0;
  // At most 24 bytes: the field need not end with a NUL.
  std::string mob_name;
  // A server stamp, only ever compared.
  std::uint32_t time = 0;
  // 1 and 2 are the rare tiers.
  std::uint8_t tier = 0;
  std::uint8_t epic = 0;
};

// `record` must hold kDropLogEntryBytes bytes.
DropLogEntry read_drop_log_entry(const std::uint8_t* record);

std::vector<DropLogEntry>& drop_log_entries();
// Appends a copy unless its id is listed already.
void drop_log_add(const DropLogEntry& entry);
// Append 0 empties the list first; then the entries follow in order, each
// skipped when its id is listed already.
void drop_log_set(const DropLogEntry* entries, int count, int append);
// The first entry with that id goes; the others keep their order.
void drop_log_remove(std::int32_t entry_id);

// What a drop-log notification did to the store.
struct DropLogNoticeResult {
  bool handled = false;  // a drop-log sub-code
  bool added = false;    // 3036 carried a whole entry
  // A log line (Spanish) for a message that was short or claimed more
  // entries than it held; empty when none.
  std::string problem;
};
// Sub-codes 3036 (one entry at 6), 3037 (the id at 6) and 3038 (count at 8,
// append flag at 10, entries from 14); only whole entries received are read.
DropLogNoticeResult apply_drop_log_notice(std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length);
