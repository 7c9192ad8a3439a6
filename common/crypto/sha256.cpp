// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104).
#include "common/crypto/sha256.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace qm::common::crypto {
namespace {

// One constant per round. The portable path reads them singly and the SHA-extension path loads
// four at a time from index 4 * group, so order and contiguity matter to both.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31: a rotation by 0 would shift left by 32, which is undefined for a
// 32-bit value.
inline std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Message words are big-endian whatever the host: bytes 01 02 03 04 give 0x01020304. Widening
// before the shift keeps a first byte of 0x80 or more out of the sign bit of an int.
inline std::uint32_t load_be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

}  // namespace

Sha256::Sha256() { reset(); }

Sha256::~Sha256() {
  // sizeof is used here because the elements are four bytes wide; size() would give 8 and wipe
  // only a quarter of the state.
  secure_zero(state_.data(), sizeof state_);
  secure_zero(buffer_.data(), buffer_.size());
  secure_zero(digest_.data(), digest_.size());
}

// Restores the initial chaining value and both counters. digest_ is left alone, so digest() still
// returns the last finished result after a reset.
void Sha256::reset() {
  state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  buffered_ = 0;
  total_bytes_ = 0;
}

namespace {

// Folds whole 64-byte blocks into the eight state words; data must hold blocks * 64 bytes, and
// zero blocks leave the state unchanged.
void compress_portable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  for (; blocks > 0; --blocks, data += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(data + 4 * i);
    // Each later word mixes four earlier ones: w[16] comes from w[0], w[1], w[9] and w[14]. Sums
    // wrap modulo 2^32, as the algorithm requires.
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
      const std::uint32_t ch = (e & f) ^ (~e & g);
      const std::uint32_t t1 = h + s1 + ch + kRound[i] + w[i];
      const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
      const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t t2 = s0 + maj;
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // The block's result is added to the state it started from rather than replacing it; this
    // feed-forward is what makes the compression hard to invert.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

#if defined(__x86_64__) || defined(__i386__)

// Two rounds per SHA256RNDS2; the message schedule comes from SHA256MSG1/2.
// The state is held as ABEF and CDGH, the order the instructions expect.
__attribute__((target("sha,sse4.1"))) void compress_sha_extensions(std::uint32_t* state,
                                                                  const std::uint8_t* data,
                                                                  std::size_t blocks) {
  // Reverses the bytes inside each 32-bit lane, doing for four words at once what load_be32 does
  // for one.
  const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  tmp = _mm_shuffle_epi32(tmp, 0xB1);           // CDAB
  state1 = _mm_shuffle_epi32(state1, 0x1B);     // EFGH
  __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);  // ABEF
  state1 = _mm_blend_epi16(state1, tmp, 0xF0);       // CDGH

  const auto k = [](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[i])); };
  for (; blocks > 0; --blocks, data += 64) {
    const __m128i abef_save = state0;
    const __m128i cdgh_save = state1;
    __m128i msg[4];
    for (int i = 0; i < 4; ++i) {
      msg[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byte_swap);
    }
    // Sixteen groups of four rounds. msg is a ring holding the latest sixteen schedule words;
    // groups 0 to 3 use the message words as loaded.
    for (int group = 0; group < 16; ++group) {
      __m128i& m = msg[group & 3];
      if (group >= 4) {
        // m holds w[4(group-4)..]; finish w[4 group..] from the three groups after it.
        const __m128i& next3 = msg[(group + 3) & 3];
        const __m128i& prev = msg[(group + 2) & 3];
        // For group 4, m enters as w[0..3]. This step adds the s0 terms of w[1..4], the alignr
        // below supplies w[9..12], and msg2 adds the s1 terms, leaving w[16..19].
        m = _mm_sha256msg1_epu32(m, msg[(group + 1) & 3]);
        m = _mm_add_epi32(m, _mm_alignr_epi8(next3, prev, 4));
        m = _mm_sha256msg2_epu32(m, next3);
      }
      __m128i wk = _mm_add_epi32(m, k(4 * group));
      // The instruction returns the new ABEF, while the old ABEF serves as the new CDGH. The two
      // variables therefore swap roles here and swap back at the second call, so no moves are
      // needed.
      state1 = _mm_sha256rnds2_epu32(state1, state0, wk);
      // The instruction reads only the low two lanes of wk, so the sums for the other two rounds
      // are moved down.
      wk = _mm_shuffle_epi32(wk, 0x0E);
      state0 = _mm_sha256rnds2_epu32(state0, state1, wk);
    }
    state0 = _mm_add_epi32(state0, abef_save);
    state1 = _mm_add_epi32(state1, cdgh_save);
  }

  // Back to plain a to h order in memory, the layout compress_portable uses, so either path can
  // carry on a message the other began.
  tmp = _mm_shuffle_epi32(state0, 0x1B);        // FEBA
  state1 = _mm_shuffle_epi32(state1, 0xB1);     // DCHG
  state0 = _mm_blend_epi16(tmp, state1, 0xF0);  // DCBA
  state1 = _mm_alignr_epi8(state1, tmp, 8);     // ABEF -> HGFE
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), state0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), state1);
}

