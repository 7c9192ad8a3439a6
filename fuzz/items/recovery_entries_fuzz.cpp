// Feeds arbitrary bytes, as a message of exactly that length, to the
// recovery list's readers: the entry list (3075) and the status text (3076).
// The bytes are copied to a buffer exactly as long as the input, so any read
// past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/windows/items/recovery_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(copy.get(), data, size);

  const auto entries = recovery::read_entries(copy.get(), size);
  if (entries.size() > recovery::kMaxEntries) __builtin_trap();
  const std::size_t room = size > recovery::kEntriesAt ? size - recovery::kEntriesAt : 0;
  if (entries.size() > room / recovery::kEntryBytes) __builtin_trap();
  const int declared = size >= 8 ? static_cast<std::int16_t>(copy[6] | (copy[7] << 8)) : 0;
  if (entries.size() > static_cast<std::size_t>(declared < 0 ? 0 : declared)) __builtin_trap();

  const std::string status = recovery::read_status(copy.get(), size);
  const std::size_t text_room = size > recovery::kStatusAt ? size - recovery::kStatusAt : 0;
  if (status.size() > text_room || status.find('\0') != std::string::npos) __builtin_trap();
  return 0;
}
