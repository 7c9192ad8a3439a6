// Feeds the drop-log notifications arbitrary bytes. The input's first byte
// picks the sub-code (3036, 3037 or 3038) and the rest is the message after
// its id and sub-code, copied to a buffer of exactly its length so any read
// past it is caught; the store must keep unique ids and bounded names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "client/windows/social/drop_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint16_t sub_code = static_cast<std::uint16_t>(3036 + data[0] % 3);
  std::vector<std::uint8_t> bytes(6 + size - 1);
  bytes[4] = static_cast<std::uint8_t>(sub_code & 0xFF);
  bytes[5] = static_cast<std::uint8_t>(sub_code >> 8);
  for (std::size_t i = 1; i < size; ++i) bytes[5 + i] = data[i];

  // The same message twice: a second add or list must not duplicate ids.
  for (int round = 0; round < 2; ++round) {
    const DropLogNoticeResult result = apply_drop_log_notice(sub_code, bytes.data(), bytes.size());
    if (!result.handled) std::abort();
    if (result.added && bytes.size() < 6 + kDropLogEntryBytes) std::abort();
  }
  std::set<std::int32_t> ids;
  for (const DropLogEntry& entry : drop_log_entries()) {
    if (entry.mob_name.size() > kDropLogMobNameBytes) std::abort();
    if (!ids.insert(entry.entry_id).second) std::abort();
  }
  if (drop_log_entries().size() > (bytes.size() / kDropLogEntryBytes) + 1) std::abort();
  drop_log_entries().clear();
  return 0;
}