// Needs SSSE3 for the byte shuffle and alignr, SSE4.1 for the blend, and the SHA extensions
// themselves. A CPU that lacks either cpuid leaf counts as unsupported.
bool cpu_has_sha_extensions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  // Both flags are taken out of ecx now because the leaf 7 query below overwrites it.
  const bool sse41 = (ecx & (1u << 19)) != 0;
  const bool ssse3 = (ecx & (1u << 9)) != 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return sse41 && ssse3 && (ebx & (1u << 29)) != 0;
}

#else

void compress_sha_extensions(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  compress_portable(state, data, blocks);
}
bool cpu_has_sha_extensions() { return false; }

#endif

// Probed once during static initialisation. Until then it reads as false, so a hash made by an
// earlier static constructor takes the portable path.
const bool kCpuHasShaExtensions = cpu_has_sha_extensions();
std::atomic<bool> force_portable{false};

void compress_blocks(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  // Relaxed order is enough: the flag guards no other data, and a late view of it only changes
  // which of two equivalent paths runs.
  if (kCpuHasShaExtensions && !force_portable.load(std::memory_order_relaxed)) {
    compress_sha_extensions(state, data, blocks);
  } else {
    compress_portable(state, data, blocks);
  }
}

}  // namespace

void sha256_force_portable(bool portable) { force_portable.store(portable); }
bool sha256_uses_cpu_extensions() { return kCpuHasShaExtensions && !force_portable.load(); }

void Sha256::compress(const std::uint8_t* block) { compress_blocks(state_.data(), block, 1); }

// Tops up a partial block first, then compresses whole blocks straight from the input and keeps
// the tail. With 10 bytes buffered, 200 more give 54 to the buffer, 128 as two direct blocks and
// 18 left over. On return buffered_ is always below 64, which finish() relies on.
void Sha256::update(const void* data, std::size_t size) {
  // Leaves before any memcpy, so an empty message may come with a null pointer.
  if (size == 0) return;
  auto p = static_cast<const std::uint8_t*>(data);
  total_bytes_ += size;
  if (buffered_ > 0) {
    const std::size_t take = std::min(size, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, p, take);
    buffered_ += take;
    p += take;
    size -= take;
    if (buffered_ < buffer_.size()) return;
    compress(buffer_.data());
    buffered_ = 0;
  }
  if (size >= 64) {
    const std::size_t blocks = size / 64;
    compress_blocks(state_.data(), p, blocks);
    p += blocks * 64;
    size -= blocks * 64;
  }
  if (size > 0) {
    std::memcpy(buffer_.data(), p, size);
    buffered_ = size;
  }
}

Digest256 Sha256::finish() {
  // Taken before padding, which must not count towards the length; it wraps modulo 2^64.
  const std::uint64_t bit_length = total_bytes_ * 8;
  buffer_[buffered_++] = 0x80;
  // The length needs the last 8 bytes of a block. With 55 bytes buffered the marker makes 56 and
  // all fits; with 56 it makes 57, so this block is zero-filled and compressed and the length goes
  // into another.
  if (buffered_ > 56) {
    std::memset(buffer_.data() + buffered_, 0, 64 - buffered_);
    compress(buffer_.data());
    buffered_ = 0;
  }
  std::memset(buffer_.data() + buffered_, 0, 56 - buffered_);
  for (int i = 0; i < 8; ++i) buffer_[56 + i] = std::uint8_t(bit_length >> (56 - 8 * i));
  compress(buffer_.data());
  for (int i = 0; i < 8; ++i) {
    digest_[4 * i] = std::uint8_t(state_[i] >> 24);
    digest_[4 * i + 1] = std::uint8_t(state_[i] >> 16);
    digest_[4 * i + 2] = std::uint8_t(state_[i] >> 8);
    digest_[4 * i + 3] = std::uint8_t(state_[i]);
  }
  // Only the buffer count is cleared. state_ and total_bytes_ still belong to the finished
  // message, hence the need for reset() before the next one.
  buffered_ = 0;
  return digest_;
}

void Sha256::digest(std::uint8_t* out_first, std::uint8_t* out_last) const {
  // A null, empty or reversed range writes nothing. A range longer than 32 bytes has only its
  // first 32 written.
  if (out_first == nullptr || out_last <= out_first) return;
  const std::size_t count = std::min<std::size_t>(out_last - out_first, digest_.size());
  std::memcpy(out_first, digest_.data(), count);
}

