#include "client/windows/social/drop_log.h"

#include <algorithm>

#include "client/base/static_reset.h"

namespace {

// A long session keeps its most recent drops, never an unbounded list.
constexpr std::size_t kMaxEntries = 200;
constexpr std::size_t kMaxRecordBytes = 512;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { drop_log_entries().clear(); });

}  // namespace

std::vector<DropLogEntry>& drop_log_entries() {
  static std::vector<DropLogEntry> entries;
  return entries;
}

void add_drop_log_entry(const std::uint8_t* record, std::size_t length) {
  auto& entries = drop_log_entries();
  if (entries.size() >= kMaxEntries) entries.erase(entries.begin());
  DropLogEntry entry;
  if (record != nullptr) entry.record.assign(record, record + std::min(length, kMaxRecordBytes));
  entries.push_back(std::move(entry));
}
