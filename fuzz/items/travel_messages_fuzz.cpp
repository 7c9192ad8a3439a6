// Feeds arbitrary bytes, as a message of exactly that length, to the travel
// readers: the destination list and the refusal reason. The bytes are copied
// to a buffer exactly as long as the input, so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/windows/items/travel_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(copy.get(), data, size);

  const travel::DestinationList list = travel::read_destination_list(copy.get(), size);
  if (list.count > travel::kMaxDestinations) __builtin_trap();
  const std::size_t room = size > travel::kFirstRecordOffset ? size - travel::kFirstRecordOffset : 0;
  if (list.count > room / travel::kDestinationRecordSize) __builtin_trap();
  if (list.declared <= 0 && list.count != 0) __builtin_trap();
  for (std::size_t i = 0; i < list.count; ++i) {
    const std::string& key = list.entries[i].map_key;
    if (key.size() > travel::kMapKeyChars || key.find('\0') != std::string::npos) __builtin_trap();
  }

  std::int16_t code = 0;
  const bool has_code = travel::read_refusal_code(copy.get(), size, code);
  if (has_code != (size >= travel::kRefusalCodeOffset + 2)) __builtin_trap();
  const char* text = travel::refusal_text(code);
  if (text == nullptr || text[0] == '\0') __builtin_trap();
  return 0;
}
