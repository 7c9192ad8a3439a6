// The cursor every 3D map file read goes through: little-endian values, and
// once a read fails every later one returns 0 without moving, so a parser
// can read a whole record and test `ok` once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace map3d {

struct byte_reader {
  const std::uint8_t* pos = nullptr;
  const std::uint8_t* end = nullptr;
  bool ok = true;

  std::size_t remaining() const { return static_cast<std::size_t>(end - pos); }

  // True when `ok` holds and n bytes remain; else clears `ok`.
  bool has_bytes(std::uint64_t n) {
    if (!ok || n > remaining()) {
      ok = false;
      return false;
    }
    return true;
  }

  std::uint8_t read_u8() {
    if (!has_bytes(1)) return 0;
    return *pos++;
  }
  std::uint16_t read_u16() {
    if (!has_bytes(2)) return 0;
    const auto v = static_cast<std::uint16_t>(pos[0] | (pos[1] << 8));
    pos += 2;
    return v;
  }
  std::uint32_t read_u32() {
    if (!has_bytes(4)) return 0;
    const std::uint32_t v = static_cast<std::uint32_t>(pos[0]) | (static_cast<std::uint32_t>(pos[1]) << 8) |
                            (static_cast<std::uint32_t>(pos[2]) << 16) | (static_cast<std::uint32_t>(pos[3]) << 24);
    pos += 4;
    return v;
  }
  std::int32_t read_i32() { return static_cast<std::int32_t>(read_u32()); }
  float read_f32() {
    const std::uint32_t bits = read_u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

  // n elements, or `ok` cleared and the vector left empty; nothing is
  // allocated before the bytes are known to be there.
  template <class T>
  bool read_array(std::vector<T>& target, std::uint64_t n) {
    target.clear();
    if (!has_bytes(n * sizeof(T)) || n > remaining() / sizeof(T)) {
      ok = false;
      return false;
    }
    target.resize(static_cast<std::size_t>(n));
    if (n != 0) std::memcpy(target.data(), pos, static_cast<std::size_t>(n) * sizeof(T));
    pos += n * sizeof(T);
    return true;
  }
  bool read_bytes(std::vector<std::uint8_t>& target, std::uint64_t n) { return read_array(target, n); }
  bool read_u16s(std::vector<std::uint16_t>& target, std::uint64_t n) { return read_array(target, n); }
  bool read_u32s(std::vector<std::uint32_t>& target, std::uint64_t n) { return read_array(target, n); }
  bool read_f32s(std::vector<float>& target, std::uint64_t n) { return read_array(target, n); }
  template <std::size_t N>
  void read_f32s(float (&target)[N]) {
    for (float& v : target) v = read_f32();
  }

  // A u32 length and that many bytes, when `ok` holds, the length is not 0
  // and the bytes lie before `chunk_end`; otherwise `valid` (the calling
  // chunk's flag) is cleared instead of `ok`.
  void read_blob(std::vector<std::uint8_t>& target, const std::uint8_t* chunk_end, bool& valid) {
    target.clear();
    const std::uint32_t length = read_u32();
    if (!ok || length == 0 || chunk_end < pos || length > static_cast<std::size_t>(chunk_end - pos)) {
      valid = false;
      return;
    }
    target.assign(pos, pos + length);
    pos += length;
  }
};

static_assert(sizeof(float) == 4, "the file's floats are IEEE singles");
static_assert(std::endian::native == std::endian::little, "arrays are copied straight from the file");

}  // namespace map3d
