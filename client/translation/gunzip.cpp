// The gzip member around a DEFLATE stream: header fields skipped, the
// trailer's size used as a reservation hint and then checked with the CRC-32.
#include "client/translation/gunzip.h"

#include <algorithm>

#include "client/translation/crc32.h"
#include "client/translation/inflate.h"
#include "common/byte_order.h"

namespace chat_translator {

namespace {

using qm::common::load_le32;

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kTrailerSize = 8;
// Header, one byte of DEFLATE data at the least, trailer.
constexpr std::size_t kSmallestMember = 18;
constexpr std::uint8_t kMagic0 = 0x1F;
constexpr std::uint8_t kMagic1 = 0x8B;
constexpr std::uint8_t kMethodDeflate = 8;
constexpr std::uint8_t kFlagHeaderCrc = 2;
constexpr std::uint8_t kFlagExtra = 4;
constexpr std::uint8_t kFlagName = 8;
constexpr std::uint8_t kFlagComment = 16;
// DEFLATE cannot expand data by more than about this factor, so a larger
// size claim in the trailer is a lie not worth reserving memory for.
constexpr std::size_t kMaxExpansion = 1032;

std::size_t skip_zero_terminated(const std::uint8_t* input, std::size_t length, std::size_t pos) {
  while (pos < length && input[pos] != 0) ++pos;
  return pos + 1;
}

}  // namespace

bool gunzip(const std::uint8_t* input, std::size_t length, std::vector<std::uint8_t>& output, std::size_t cap) {
  output.clear();
  if (input == nullptr || length < kSmallestMember) return false;
  if (input[0] != kMagic0 || input[1] != kMagic1 || input[2] != kMethodDeflate) return false;

  const std::uint8_t flags = input[3];
  std::size_t header_end = kHeaderSize;
  if ((flags & kFlagExtra) != 0) {
    header_end = kHeaderSize + 2 + (static_cast<std::size_t>(input[10]) | (static_cast<std::size_t>(input[11]) << 8));
  }
  if ((flags & kFlagName) != 0) header_end = skip_zero_terminated(input, length, header_end);
  if ((flags & kFlagComment) != 0) header_end = skip_zero_terminated(input, length, header_end);
  if ((flags & kFlagHeaderCrc) != 0) header_end += 2;
  if (header_end > length || length - header_end < kTrailerSize) return false;

  const std::size_t size_hint = load_le32(input + length - 4);
  const std::size_t believable = length > SIZE_MAX / kMaxExpansion ? SIZE_MAX : length * kMaxExpansion;
  const std::size_t reservation = std::min(size_hint, believable);
  if (size_hint <= cap && reservation > output.capacity()) output.reserve(reservation);

  const std::size_t deflate_length = length - header_end - kTrailerSize;
  bit_reader reader;
  reader.input = input + header_end;
  reader.length = deflate_length;
  if (!inflate(reader, output, cap)) return false;

  // Whole bytes still in the bit buffer were read ahead, not used.
  const std::uint64_t used = reader.next - static_cast<std::uint64_t>(reader.count / 8);
  if (used > deflate_length) return false;
  const std::uint8_t* trailer = input + header_end + used;
  if (load_le32(trailer + 4) != static_cast<std::uint32_t>(output.size())) return false;
  return load_le32(trailer) == crc32(output.data(), output.size());
}

}  // namespace chat_translator
