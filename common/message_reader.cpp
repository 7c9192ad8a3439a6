/*
 * Clamps text and block reads to the received length, subtracting only after the offset is known
 * to lie inside the message, so the arithmetic cannot wrap.
 */
#include "common/message_reader.h"

#include <cstring>

namespace qm::common {

std::string MessageReader::text(std::size_t offset, std::size_t width) const {
  if (offset >= length_) return {};
  const std::size_t room = length_ - offset < width ? length_ - offset : width;
  const std::uint8_t* start = bytes_ + offset;
  // A field that fills its width needs no terminator: without a zero byte, all of room is taken.
  const void* zero = std::memchr(start, 0, room);
  const std::size_t n = zero != nullptr ? static_cast<std::size_t>(
                                              static_cast<const std::uint8_t*>(zero) - start)
                                        : room;
  return std::string(reinterpret_cast<const char*>(start), n);
}

void MessageReader::copy(std::size_t offset, void* out, std::size_t size) const {
  if (out == nullptr || size == 0) return;
  auto* dest = static_cast<std::uint8_t*>(out);
  std::size_t taken = 0;
  if (offset < length_) {
    taken = length_ - offset < size ? length_ - offset : size;
    std::memcpy(dest, bytes_ + offset, taken);
  }
  // Always fills out completely: with 10 bytes received, copying 4 from offset 8 gives two bytes
  // and two zeros.
  std::memset(dest + taken, 0, size - taken);
}

}  // namespace qm::common
