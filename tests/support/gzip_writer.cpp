/*
 * Compresses a whole buffer in a single zlib call, where the window-bits argument decides between
 * a gzip wrapper and bare DEFLATE. Hand-made streams take another path: canonical_codes turns
 * lengths into codes, DeflateBitWriter packs them into bytes, and wrap_member adds a header and a
 * trailer computed from the plain data. A failed compression aborts the test program.
 */
#include "tests/support/gzip_writer.h"

#include <zlib.h>

#include <cstdlib>

namespace qm::test {

namespace {

GzipBytes run_deflate(const std::uint8_t* data, std::size_t size, DeflateShape shape, int window_bits) {
  z_stream stream{};
  if (deflateInit2(&stream, shape.level, Z_DEFLATED, window_bits, 8, shape.strategy) != Z_OK) std::abort();
  // The single Z_FINISH call below needs room for the whole result, hence the bound.
  GzipBytes out(deflateBound(&stream, static_cast<uLong>(size)) + 64);
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

void put_le32(GzipBytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

GzipBytes gzip_member(const std::uint8_t* data, std::size_t size, DeflateShape shape) {
  // Adding 16 to the 15-bit window size asks zlib for the gzip wrapper; the negative value in
  // raw_deflate asks for none.
  return run_deflate(data, size, shape, 15 + 16);
}

GzipBytes gzip_member(std::string_view text, DeflateShape shape) {
  return gzip_member(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), shape);
}

GzipBytes raw_deflate(const std::uint8_t* data, std::size_t size, DeflateShape shape) {
  return run_deflate(data, size, shape, -15);
}

std::uint32_t zlib_crc32(const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(::crc32_z(::crc32(0L, Z_NULL, 0), data, size));
}

GzipBytes wrap_member(const GzipBytes& header, const GzipBytes& deflate, const GzipBytes& plain) {
  GzipBytes out = header;
  out.insert(out.end(), deflate.begin(), deflate.end());
  put_le32(out, zlib_crc32(plain.data(), plain.size()));
  put_le32(out, static_cast<std::uint32_t>(plain.size()));
  return out;
}

GzipBytes gzip_header(std::uint8_t flags) { return {0x1F, 0x8B, 0x08, flags, 0, 0, 0, 0, 0, 3}; }

void DeflateBitWriter::bits(std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) {
    // Between calls pending_ holds fewer than eight bits, the oldest in the lowest place.
    pending_ |= ((value >> i) & 1U) << pending_bits_;
    if (++pending_bits_ == 8) {
      bytes_.push_back(static_cast<std::uint8_t>(pending_));
      pending_ = 0;
      pending_bits_ = 0;
    }
  }
}

// The code 110 of length 3 goes out as 1, 1, 0 and so fills the low bits of an empty byte as 011.
void DeflateBitWriter::code(std::uint32_t code, int length) {
  for (int i = length - 1; i >= 0; --i) bits((code >> i) & 1U, 1);
}

void DeflateBitWriter::align() {
  if (pending_bits_ > 0) bits(0, 8 - pending_bits_);
}

void DeflateBitWriter::byte(std::uint8_t value) { bits(value, 8); }

// Pads a partial last byte first, so bits written after this call start a new byte.
const GzipBytes& DeflateBitWriter::bytes() {
  align();
  return bytes_;
}

// Lengths may be at most 15. For {2, 1, 3, 3} the first codes of lengths 1, 2 and 3 are 0, 2 and
// 6, which gives the symbols 10, 0, 110 and 111.
std::vector<std::uint32_t> canonical_codes(const std::vector<std::uint8_t>& lengths) {
  std::uint32_t counts[16] = {};
  for (const std::uint8_t l : lengths) ++counts[l];
  counts[0] = 0;
  std::uint32_t next[16] = {};
  for (int l = 2; l < 16; ++l) next[l] = (next[l - 1] + counts[l - 1]) << 1;
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0) codes[s] = next[lengths[s]]++;
  }
  return codes;
}

}  // namespace qm::test
