// Poly1305 in radix 2^64: two 64-bit limbs and a few top bits, 128-bit
// products; no data-dependent branches.
#include "common/crypto/poly1305.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/crypto/sha256.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qm::common::crypto {
namespace {

using u128 = unsigned __int128;

inline std::uint64_t load_le64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

inline std::uint64_t low(u128 v) { return std::uint64_t(v); }
inline std::uint64_t high(u128 v) { return std::uint64_t(v >> 64); }

// a + b + carry_in; carry_out receives the carry (0 or 1).
inline std::uint64_t add_carry(std::uint64_t a, std::uint64_t b, unsigned char carry_in,
                               unsigned char& carry_out) {
#if defined(__x86_64__)
  unsigned long long sum;
  carry_out = _addcarry_u64(carry_in, a, b, &sum);
  return sum;
#else
  const u128 sum = u128(a) + b + carry_in;
  carry_out = static_cast<unsigned char>(sum >> 64);
  return std::uint64_t(sum);
#endif
}

inline void store_le64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

}  // namespace

Poly1305::Poly1305(const std::uint8_t key[32]) {
  // r is clamped as the algorithm requires; the clamp leaves r_[1] a multiple of 4,
  // which the reduction in blocks() relies on.
  r_[0] = load_le64(key + 0) & 0x0ffffffc0fffffffULL;
  r_[1] = load_le64(key + 8) & 0x0ffffffc0ffffffcULL;
  pad_[0] = load_le64(key + 16);
  pad_[1] = load_le64(key + 24);
}

Poly1305::~Poly1305() {
  secure_zero(r_, sizeof r_);
  secure_zero(h_, sizeof h_);
  secure_zero(pad_, sizeof pad_);
  secure_zero(buffer_, sizeof buffer_);
}

void Poly1305::blocks(const std::uint8_t* data, std::size_t size, std::uint64_t high_bit) {
  const std::uint64_t r0 = r_[0], r1 = r_[1];
  // 2^128 = 5/4 mod 2^130 - 5, so the terms past 2^128 fold back multiplied by r1 * 5/4.
  const std::uint64_t s1 = r1 + (r1 >> 2);
  std::uint64_t h0 = h_[0], h1 = h_[1], h2 = h_[2];
  for (; size >= 16; data += 16, size -= 16) {
    unsigned char carry = 0;
    h0 = add_carry(h0, load_le64(data), 0, carry);
    h1 = add_carry(h1, load_le64(data + 8), carry, carry);
    h2 += carry + high_bit;

    // h * r with everything past 2^128 folded: h2 stays below 8 and r0, s1 below
    // 2^62, so the high words below never overflow.
    const u128 h0r0 = u128(h0) * r0, h1s1 = u128(h1) * s1;
    const u128 h0r1 = u128(h0) * r1, h1r0 = u128(h1) * r0;
    const std::uint64_t d0 = add_carry(low(h0r0), low(h1s1), 0, carry);
    const std::uint64_t d0_high = high(h0r0) + high(h1s1) + carry;
    std::uint64_t d1 = add_carry(low(h0r1), low(h1r0), 0, carry);
    std::uint64_t d1_high = high(h0r1) + high(h1r0) + carry;
    d1 = add_carry(d1, h2 * s1, 0, carry);
    d1_high += carry;
    h2 *= r0;

    h0 = d0;
    h1 = add_carry(d1, d0_high, 0, carry);
    h2 += d1_high + carry;

    // Fold the bits from 2^130 up back in as 5 times their value.
    const std::uint64_t fold = (h2 >> 2) + (h2 & ~std::uint64_t(3));
    h2 &= 3;
    h0 = add_carry(h0, fold, 0, carry);
    h1 = add_carry(h1, 0, carry, carry);
    h2 += carry;
  }
  h_[0] = h0;
  h_[1] = h1;
  h_[2] = h2;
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
    blocks(buffer_, sizeof buffer_, 1);
    buffered_ = 0;
  }
  const std::size_t whole = size & ~std::size_t(15);
  if (whole > 0) {
    blocks(p, whole, 1);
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
  std::uint64_t h0 = h_[0], h1 = h_[1];
  const std::uint64_t h2 = h_[2];

  // h is below 2 * (2^130 - 5): g = h + 5 reaches 2^130 exactly when h >= p, and then
  // g's low 128 bits are those of h - p. Pick g when it does, without branching.
  u128 t = u128(h0) + 5;
  const std::uint64_t g0 = std::uint64_t(t);
  t = u128(h1) + (t >> 64);
  const std::uint64_t g1 = std::uint64_t(t);
  const std::uint64_t g2 = h2 + std::uint64_t(t >> 64);
  const std::uint64_t take_g = std::uint64_t(0) - (g2 >> 2);
  h0 = (h0 & ~take_g) | (g0 & take_g);
  h1 = (h1 & ~take_g) | (g1 & take_g);

  t = u128(h0) + pad_[0];
  h0 = std::uint64_t(t);
  h1 = h1 + pad_[1] + std::uint64_t(t >> 64);

  Poly1305Tag tag;
  store_le64(tag.data() + 0, h0);
  store_le64(tag.data() + 8, h1);
  return tag;
}

Poly1305Tag poly1305(const std::uint8_t key[32], const void* data, std::size_t size) {
  Poly1305 mac(key);
  mac.update(data, size);
  return mac.finish();
}

}  // namespace qm::common::crypto
