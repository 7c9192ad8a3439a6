// Block decoding of DEFLATE streams. The output vector is kept sized ahead of
// the bytes written, so literals and matches are plain stores and the vector
// is trimmed once at the end; the bit reader lives in locals while a block
// decodes, since stores through byte pointers would otherwise force every
// bit-buffer update back to memory.
#include "client/translation/inflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace chat_translator {

namespace {

constexpr std::uint32_t kMaxCodeLength = 15;
constexpr std::size_t kFixedLiteralLengthSymbols = 288;
constexpr std::size_t kFixedDistanceSymbols = 30;
constexpr std::uint32_t kEndOfBlock = 256;
constexpr std::uint32_t kFirstLengthSymbol = 257;
constexpr std::uint32_t kLastLengthSymbol = 285;
constexpr std::uint32_t kLastDistanceSymbol = 29;
constexpr std::size_t kCodeLengthSymbols = 19;
// HLIT reaches 288 and HDIST 32.
constexpr std::size_t kMaxDynamicLengths = 320;
// Matches copy in eight-byte steps and may write this far past their end.
constexpr std::size_t kCopySlack = 8;
// A fresh output grows to at least this size, so small streams do not
// reallocate per byte.
constexpr std::size_t kMinimumGrowth = std::size_t{1} << 16;
constexpr std::uint32_t kBufferFillLimit = 56;

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                         33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, kCodeLengthSymbols> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// Eight bytes at once when they all lie inside the input; exactly the bytes
// the byte-by-byte fill would load.
inline void fill_from_word(bit_reader& r) {
  std::uint64_t word = 0;
  std::memcpy(&word, r.input + r.next, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  const std::uint32_t bytes = ((kBufferFillLimit - static_cast<std::uint32_t>(r.count)) >> 3) + 1;
  word &= ~std::uint64_t{0} >> (64 - 8 * bytes);
  r.buffer |= word << r.count;
  r.next += bytes;
  r.count += static_cast<std::int32_t>(8 * bytes);
}

inline bool can_fill_from_word(const bit_reader& r) {
  return r.count <= static_cast<std::int32_t>(kBufferFillLimit) && r.next + 8 <= r.length;
}

inline bool is_built(const huffman_table& table) {
  return table.bits >= 1 && table.bits <= kMaxCodeLength && table.entries.size() >= (std::size_t{1} << table.bits);
}

inline std::size_t room_left(std::size_t size, std::size_t cap) { return size < cap ? cap - size : 0; }

// The output vector as a buffer with a write position; `limit` is its size.
struct output_window {
  std::vector<std::uint8_t>* vector = nullptr;
  std::uint8_t* base = nullptr;
  std::size_t pos = 0;
  std::size_t limit = 0;
};

output_window open_window(std::vector<std::uint8_t>& output) {
  output_window w;
  w.vector = &output;
  w.pos = output.size();
  w.base = output.data();
  w.limit = output.size();
  return w;
}

void close_window(output_window& w) { w.vector->resize(w.pos); }

// Makes room for `need` bytes past the write position; the caller has
// checked that they stay within the cap. Growth doubles, stops at the cap,
// and uses up memory already reserved before asking for more, so each byte
// is zero-filled once and a reused vector's spare capacity is not cleared
// all at once for a small stream.
[[gnu::noinline]] void grow(output_window& w, std::size_t need, std::size_t cap) {
  const std::size_t wanted = w.pos + need;
  std::size_t size = std::max({wanted, w.limit * 2, kMinimumGrowth});
  size = std::min(size, cap);
  if (wanted <= w.vector->capacity()) size = std::min(size, w.vector->capacity());
  size = std::max(size, wanted);
  w.vector->reserve(size);
  w.vector->resize(size);
  w.base = w.vector->data();
  w.limit = size;
}

// Reused across the blocks of one stream.
struct dynamic_tables {
  huffman_table code_lengths;
  huffman_table literal_length;
  huffman_table distance;
};

bool decode_codes(const huffman_table& literal_length, const huffman_table& distance, bit_reader& reader,
                  output_window& w, std::size_t cap) {
  if (!is_built(literal_length) || !is_built(distance)) return false;
  bit_reader r = reader;
  std::uint8_t* base = w.base;
  std::size_t pos = w.pos;
  std::size_t limit = w.limit;
  const std::uint32_t* const lit = literal_length.entries.data();
  const int lit_bits = static_cast<int>(literal_length.bits);
  const std::uint32_t* const dist = distance.entries.data();
  const int dist_bits = static_cast<int>(distance.bits);
  bool complete = false;
  for (;;) {
    // One fill covers the longest code, length extra, distance code and
    // distance extra together (48 bits).
    if (can_fill_from_word(r)) fill_from_word(r);
    std::uint32_t entry = lit[r.peek(lit_bits)];
    if (entry == 0) break;
    r.consume(static_cast<int>(entry & 15U));
    if (r.overrun) break;
    const std::uint32_t symbol = entry >> 4;
    if (symbol < kEndOfBlock) {
      if (pos >= cap) break;
      if (pos == limit) {
        w.pos = pos;
        grow(w, 1, cap);
        base = w.base;
        limit = w.limit;
      }
      base[pos++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    if (symbol == kEndOfBlock) {
      complete = true;
      break;
    }
    if (symbol > kLastLengthSymbol) break;
    const std::uint32_t length_index = symbol - kFirstLengthSymbol;
    const std::size_t length = kLengthBase[length_index] + r.read(kLengthExtra[length_index]);

    entry = dist[r.peek(dist_bits)];
    if (entry == 0) break;
    r.consume(static_cast<int>(entry & 15U));
    const std::uint32_t distance_symbol = entry >> 4;
    if (distance_symbol > kLastDistanceSymbol) break;
    const std::size_t back = kDistanceBase[distance_symbol] + r.read(kDistanceExtra[distance_symbol]);
    if (back > pos || length > room_left(pos, cap)) break;

    if (length > limit - pos) {
      w.pos = pos;
      grow(w, length, cap);
      base = w.base;
      limit = w.limit;
    }
    std::uint8_t* to = base + pos;
    const std::uint8_t* from = to - back;
    if (back >= 8 && length + kCopySlack <= limit - pos) {
      // Each step reads only bytes already final, so overlapping matches
      // still repeat their pattern.
      std::uint8_t* const end = to + length;
      do {
        std::memcpy(to, from, 8);
        to += 8;
        from += 8;
      } while (to < end);
    } else if (back == 1) {
      std::memset(to, *from, length);
    } else {
      for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
    }
    pos += length;
  }
  reader = r;
  w.pos = pos;
  return complete;
}

bool decode_stored(bit_reader& r, output_window& w, std::size_t cap) {
  r.consume(r.count % 8);
  const std::uint32_t length = r.read(16);
  const std::uint32_t complement = r.read(16);
  if ((length ^ 0xFFFFU) != complement) return false;
  if (length > room_left(w.pos, cap)) return false;
  if (length > w.limit - w.pos) grow(w, length, cap);
  std::uint8_t* to = w.base + w.pos;
  std::size_t left = length;
  while (left > 0 && r.count >= 8) {
    *to++ = static_cast<std::uint8_t>(r.read(8));
    --left;
  }
  // The buffer is empty now, so the rest comes straight from the input.
  if (left > 0 && r.next < r.length) {
    const std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(left, r.length - r.next));
    std::memcpy(to, r.input + r.next, available);
    to += available;
    r.next += available;
    left -= available;
  }
  while (left > 0 && !r.overrun) {
    *to++ = static_cast<std::uint8_t>(r.read(8));
    --left;
  }
  w.pos = static_cast<std::size_t>(to - w.base);
  return !r.overrun;
}

bool decode_dynamic(bit_reader& r, output_window& w, std::size_t cap, dynamic_tables& tables) {
  const std::size_t literal_count = r.read(5) + 257;
  const std::size_t distance_count = r.read(5) + 1;
  const std::size_t code_length_count = r.read(4) + 4;
  std::array<std::uint8_t, kCodeLengthSymbols> code_lengths{};
  for (std::size_t i = 0; i < code_length_count; ++i) {
    code_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(r.read(3));
  }
  if (!build_huffman_table(code_lengths.data(), code_lengths.size(), tables.code_lengths)) return false;

  std::array<std::uint8_t, kMaxDynamicLengths> lengths{};
  const std::size_t total = literal_count + distance_count;
  const std::uint32_t* const table = tables.code_lengths.entries.data();
  const int table_bits = static_cast<int>(tables.code_lengths.bits);
  std::size_t n = 0;
  while (n < total) {
    const std::uint32_t entry = table[r.peek(table_bits)];
    if (entry == 0) return false;
    r.consume(static_cast<int>(entry & 15U));
    if (r.overrun) return false;
    const std::uint32_t symbol = entry >> 4;
    if (symbol < 16) {
      lengths[n++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t value = 0;
    std::size_t repeat = 0;
    if (symbol == 16) {
      if (n == 0) return false;
      value = lengths[n - 1];
      repeat = 3 + r.read(2);
    } else if (symbol == 17) {
      repeat = 3 + r.read(3);
    } else {
      repeat = 11 + r.read(7);
    }
    if (repeat > total - n) return false;
    std::fill_n(lengths.begin() + static_cast<std::ptrdiff_t>(n), repeat, value);
    n += repeat;
  }
  if (lengths[kEndOfBlock] == 0) return false;
  if (!build_huffman_table(lengths.data(), literal_count, tables.literal_length)) return false;
  if (!build_huffman_table(lengths.data() + literal_count, distance_count, tables.distance)) return false;
  return decode_codes(tables.literal_length, tables.distance, r, w, cap);
}

std::uint32_t reverse_bits(std::uint32_t code, std::uint32_t length) {
  std::uint32_t reversed = 0;
  for (std::uint32_t i = 0; i < length; ++i) {
    reversed = (reversed << 1) | (code & 1U);
    code >>= 1;
  }
  return reversed;
}

}  // namespace

void bit_reader::refill() {
  if (count > static_cast<std::int32_t>(kBufferFillLimit)) return;
  if (next + 8 <= length) {
    fill_from_word(*this);
    return;
  }
  while (count <= static_cast<std::int32_t>(kBufferFillLimit)) {
    std::uint64_t byte = 0;
    if (next < length) {
      byte = input[next];
    } else if (next > length + 8) {
      overrun = true;
    }
    buffer |= byte << count;
    count += 8;
    ++next;
  }
}

const fixed_huffman_tables& fixed_tables() {
  static const fixed_huffman_tables tables = [] {
    fixed_huffman_tables t;
    std::array<std::uint8_t, kFixedLiteralLengthSymbols> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    build_huffman_table(lengths.data(), lengths.size(), t.literal_length);
    std::array<std::uint8_t, kFixedDistanceSymbols> distances{};
    distances.fill(5);
    build_huffman_table(distances.data(), distances.size(), t.distance);
    return t;
  }();
  return tables;
}

bool build_huffman_table(const std::uint8_t* lengths, std::size_t count, huffman_table& table) {
  std::array<std::uint32_t, kMaxCodeLength + 1> counts{};
  for (std::size_t s = 0; s < count; ++s) {
    if (lengths[s] > kMaxCodeLength) return false;
    ++counts[lengths[s]];
  }
  std::int64_t left = 1;
  for (std::uint32_t len = 1; len <= kMaxCodeLength; ++len) {
    left = 2 * left - counts[len];
    if (left < 0) return false;
  }
  std::uint32_t bits = 1;
  for (std::uint32_t len = kMaxCodeLength; len >= 1; --len) {
    if (counts[len] != 0) {
      bits = len;
      break;
    }
  }
  const std::size_t size = std::size_t{1} << bits;
  table.bits = bits;
  table.entries.assign(size, 0);
  std::array<std::uint32_t, kMaxCodeLength + 1> next_code{};
  for (std::uint32_t len = 2; len <= kMaxCodeLength; ++len) next_code[len] = (next_code[len - 1] + counts[len - 1]) << 1;
  for (std::size_t s = 0; s < count; ++s) {
    const std::uint32_t len = lengths[s];
    if (len == 0) continue;
    const std::uint32_t entry = len + 16 * static_cast<std::uint32_t>(s);
    for (std::size_t i = reverse_bits(next_code[len]++, len); i < size; i += std::size_t{1} << len) {
      table.entries[i] = entry;
    }
  }
  return true;
}

bool inflate(bit_reader& reader, std::vector<std::uint8_t>& output, std::size_t cap) {
  output_window w = open_window(output);
  dynamic_tables tables;
  bool ok = true;
  for (bool final_block = false; ok && !final_block;) {
    final_block = reader.read(1) != 0;
    switch (reader.read(2)) {
      case 0:
        ok = decode_stored(reader, w, cap);
        break;
      case 1:
        ok = decode_codes(fixed_tables().literal_length, fixed_tables().distance, reader, w, cap);
        break;
      case 2:
        ok = decode_dynamic(reader, w, cap, tables);
        break;
      default:
        ok = false;
        break;
    }
    // Once past the slack the stream can no longer end well.
    if (reader.overrun) ok = false;
  }
  close_window(w);
  return ok;
}

bool inflate_codes(const huffman_table& literal_length, const huffman_table& distance, bit_reader& reader,
                   std::vector<std::uint8_t>& output, std::size_t cap) {
  output_window w = open_window(output);
  const bool ok = decode_codes(literal_length, distance, reader, w, cap);
  close_window(w);
  return ok;
}

bool read_dynamic_tables(bit_reader& reader, std::vector<std::uint8_t>& output, std::size_t cap) {
  output_window w = open_window(output);
  dynamic_tables tables;
  const bool ok = decode_dynamic(reader, w, cap, tables);
  close_window(w);
  return ok;
}

}  // namespace chat_translator
