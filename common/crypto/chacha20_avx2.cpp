// ChaCha20 eight blocks at a time, one block per 32-bit lane of AVX2 vectors.
// Only this file is compiled for AVX2; chacha20.cpp runs it after a CPU check.
#include "common/crypto/chacha20_paths.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)

#include <immintrin.h>

#include <cstring>

#include "common/crypto/sha256.h"

#define QM_AVX2 __attribute__((target("avx2")))
#define QM_INLINE inline __attribute__((always_inline))

namespace qm::common::crypto::detail {
namespace {

constexpr std::uint32_t kLanes = 8;
constexpr std::size_t kBatch = 64 * kLanes;

QM_AVX2 QM_INLINE __m256i rotl16(__m256i x) {
  const __m256i bytes = _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                         2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
  return _mm256_shuffle_epi8(x, bytes);
}

QM_AVX2 QM_INLINE __m256i rotl8(__m256i x) {
  const __m256i bytes = _mm256_setr_epi8(3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14,
                                         3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14);
  return _mm256_shuffle_epi8(x, bytes);
}

template <int n>
QM_AVX2 QM_INLINE __m256i rotl(__m256i x) {
  return _mm256_or_si256(_mm256_slli_epi32(x, n), _mm256_srli_epi32(x, 32 - n));
}

// Two quarter rounds side by side: independent work for each step with fewer
// live temporaries (and so fewer spills) than four at once.
QM_AVX2 QM_INLINE void quarter_round_pair(__m256i& a0, __m256i& b0, __m256i& c0, __m256i& d0,
                                          __m256i& a1, __m256i& b1, __m256i& c1, __m256i& d1) {
  a0 = _mm256_add_epi32(a0, b0);
  a1 = _mm256_add_epi32(a1, b1);
  d0 = rotl16(_mm256_xor_si256(d0, a0));
  d1 = rotl16(_mm256_xor_si256(d1, a1));
  c0 = _mm256_add_epi32(c0, d0);
  c1 = _mm256_add_epi32(c1, d1);
  b0 = rotl<12>(_mm256_xor_si256(b0, c0));
  b1 = rotl<12>(_mm256_xor_si256(b1, c1));
  a0 = _mm256_add_epi32(a0, b0);
  a1 = _mm256_add_epi32(a1, b1);
  d0 = rotl8(_mm256_xor_si256(d0, a0));
  d1 = rotl8(_mm256_xor_si256(d1, a1));
  c0 = _mm256_add_epi32(c0, d0);
  c1 = _mm256_add_epi32(c1, d1);
  b0 = rotl<7>(_mm256_xor_si256(b0, c0));
  b1 = rotl<7>(_mm256_xor_si256(b1, c1));
}

QM_AVX2 QM_INLINE void xor_store(std::uint8_t* p, __m256i v) {
  auto* q = reinterpret_cast<__m256i*>(p);
  _mm256_storeu_si256(q, _mm256_xor_si256(_mm256_loadu_si256(q), v));
}

QM_AVX2 QM_INLINE __m256i word(const std::uint32_t* words, int i) {
  return _mm256_set1_epi32(static_cast<int>(words[i]));
}

// XORs the eight blocks whose input words are `words` with the per-lane
// `counters` over 512 bytes at `data`.
QM_AVX2 QM_INLINE void xor_batch(const std::uint32_t words[16], __m256i counters,
                                 std::uint8_t* data) {
  __m256i x0 = word(words, 0), x1 = word(words, 1), x2 = word(words, 2), x3 = word(words, 3);
  __m256i x4 = word(words, 4), x5 = word(words, 5), x6 = word(words, 6), x7 = word(words, 7);
  __m256i x8 = word(words, 8), x9 = word(words, 9), x10 = word(words, 10), x11 = word(words, 11);
  __m256i x12 = counters, x13 = word(words, 13), x14 = word(words, 14), x15 = word(words, 15);
  for (int round = 0; round < 10; ++round) {
    quarter_round_pair(x0, x4, x8, x12, x1, x5, x9, x13);
    quarter_round_pair(x2, x6, x10, x14, x3, x7, x11, x15);
    quarter_round_pair(x0, x5, x10, x15, x1, x6, x11, x12);
    quarter_round_pair(x2, x7, x8, x13, x3, x4, x9, x14);
  }
  x0 = _mm256_add_epi32(x0, word(words, 0));
  x1 = _mm256_add_epi32(x1, word(words, 1));
  x2 = _mm256_add_epi32(x2, word(words, 2));
  x3 = _mm256_add_epi32(x3, word(words, 3));
  x4 = _mm256_add_epi32(x4, word(words, 4));
  x5 = _mm256_add_epi32(x5, word(words, 5));
  x6 = _mm256_add_epi32(x6, word(words, 6));
  x7 = _mm256_add_epi32(x7, word(words, 7));
  x8 = _mm256_add_epi32(x8, word(words, 8));
  x9 = _mm256_add_epi32(x9, word(words, 9));
  x10 = _mm256_add_epi32(x10, word(words, 10));
  x11 = _mm256_add_epi32(x11, word(words, 11));
  x12 = _mm256_add_epi32(x12, counters);
  x13 = _mm256_add_epi32(x13, word(words, 13));
  x14 = _mm256_add_epi32(x14, word(words, 14));
  x15 = _mm256_add_epi32(x15, word(words, 15));
  // Transposing four words at a time inside each 128-bit half leaves, in t[g][k],
  // words 4g..4g+3 of block k (low half) and of block k + 4 (high half).
  const __m256i groups[4][4] = {
      {x0, x1, x2, x3}, {x4, x5, x6, x7}, {x8, x9, x10, x11}, {x12, x13, x14, x15}};
  __m256i t[4][4];
  for (int g = 0; g < 4; ++g) {
    const __m256i ab_lo = _mm256_unpacklo_epi32(groups[g][0], groups[g][1]);
    const __m256i cd_lo = _mm256_unpacklo_epi32(groups[g][2], groups[g][3]);
    const __m256i ab_hi = _mm256_unpackhi_epi32(groups[g][0], groups[g][1]);
    const __m256i cd_hi = _mm256_unpackhi_epi32(groups[g][2], groups[g][3]);
    t[g][0] = _mm256_unpacklo_epi64(ab_lo, cd_lo);
    t[g][1] = _mm256_unpackhi_epi64(ab_lo, cd_lo);
    t[g][2] = _mm256_unpacklo_epi64(ab_hi, cd_hi);
    t[g][3] = _mm256_unpackhi_epi64(ab_hi, cd_hi);
  }
  for (int k = 0; k < 4; ++k) {
    std::uint8_t* low = data + 64 * k;
    std::uint8_t* high = data + 64 * (k + 4);
    xor_store(low + 0, _mm256_permute2x128_si256(t[0][k], t[1][k], 0x20));
    xor_store(low + 32, _mm256_permute2x128_si256(t[2][k], t[3][k], 0x20));
    xor_store(high + 0, _mm256_permute2x128_si256(t[0][k], t[1][k], 0x31));
    xor_store(high + 32, _mm256_permute2x128_si256(t[2][k], t[3][k], 0x31));
  }
}

}  // namespace

QM_AVX2 void chacha20_xor_avx2(const std::uint32_t words[16], std::uint8_t* data,
                               std::size_t size) {
  // Lane adds wrap at 2^32, as the RFC's counter does.
  __m256i counters = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(words[12])),
                                      _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i step = _mm256_set1_epi32(static_cast<int>(kLanes));
  std::uint32_t counter = words[12];
  for (; size >= kBatch; size -= kBatch, data += kBatch, counter += kLanes) {
    xor_batch(words, counters, data);
    counters = _mm256_add_epi32(counters, step);
  }
  if (size > 0 && size <= kBatch / 2) {
    // A short tail costs less in four lanes than in eight.
    std::uint32_t rest[16];
    std::memcpy(rest, words, sizeof rest);
    rest[12] = counter;
    chacha20_xor_sse2(rest, data, size);
    secure_zero(rest, sizeof rest);
  } else if (size > 0) {
    alignas(32) std::uint8_t tail[kBatch];
    std::memcpy(tail, data, size);
    xor_batch(words, counters, tail);
    std::memcpy(data, tail, size);
    secure_zero(tail, sizeof tail);
  }
}

}  // namespace qm::common::crypto::detail

#undef QM_INLINE
#undef QM_AVX2

#endif
