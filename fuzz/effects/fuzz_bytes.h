// Little-endian values read off a fuzz input; past its end every byte is 0,
// so a short input is still a whole script.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qm::fuzz {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t left() const { return pos_ < size_ ? size_ - pos_ : 0; }
  bool done() const { return pos_ >= size_; }
  std::uint32_t take(std::size_t bytes) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      const std::uint32_t b = pos_ < size_ ? data_[pos_++] : 0;
      v |= b << (8 * i);
    }
    return v;
  }
  std::int32_t take_i32() { return static_cast<std::int32_t>(take(4)); }
  // Raw bits: NaN, infinities and huge values come through as they are.
  float take_float() { return std::bit_cast<float>(take(4)); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace qm::fuzz
