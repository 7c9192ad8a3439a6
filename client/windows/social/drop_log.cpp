/*
 * Keeps the client's list of waiting drops and applies the server's three notices to it: one drop
 * added, one removed, or a list. apply_drop_log_notice checks the length, decodes the records and
 * passes them to the add, set and remove functions, which work on one shared vector. Additions go
 * through append(), which keeps ids unique and the size bounded.
 */
#include "client/windows/social/drop_log.h"

#include <algorithm>
#include <cstring>

#include "client/base/static_reset.h"
#include "client/windows/social/drop_log_texts.h"

namespace {

constexpr std::uint16_t kAdded = 3036;
constexpr std::uint16_t kRemoved = 3037;
constexpr std::uint16_t kList = 3038;
constexpr std::size_t kAddedEntryAt = 6;
constexpr std::size_t kRemovedIdAt = 6;
constexpr std::size_t kListCountAt = 8;
constexpr std::size_t kListAppendAt = 10;
constexpr std::size_t kListEntriesAt = 14;
// Far beyond any list the server keeps; a server gone wrong cannot grow the
// client without bound.
constexpr std::size_t kMostEntries = 1000;

// Registered during static initialisation; the vector is created on first use, so the order of
// initialisation does not matter.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { drop_log_entries().clear(); });

// Numbers are little-endian: bytes 34 12 (hex) read as 0x1234.
std::uint16_t u16_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::int16_t i16_at(const std::uint8_t* p) { return static_cast<std::int16_t>(u16_at(p)); }
std::uint32_t u32_at(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool listed(std::int32_t entry_id) {
  const auto& entries = drop_log_entries();
  return std::any_of(entries.begin(), entries.end(),
                     [&](const DropLogEntry& e) { return e.entry_id == entry_id; });
}

// False when the id is listed or the list is full.
bool append(const DropLogEntry& entry) {
  auto& entries = drop_log_entries();
  if (listed(entry.entry_id) || entries.size() >= kMostEntries) return false;
  entries.push_back(entry);
  return true;
}

}  // namespace

// The caller must provide 72 readable bytes, since the last field is byte 71. Bytes 10 and 11 are
// skipped.
DropLogEntry read_drop_log_entry(const std::uint8_t* record) {
  DropLogEntry e;
  e.entry_id = static_cast<std::int32_t>(u32_at(record));
  e.item_id = u16_at(record + 4);
  e.colour = record[6];
  e.dye = record[7];
  e.durability = i16_at(record + 8);
  // On the wire: byte 6, bytes 2..5, byte 1.
  e.attribute_bytes[5] = record[12];
  for (std::size_t i = 0; i < 4; ++i) e.attribute_bytes[1 + i] = record[13 + i];
  e.attribute_bytes[0] = record[17];
  for (std::size_t i = 0; i < e.attribute_words.size(); ++i) e.attribute_words[i] = i16_at(record + 18 + 2 * i);
  for (std::size_t i = 0; i < 3; ++i) {
    e.gem_ids[i] = u16_at(record + 32 + 2 * i);
    e.gem_levels[i] = record[38 + i];
  }
  e.count = record[41];
  const char* name = reinterpret_cast<const char*>(record + 42);
  // The name ends at its first zero byte or at the field's full width, so it needs no terminator.
  e.mob_name.assign(name, strnlen(name, kDropLogMobNameBytes));
  e.time = u32_at(record + 66);
  e.tier = record[70];
  e.epic = record[71];
  return e;
}

// Adding or removing entries can invalidate references and indices that callers hold into this
// vector.
std::vector<DropLogEntry>& drop_log_entries() {
  static std::vector<DropLogEntry> entries;
  return entries;
}

void drop_log_add(const DropLogEntry& entry) { append(entry); }

void drop_log_set(const DropLogEntry* entries, int count, int append_flag) {
  // A zero flag replaces the list, even with nothing; any other value extends it. `entries` must
  // not point into the store, which is cleared and may reallocate here.
  if (append_flag == 0) drop_log_entries().clear();
  for (int i = 0; entries != nullptr && i < count; ++i) append(entries[i]);
}

void drop_log_remove(std::int32_t entry_id) {
  auto& entries = drop_log_entries();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const DropLogEntry& e) { return e.entry_id == entry_id; });
  // Unknown ids are ignored. Erasing keeps the others in arrival order.
  if (it != entries.end()) entries.erase(it);
}

DropLogNoticeResult apply_drop_log_notice(std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length) {
  DropLogNoticeResult result;
  if (sub_code != kAdded && sub_code != kRemoved && sub_code != kList) return result;
  result.handled = true;
  // A list needs only its 14-byte head here; missing records are handled below.
  const std::size_t needed = sub_code == kAdded     ? kAddedEntryAt + kDropLogEntryBytes
                             : sub_code == kRemoved ? kRemovedIdAt + 4
                                                    : kListEntriesAt;
  if (bytes == nullptr || length < needed) {
    result.problem = drop_log_text::short_notice(sub_code, bytes == nullptr ? 0 : length);
    return result;
  }
  const std::size_t before = drop_log_entries().size();
  if (sub_code == kAdded) {
    const DropLogEntry entry = read_drop_log_entry(bytes + kAddedEntryAt);
    // Looked up before adding, because a duplicate and a full list both leave the size unchanged,
    // and only the latter is reported.
    const bool known = listed(entry.entry_id);
    drop_log_add(entry);
    result.added = true;
    if (!known && drop_log_entries().size() == before) result.problem = drop_log_text::list_full(kMostEntries);
    return result;
  }
  if (sub_code == kRemoved) {
    drop_log_remove(static_cast<std::int32_t>(u32_at(bytes + kRemovedIdAt)));
    return result;
  }
  const int claimed = u16_at(bytes + kListCountAt);
  const int append_flag = u16_at(bytes + kListAppendAt);
  // The announced count is capped by the whole records present: 5 announced with room for 3 stores
  // 3 and reports the gap. A partial record at the end is ignored.
  const int whole = static_cast<int>(std::min<std::size_t>((length - kListEntriesAt) / kDropLogEntryBytes,
                                                           static_cast<std::size_t>(claimed)));
  std::vector<DropLogEntry> received;
  received.reserve(static_cast<std::size_t>(whole));
  for (int i = 0; i < whole; ++i) {
    received.push_back(read_drop_log_entry(bytes + kListEntriesAt + static_cast<std::size_t>(i) * kDropLogEntryBytes));
  }
  drop_log_set(received.data(), whole, append_flag);
  if (whole < claimed) result.problem = drop_log_text::missing_entries(claimed, whole);
  return result;
}
