// Reads the fixed little-endian layout of a received message without ever
// touching a byte past its length: such bytes read as zero, texts stop at
// their width, at their first zero byte or at the message's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::common {

class MessageReader {
 public:
  MessageReader(const std::uint8_t* bytes, std::size_t length)
      : bytes_(bytes), length_(bytes != nullptr ? length : 0) {}

  std::size_t length() const { return length_; }
  // The received bytes, for handing the message on whole.
  const std::uint8_t* data() const { return bytes_; }
  // True when the whole field [offset, offset + width) was received.
  bool has(std::size_t offset, std::size_t width) const {
    return offset <= length_ && width <= length_ - offset;
  }

  std::uint8_t u8(std::size_t offset) const { return byte(offset, 0); }
  std::int8_t i8(std::size_t offset) const { return static_cast<std::int8_t>(u8(offset)); }
  std::uint16_t u16(std::size_t offset) const {
    return static_cast<std::uint16_t>(byte(offset, 0) | (byte(offset, 1) << 8));
  }
  std::int16_t i16(std::size_t offset) const { return static_cast<std::int16_t>(u16(offset)); }
  std::uint32_t u32(std::size_t offset) const { return static_cast<std::uint32_t>(le(offset, 4)); }
  std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
  std::uint64_t u64(std::size_t offset) const { return le(offset, 8); }
  std::int64_t i64(std::size_t offset) const { return static_cast<std::int64_t>(u64(offset)); }

  // The text of a fixed-width field: up to its first zero byte, never past
  // the field or the message.
  std::string text(std::size_t offset, std::size_t width) const;
  // Copies `size` bytes from `offset` into `out`; whatever was not received
  // is zero.
  void copy(std::size_t offset, void* out, std::size_t size) const;

 private:
  // Byte `i` of the field at `offset`; the sum is never formed, so an offset
  // near the top of the range cannot wrap back into the message.
  std::uint8_t byte(std::size_t offset, std::size_t i) const {
    return offset < length_ && i < length_ - offset ? bytes_[offset + i] : 0;
  }
  std::uint64_t le(std::size_t offset, std::size_t width) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t(byte(offset, i)) << (8 * i);
    return v;
  }

  const std::uint8_t* bytes_;
  std::size_t length_;
};

}  // namespace qm::common
