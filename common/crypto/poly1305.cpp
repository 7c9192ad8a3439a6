// Poly1305 over five 26-bit limbs, 64-bit products; no data-dependent branches.
#include "common/crypto/poly1305.h"

#include <algorithm>
#include <cstring>

#include "common/byte_order.h"

#include "common/crypto/sha256.h"

namespace qm::common::crypto {
namespace {

using qm::common::load_le32;
using qm::common::store_le32;

}  // namespace

Poly1305::Poly1305(const std::uint8_t key[32]) {
  // r is clamped as the algorithm requires.
  r_[0] = load_le32(key + 0) & 0x3ffffff;
  r_[1] = (load_le32(key + 3) >> 2) & 0x3ffff03;
  r_[2] = (load_le32(key + 6) >> 4) & 0x3ffc0ff;
  r_[3] = (load_le32(key + 9) >> 6) & 0x3f03fff;
  r_[4] = (load_le32(key + 12) >> 8) & 0x00fffff;
  for (int i = 0; i < 4; ++i) pad_[i] = load_le32(key + 16 + 4 * i);
}

Poly1305::~Poly1305() {
  secure_zero(r_, sizeof r_);
  secure_zero(h_, sizeof h_);
  secure_zero(pad_, sizeof pad_);
  secure_zero(buffer_, sizeof buffer_);
}

void Poly1305::blocks(const std::uint8_t* data, std::size_t size, std::uint32_t high_bit) {
  const std::uint32_t r0 = r_[0], r1 = r_[1], r2 = r_[2], r3 = r_[3], r4 = r_[4];
  const std::uint32_t s1 = r1 * 5, s2 = r2 * 5, s3 = r3 * 5, s4 = r4 * 5;
  std::uint32_t h0 = h_[0], h1 = h_[1], h2 = h_[2], h3 = h_[3], h4 = h_[4];
  while (size >= 16) {
    h0 += load_le32(data + 0) & 0x3ffffff;
    h1 += (load_le32(data + 3) >> 2) & 0x3ffffff;
    h2 += (load_le32(data + 6) >> 4) & 0x3ffffff;
    h3 += (load_le32(data + 9) >> 6) & 0x3ffffff;
    h4 += (load_le32(data + 12) >> 8) | high_bit;

    const std::uint64_t d0 = std::uint64_t(h0) * r0 + std::uint64_t(h1) * s4 +
                             std::uint64_t(h2) * s3 + std::uint64_t(h3) * s2 +
                             std::uint64_t(h4) * s1;
    std::uint64_t d1 = std::uint64_t(h0) * r1 + std::uint64_t(h1) * r0 + std::uint64_t(h2) * s4 +
                       std::uint64_t(h3) * s3 + std::uint64_t(h4) * s2;
    std::uint64_t d2 = std::uint64_t(h0) * r2 + std::uint64_t(h1) * r1 + std::uint64_t(h2) * r0 +
                       std::uint64_t(h3) * s4 + std::uint64_t(h4) * s3;
    std::uint64_t d3 = std::uint64_t(h0) * r3 + std::uint64_t(h1) * r2 + std::uint64_t(h2) * r1 +
                       std::uint64_t(h3) * r0 + std::uint64_t(h4) * s4;
    std::uint64_t d4 = std::uint64_t(h0) * r4 + std::uint64_t(h1) * r3 + std::uint64_t(h2) * r2 +
                       std::uint64_t(h3) * r1 + std::uint64_t(h4) * r0;

    std::uint32_t carry = std::uint32_t(d0 >> 26);
    h0 = std::uint32_t(d0) & 0x3ffffff;
    d1 += carry;
    carry = std::uint32_t(d1 >> 26);
    h1 = std::uint32_t(d1) & 0x3ffffff;
    d2 += carry;
    carry = std::uint32_t(d2 >> 26);
    h2 = std::uint32_t(d2) & 0x3ffffff;
    d3 += carry;
    carry = std::uint32_t(d3 >> 26);
    h3 = std::uint32_t(d3) & 0x3ffffff;
    d4 += carry;
    carry = std::uint32_t(d4 >> 26);
    h4 = std::uint32_t(d4) & 0x3ffffff;
    h0 += carry * 5;
    carry = h0 >> 26;
    h0 &= 0x3ffffff;
    h1 += carry;

    data += 16;
    size -= 16;
  }
  h_[0] = h0;
  h_[1] = h1;
  h_[2] = h2;
  h_[3] = h3;
  h_[4] = h4;
}

void Poly1305::update(const void* data, std::size_t size) {
  if (size == 0) return;
  auto p = static_cast<const std::uint8_t*>(data);
  if (buffered_ > 0) {
    const std::size_t take = std::min(size, sizeof buffer_ - buffered_);
    std::memcpy(buffer_ + buffered_, p, take);
    buffered_ += take;
    p += take;
    size -= take;
    if (buffered_ < sizeof buffer_) return;
    blocks(buffer_, sizeof buffer_, 1u << 24);
    buffered_ = 0;
  }
  const std::size_t whole = size & ~std::size_t(15);
  if (whole > 0) {
    blocks(p, whole, 1u << 24);
    p += whole;
    size -= whole;
  }
  if (size > 0) {
    std::memcpy(buffer_, p, size);
    buffered_ = size;
  }
}

Poly1305Tag Poly1305::finish() {
  if (buffered_ > 0) {
    // A short last block carries its 1 byte inside the block instead of bit 128.
    buffer_[buffered_] = 1;
    std::memset(buffer_ + buffered_ + 1, 0, sizeof buffer_ - buffered_ - 1);
    blocks(buffer_, sizeof buffer_, 0);
    buffered_ = 0;
  }
  std::uint32_t h0 = h_[0], h1 = h_[1], h2 = h_[2], h3 = h_[3], h4 = h_[4];
  std::uint32_t carry = h1 >> 26;
  h1 &= 0x3ffffff;
  h2 += carry;
  carry = h2 >> 26;
  h2 &= 0x3ffffff;
  h3 += carry;
  carry = h3 >> 26;
  h3 &= 0x3ffffff;
  h4 += carry;
  carry = h4 >> 26;
  h4 &= 0x3ffffff;
  h0 += carry * 5;
  carry = h0 >> 26;
  h0 &= 0x3ffffff;
  h1 += carry;

  // g = h + 5 - 2^130; pick g when h >= p without branching.
  std::uint32_t g0 = h0 + 5;
  carry = g0 >> 26;
  g0 &= 0x3ffffff;
  std::uint32_t g1 = h1 + carry;
  carry = g1 >> 26;
  g1 &= 0x3ffffff;
  std::uint32_t g2 = h2 + carry;
  carry = g2 >> 26;
  g2 &= 0x3ffffff;
  std::uint32_t g3 = h3 + carry;
  carry = g3 >> 26;
  g3 &= 0x3ffffff;
  std::uint32_t g4 = h4 + carry - (1u << 26);

  std::uint32_t mask = (g4 >> 31) - 1;  // all ones when g4 did not go negative
  g0 &= mask;
  g1 &= mask;
  g2 &= mask;
  g3 &= mask;
  g4 &= mask;
  mask = ~mask;
  h0 = (h0 & mask) | g0;
  h1 = (h1 & mask) | g1;
  h2 = (h2 & mask) | g2;
  h3 = (h3 & mask) | g3;
  h4 = (h4 & mask) | g4;

  std::uint32_t w0 = h0 | (h1 << 26);
  std::uint32_t w1 = (h1 >> 6) | (h2 << 20);
  std::uint32_t w2 = (h2 >> 12) | (h3 << 14);
  std::uint32_t w3 = (h3 >> 18) | (h4 << 8);

  std::uint64_t f = std::uint64_t(w0) + pad_[0];
  w0 = std::uint32_t(f);
  f = std::uint64_t(w1) + pad_[1] + (f >> 32);
  w1 = std::uint32_t(f);
  f = std::uint64_t(w2) + pad_[2] + (f >> 32);
  w2 = std::uint32_t(f);
  f = std::uint64_t(w3) + pad_[3] + (f >> 32);
  w3 = std::uint32_t(f);

  Poly1305Tag tag;
  store_le32(tag.data() + 0, w0);
  store_le32(tag.data() + 4, w1);
  store_le32(tag.data() + 8, w2);
  store_le32(tag.data() + 12, w3);
  return tag;
}

Poly1305Tag poly1305(const std::uint8_t key[32], const void* data, std::size_t size) {
  Poly1305 mac(key);
  mac.update(data, size);
  return mac.finish();
}

}  // namespace qm::common::crypto
