// ChaCha20 four blocks at a time, one block per 32-bit lane of SSE2 vectors
// (the x86-64 baseline, so no CPU check is needed).
#include "common/crypto/chacha20_paths.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

#include "common/crypto/sha256.h"

namespace qm::common::crypto::detail {
namespace {

constexpr std::uint32_t kLanes = 4;
constexpr std::size_t kBatch = 64 * kLanes;

inline __m128i rotl16(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xb1), 0xb1);
}

template <int n>
inline __m128i rotl(__m128i x) {
  return _mm_or_si128(_mm_slli_epi32(x, n), _mm_srli_epi32(x, 32 - n));
}

inline void quarter_round(__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
  a = _mm_add_epi32(a, b);
  d = rotl16(_mm_xor_si128(d, a));
  c = _mm_add_epi32(c, d);
  b = rotl<12>(_mm_xor_si128(b, c));
  a = _mm_add_epi32(a, b);
  d = rotl<8>(_mm_xor_si128(d, a));
  c = _mm_add_epi32(c, d);
  b = rotl<7>(_mm_xor_si128(b, c));
}

inline void xor_store(std::uint8_t* p, __m128i v) {
  auto* q = reinterpret_cast<__m128i*>(p);
  _mm_storeu_si128(q, _mm_xor_si128(_mm_loadu_si128(q), v));
}

// XORs the four blocks whose input words are `in` over 256 bytes at `data`.
inline void xor_batch(const __m128i in[16], std::uint8_t* data) {
  __m128i x[16];
  for (int i = 0; i < 16; ++i) x[i] = in[i];
  for (int round = 0; round < 10; ++round) {
    quarter_round(x[0], x[4], x[8], x[12]);
    quarter_round(x[1], x[5], x[9], x[13]);
    quarter_round(x[2], x[6], x[10], x[14]);
    quarter_round(x[3], x[7], x[11], x[15]);
    quarter_round(x[0], x[5], x[10], x[15]);
    quarter_round(x[1], x[6], x[11], x[12]);
    quarter_round(x[2], x[7], x[8], x[13]);
    quarter_round(x[3], x[4], x[9], x[14]);
  }
  // Lane k of word i belongs to block k: transpose four words at a time.
  for (int g = 0; g < 4; ++g) {
    const __m128i a = _mm_add_epi32(x[4 * g + 0], in[4 * g + 0]);
    const __m128i b = _mm_add_epi32(x[4 * g + 1], in[4 * g + 1]);
    const __m128i c = _mm_add_epi32(x[4 * g + 2], in[4 * g + 2]);
    const __m128i d = _mm_add_epi32(x[4 * g + 3], in[4 * g + 3]);
    const __m128i ab_lo = _mm_unpacklo_epi32(a, b);
    const __m128i cd_lo = _mm_unpacklo_epi32(c, d);
    const __m128i ab_hi = _mm_unpackhi_epi32(a, b);
    const __m128i cd_hi = _mm_unpackhi_epi32(c, d);
    std::uint8_t* p = data + 16 * g;
    xor_store(p + 0 * 64, _mm_unpacklo_epi64(ab_lo, cd_lo));
    xor_store(p + 1 * 64, _mm_unpackhi_epi64(ab_lo, cd_lo));
    xor_store(p + 2 * 64, _mm_unpacklo_epi64(ab_hi, cd_hi));
    xor_store(p + 3 * 64, _mm_unpackhi_epi64(ab_hi, cd_hi));
  }
}

}  // namespace

void chacha20_xor_sse2(const std::uint32_t words[16], std::uint8_t* data, std::size_t size) {
  __m128i in[16];
  for (int i = 0; i < 16; ++i) in[i] = _mm_set1_epi32(static_cast<int>(words[i]));
  // Lane adds wrap at 2^32, as the RFC's counter does.
  in[12] = _mm_add_epi32(in[12], _mm_setr_epi32(0, 1, 2, 3));
  const __m128i step = _mm_set1_epi32(static_cast<int>(kLanes));
  std::uint32_t counter = words[12];
  for (; size >= kBatch; size -= kBatch, data += kBatch, counter += kLanes) {
    xor_batch(in, data);
    in[12] = _mm_add_epi32(in[12], step);
  }
  if (size > 0 && size <= kBatch / 2) {
    // One or two blocks cost less one at a time than in four lanes.
    std::uint32_t rest[16];
    std::memcpy(rest, words, sizeof rest);
    rest[12] = counter;
    chacha20_xor_portable(rest, data, size);
    secure_zero(rest, sizeof rest);
  } else if (size > 0) {
    alignas(16) std::uint8_t tail[kBatch];
    std::memcpy(tail, data, size);
    xor_batch(in, tail);
    std::memcpy(data, tail, size);
    secure_zero(tail, sizeof tail);
  }
}

}  // namespace qm::common::crypto::detail

#endif
