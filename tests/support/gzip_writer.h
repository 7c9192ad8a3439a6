// Gzip members and raw DEFLATE streams made by zlib, for the gzip reader's
// tests and benchmark, and a bit writer for hand-made streams that zlib
// would never produce.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qm::test {

using GzipBytes = std::vector<std::uint8_t>;

struct DeflateShape {
  int level = 6;     // 0 gives stored blocks only
  int strategy = 0;  // Z_DEFAULT_STRATEGY; Z_FIXED gives fixed blocks
};

// A whole member with zlib's own ten-byte header and trailer.
GzipBytes gzip_member(const std::uint8_t* data, std::size_t size, DeflateShape shape = {});
GzipBytes gzip_member(std::string_view text, DeflateShape shape = {});

// DEFLATE data with no wrapper.
GzipBytes raw_deflate(const std::uint8_t* data, std::size_t size, DeflateShape shape = {});

// The gzip CRC-32 as zlib computes it.
std::uint32_t zlib_crc32(const std::uint8_t* data, std::size_t size);

// A member around `deflate`: `header` (magic, method, flags and whatever
// fields they announce) then the stream, then the trailer for `plain`.
GzipBytes wrap_member(const GzipBytes& header, const GzipBytes& deflate, const GzipBytes& plain);

// Ten header bytes: magic, DEFLATE, `flags`, zero time, no extra flags, Unix.
GzipBytes gzip_header(std::uint8_t flags);

// Bits least significant first, as DEFLATE packs them.
class DeflateBitWriter {
 public:
  void bits(std::uint32_t value, int count);
  // A Huffman code, whose bits go most significant first.
  void code(std::uint32_t code, int length);
  // Pads to a byte boundary with zeros.
  void align();
  void byte(std::uint8_t value);
  const GzipBytes& bytes();

 private:
  GzipBytes bytes_;
  std::uint32_t pending_ = 0;
  int pending_bits_ = 0;
};

// Canonical Huffman codes for the given lengths (0 = no code).
std::vector<std::uint32_t> canonical_codes(const std::vector<std::uint8_t>& lengths);

}  // namespace qm::test
