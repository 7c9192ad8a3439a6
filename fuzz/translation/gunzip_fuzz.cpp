// Any bytes as a downloaded gzip member and, from the same bytes, as a raw
// DEFLATE stream, with the cap the fuzzing keeps small. The input is copied
// to a buffer exactly as long, so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/translation/crc32.h"
#include "client/translation/gunzip.h"
#include "client/translation/inflate.h"

namespace {

constexpr std::size_t kCap = std::size_t{16} << 20;

// Names the broken promise before stopping, so a crash report says which.
void check(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> input(data, data + size);
  const std::uint8_t* bytes = input.empty() ? nullptr : input.data();

  std::vector<std::uint8_t> out;
  const bool unpacked = chat_translator::gunzip(bytes, input.size(), out, kCap);
  check(out.capacity() <= kCap, "gzip output stays within the cap");
  if (unpacked) {
    check(out.size() <= kCap, "unpacked data within the cap");
    check(size >= 18, "a member is at least 18 bytes");
    // Unpacking is a pure function of the bytes.
    std::vector<std::uint8_t> again;
    check(chat_translator::gunzip(bytes, input.size(), again, kCap) && again == out, "same bytes, same result");
    // Whatever trailer matched, the data's CRC-32 is one of the input's words.
    const std::uint32_t crc = chat_translator::crc32(out.data(), out.size());
    bool found = false;
    for (std::size_t i = 0; i + 4 <= size && !found; ++i) found = le32(data + i) == crc;
    check(found, "the trailer's CRC-32 is in the input");
  }

  chat_translator::bit_reader reader;
  reader.input = bytes;
  reader.length = input.size();
  std::vector<std::uint8_t> raw;
  const bool inflated = chat_translator::inflate(reader, raw, kCap);
  check(raw.size() <= kCap && raw.capacity() <= kCap, "raw output within the cap");
  if (inflated) check(!reader.overrun, "a finished stream has not overrun");
  check(reader.count >= 0 && reader.count <= 64, "bit count within the buffer");
  return 0;
}
