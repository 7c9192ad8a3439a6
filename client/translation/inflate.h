// Raw DEFLATE decoding for the gzip reader of the model downloads: a 64-bit
// bit buffer and single-level Huffman tables, so each code costs one look-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chat_translator {

// Bits come least significant first. Up to nine zero bytes past the end load
// quietly, so a decoder may look ahead; loading further sets `overrun`.
struct bit_reader {
  const std::uint8_t* input = nullptr;
  std::uint64_t length = 0;
  std::uint64_t next = 0;
  std::uint64_t buffer = 0;
  std::int32_t count = 0;
  bool overrun = false;

  // n is at most 16.
  std::uint32_t peek(int n) {
    if (count < n) refill();
    return static_cast<std::uint32_t>(buffer & ((std::uint64_t{1} << n) - 1));
  }
  void consume(int n) {
    buffer >>= n;
    count -= n;
  }
  std::uint32_t read(int n) {
    const std::uint32_t bits = peek(n);
    consume(n);
    return bits;
  }
  // Loads bytes until more than 56 bits are buffered.
  void refill();
};

// An entry is 0 where no code starts with those bits; otherwise the low four
// bits hold the code's length and the bits above its symbol.
struct huffman_table {
  std::uint32_t bits = 1;
  std::vector<std::uint32_t> entries;
};

struct fixed_huffman_tables {
  huffman_table literal_length;
  huffman_table distance;
};

// Built once on first use, shared read-only by every thread.
const fixed_huffman_tables& fixed_tables();

// False when the lengths (each 0 to 15) over-subscribe the code space;
// incomplete codes are accepted.
bool build_huffman_table(const std::uint8_t* lengths, std::size_t count, huffman_table& table);

// Decodes a raw DEFLATE stream up to and including its final block, appending
// to `output`; false for damaged data or when `output` would pass `cap` bytes.
bool inflate(bit_reader& reader, std::vector<std::uint8_t>& output, std::size_t cap);

// The codes of one compressed block, up to its end-of-block symbol.
bool inflate_codes(const huffman_table& literal_length, const huffman_table& distance, bit_reader& reader,
                   std::vector<std::uint8_t>& output, std::size_t cap);

// A dynamic block: its code tables, then its codes.
bool read_dynamic_tables(bit_reader& reader, std::vector<std::uint8_t>& output, std::size_t cap);

}  // namespace chat_translator
