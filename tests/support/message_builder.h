// Builds a server message for tests: little-endian numbers and fixed-width
// texts written at their offsets, the message growing as fields are placed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

class MessageBuilder {
 public:
  MessageBuilder() = default;
  // A notification-shaped start: the message id at 0, the sub-code at 4.
  MessageBuilder(std::uint32_t id, std::uint16_t sub_code) { u32(0, id).u16(4, sub_code); }

  MessageBuilder& u8(std::size_t offset, std::uint8_t value) { return put(offset, value, 1); }
  MessageBuilder& u16(std::size_t offset, std::uint16_t value) { return put(offset, value, 2); }
  MessageBuilder& u32(std::size_t offset, std::uint32_t value) { return put(offset, value, 4); }
  MessageBuilder& u64(std::size_t offset, std::uint64_t value) { return put(offset, value, 8); }
  MessageBuilder& i16(std::size_t offset, std::int16_t value) {
    return put(offset, static_cast<std::uint16_t>(value), 2);
  }
  MessageBuilder& i32(std::size_t offset, std::int32_t value) {
    return put(offset, static_cast<std::uint32_t>(value), 4);
  }
  // The text cut to `width` bytes; the rest of the field is zero.
  MessageBuilder& text(std::size_t offset, const std::string& value, std::size_t width) {
    grow(offset + width);
    for (std::size_t i = 0; i < width; ++i) {
      bytes_[offset + i] = i < value.size() ? static_cast<std::uint8_t>(value[i]) : 0;
    }
    return *this;
  }
  // Zero-filled up to `length`, or cut to it.
  MessageBuilder& length(std::size_t length) {
    bytes_.resize(length);
    return *this;
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  MessageBuilder& put(std::size_t offset, std::uint64_t value, std::size_t width) {
    grow(offset + width);
    for (std::size_t i = 0; i < width; ++i) {
      bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return *this;
  }
  void grow(std::size_t end) {
    if (bytes_.size() < end) bytes_.resize(end);
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace qm::test