void sha256_digest(const void* data, std::size_t size, std::uint8_t* out_first,
                   std::uint8_t* out_last) {
  Sha256 hasher;
  hasher.update(data, size);
  hasher.finish();
  hasher.digest(out_first, out_last);
}

std::string sha256_file_hex(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  constexpr std::size_t kBufferSize = 1048576;
  auto buffer = std::make_unique<char[]>(kBufferSize);
  Sha256 hasher;
  while (file) {
    file.read(buffer.get(), kBufferSize);
    // The last read normally comes up short and sets the stream's fail state, yet its bytes still
    // count, so they are hashed before the loop tests the stream again.
    const std::streamsize got = file.gcount();
    if (got > 0) hasher.update(buffer.get(), static_cast<std::size_t>(got));
  }
  // Reaching the end sets eof and fail but not bad, so only a real read error lands here and no
  // digest of a partial file is returned. An empty file gives the digest of the empty message.
  if (file.bad()) return {};
  const Digest256 digest = hasher.finish();
  return to_hex(digest.data(), digest.size());
}

Digest256 sha256(const void* data, std::size_t size) {
  Sha256 hasher;
  hasher.update(data, size);
  return hasher.finish();
}

// High nibble first: 0xaf becomes "af". Zero bytes give an empty string.
std::string to_hex(const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  auto p = static_cast<const std::uint8_t*>(data);
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[p[i] >> 4];
    out[2 * i + 1] = kDigits[p[i] & 15];
  }
  return out;
}

std::string sha256_hex(const void* data, std::size_t size) {
  const Digest256 digest = sha256(data, size);
  return to_hex(digest.data(), digest.size());
}

HmacSha256::HmacSha256(const void* key, std::size_t key_size) {
  // Starts as zeros, which pads a short key to the block size. A 64-byte key is used as it is; one
  // of 65 bytes is replaced by its 32-byte hash.
  std::array<std::uint8_t, 64> block{};
  if (key_size > block.size()) {
    Digest256 hashed = sha256(key, key_size);
    std::memcpy(block.data(), hashed.data(), hashed.size());
    secure_zero(hashed.data(), hashed.size());
  } else if (key_size > 0) {
    std::memcpy(block.data(), key, key_size);
  }
  std::array<std::uint8_t, 64> inner_pad{};
  for (std::size_t i = 0; i < block.size(); ++i) {
    inner_pad[i] = block[i] ^ 0x36;
    outer_pad_[i] = block[i] ^ 0x5c;
  }
  // The pad is exactly one block, so inner_ compresses it at once without copying it to its
  // buffer, and message bytes follow from a block boundary.
  inner_.update(inner_pad.data(), inner_pad.size());
  secure_zero(inner_pad.data(), inner_pad.size());
  secure_zero(block.data(), block.size());
}

HmacSha256::~HmacSha256() { secure_zero(outer_pad_.data(), outer_pad_.size()); }

void HmacSha256::update(const void* data, std::size_t size) { inner_.update(data, size); }

// Hashes the outer pad followed by the inner digest. inner_ is not keyed again afterwards, so each
// object makes one tag.
Digest256 HmacSha256::finish() {
  Digest256 inner_digest = inner_.finish();
  Sha256 outer;
  outer.update(outer_pad_.data(), outer_pad_.size());
  outer.update(inner_digest.data(), inner_digest.size());
  secure_zero(inner_digest.data(), inner_digest.size());
  return outer.finish();
}

Digest256 hmac_sha256(const void* key, std::size_t key_size, const void* data, std::size_t size) {
  HmacSha256 mac(key, key_size);
  mac.update(data, size);
  return mac.finish();
}

void hmac_sha256(const void* key, std::size_t key_size, const void* data, std::size_t size,
                 std::uint8_t out[32]) {
  Digest256 tag = hmac_sha256(key, key_size, data, size);
  std::memcpy(out, tag.data(), tag.size());
  secure_zero(tag.data(), tag.size());
}

void secure_zero(void* data, std::size_t size) {
  if (data != nullptr && size > 0) explicit_bzero(data, size);
}

// Differences are gathered with OR over the full size, and the volatile reads keep the compiler
// from skipping any. Both buffers must hold size bytes; a size of zero compares equal.
bool constant_time_equal(const void* a, const void* b, std::size_t size) {
  auto pa = static_cast<const volatile std::uint8_t*>(a);
  auto pb = static_cast<const volatile std::uint8_t*>(b);
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < size; ++i) diff |= pa[i] ^ pb[i];
  return diff == 0;
}

}  // namespace qm::common::crypto
