// ChaCha20 block function and keystream XOR (RFC 8439): the portable kernel
// and the choice of the kernel that runs.
#include "common/crypto/chacha20.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/byte_order.h"
#include "common/crypto/chacha20_paths.h"
#include "common/crypto/sha256.h"

namespace qm::common::crypto {
namespace detail {
namespace {

// Builds sixteen input words from key, nonce and counter, then XORs the keystream made from them
// over the caller's buffer. chacha20_xor moves the counter to the block holding the offset,
// handles a mid-block start itself and gives the rest to the active kernel. That kernel is the
// fastest supported one, detected once and cached, unless g_forced_path names another. Working
// copies of key words and keystream are wiped before each function returns.
inline std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

#define QM_QUARTER_ROUND(a, b, c, d) \
  a += b;                            \
  d = rotl(d ^ a, 16);               \
  c += d;                            \
  b = rotl(b ^ c, 12);               \
  a += b;                            \
  d = rotl(d ^ a, 8);                \
  c += d;                            \
  b = rotl(b ^ c, 7)

void block(const std::uint32_t words[16], std::uint8_t out[64]) {
  std::uint32_t x[16];
  std::memcpy(x, words, sizeof x);
  for (int round = 0; round < 10; ++round) {
    QM_QUARTER_ROUND(x[0], x[4], x[8], x[12]);
    QM_QUARTER_ROUND(x[1], x[5], x[9], x[13]);
    QM_QUARTER_ROUND(x[2], x[6], x[10], x[14]);
    QM_QUARTER_ROUND(x[3], x[7], x[11], x[15]);
    // The first four calls mix the columns of the 4x4 state and these four its diagonals, which
    // spreads a change in one column to the others. Ten such passes make the cipher's twenty
    // rounds.
    QM_QUARTER_ROUND(x[0], x[5], x[10], x[15]);
    QM_QUARTER_ROUND(x[1], x[6], x[11], x[12]);
    QM_QUARTER_ROUND(x[2], x[7], x[8], x[13]);
    QM_QUARTER_ROUND(x[3], x[4], x[9], x[14]);
  }
  // The rounds alone can be run backwards; adding the input words makes the output one-way, so
  // keystream does not give away the key.
  for (int i = 0; i < 16; ++i) qm::common::store_le32(out + 4 * i, x[i] + words[i]);
  secure_zero(x, sizeof x);
}

#undef QM_QUARTER_ROUND

// memcpy allows any alignment, and byte order does not matter because both sides load the same
// way. For n = 13, one 8-byte step is followed by five single bytes.
void xor_bytes(std::uint8_t* data, const std::uint8_t* stream, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, data + i, 8);
    std::memcpy(&b, stream + i, 8);
    a ^= b;
    std::memcpy(data + i, &a, 8);
  }
  for (; i < n; ++i) data[i] ^= stream[i];
}

}  // namespace

void chacha20_init_words(const std::uint8_t key[32], const std::uint8_t nonce[12],
                         std::uint32_t counter, std::uint32_t words[16]) {
  words[0] = 0x61707865;
  words[1] = 0x3320646e;
  words[2] = 0x79622d32;
  words[3] = 0x6b206574;
  for (int i = 0; i < 8; ++i) words[4 + i] = qm::common::load_le32(key + 4 * i);
  words[12] = counter;
  for (int i = 0; i < 3; ++i) words[13 + i] = qm::common::load_le32(nonce + 4 * i);
}

void chacha20_xor_portable(const std::uint32_t words[16], std::uint8_t* data, std::size_t size) {
  // The counter advances in a copy, so the caller's words stay as they were.
  std::uint32_t state[16];
  std::memcpy(state, words, sizeof state);
  std::uint8_t stream[kChaChaBlockSize];
  while (size > 0) {
    block(state, stream);
    ++state[12];  // unsigned: wraps at 2^32 as the RFC's 32-bit counter does
    // 100 bytes take 64 from the first block and 36 from the second, whose other 28 keystream
    // bytes are dropped.
    const std::size_t take = std::min(size, kChaChaBlockSize);
    xor_bytes(data, stream, take);
    data += take;
    size -= take;
  }
  secure_zero(stream, sizeof stream);
  secure_zero(state, sizeof state);
}

#if !(defined(__x86_64__) || defined(__i386__)) || !defined(__SSE2__)
// Without x86 vectors the portable kernel stands in; the path check keeps
// these from being chosen.
void chacha20_xor_sse2(const std::uint32_t words[16], std::uint8_t* data, std::size_t size) {
  chacha20_xor_portable(words, data, size);
}
void chacha20_xor_avx2(const std::uint32_t words[16], std::uint8_t* data, std::size_t size) {
  chacha20_xor_portable(words, data, size);
}
#endif

}  // namespace detail

namespace {

ChaChaPath fastest_path() {
  // A function-local static is initialised on first use and under the language's own lock, so
  // early or concurrent callers get a finished value.
  static const ChaChaPath path = chacha20_path_supported(ChaChaPath::kAvx2)   ? ChaChaPath::kAvx2
                                 : chacha20_path_supported(ChaChaPath::kSse2) ? ChaChaPath::kSse2
                                                                              : ChaChaPath::kPortable;
  return path;
}

// Lies outside the enumerators, which count up from 0, so it cannot be mistaken for a path.
constexpr int kNotForced = -1;
// Process-wide. Relaxed order is enough because no other data is published through this value.
std::atomic<int> g_forced_path{kNotForced};

void xor_with_active_kernel(const std::uint32_t words[16], std::uint8_t* data, std::size_t size) {
  switch (chacha20_active_path()) {
    case ChaChaPath::kAvx2:
      detail::chacha20_xor_avx2(words, data, size);
      return;
    case ChaChaPath::kSse2:
      detail::chacha20_xor_sse2(words, data, size);
      return;
    case ChaChaPath::kPortable:
      break;
  }
  detail::chacha20_xor_portable(words, data, size);
}

}  // namespace

bool chacha20_path_supported(ChaChaPath path) {
  switch (path) {
    case ChaChaPath::kPortable:
      return true;
    case ChaChaPath::kSse2:
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case ChaChaPath::kAvx2:
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && defined(__GNUC__)
      // The first call may come from another file's static initialiser, before
      // the compiler runtime has read the CPU's features by itself.
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  // Reached for a value that is no enumerator, which chacha20_force_path then refuses.
  return false;
}

ChaChaPath chacha20_active_path() {
  const int forced = g_forced_path.load(std::memory_order_relaxed);
  // The cast is sound because chacha20_force_path stores a path only after the support check;
  // running AVX2 code on a CPU without it would stop the process.
  return forced == kNotForced ? fastest_path() : static_cast<ChaChaPath>(forced);
}

bool chacha20_force_path(ChaChaPath path) {
  if (!chacha20_path_supported(path)) return false;
  g_forced_path.store(static_cast<int>(path), std::memory_order_relaxed);
  return true;
}

void chacha20_reset_path() { g_forced_path.store(kNotForced, std::memory_order_relaxed); }

void chacha20_block(const std::uint8_t key[32], std::uint32_t counter, const std::uint8_t nonce[12],
                    std::uint8_t out[64]) {
  std::uint32_t words[16];
  detail::chacha20_init_words(key, nonce, counter, words);
  detail::block(words, out);
  secure_zero(words, sizeof words);
}

void chacha20_xor(const std::uint8_t key[32], const std::uint8_t nonce[12],
                  std::uint32_t initial_counter, std::uint64_t offset, std::uint8_t* data,
                  std::size_t size) {
  // An empty range returns before data is touched.
  if (size == 0) return;
  // The 32-bit block counter wraps as the RFC's single-counter layout does.
  std::uint32_t words[16];
  // With initial_counter 1 and offset 200, 200 / 64 = 3 gives counter 4, and skip below is 200 %
  // 64 = 8.
  detail::chacha20_init_words(
      key, nonce, initial_counter + static_cast<std::uint32_t>(offset / kChaChaBlockSize), words);
  const auto skip = static_cast<std::size_t>(offset % kChaChaBlockSize);
  if (skip != 0) {
    // Only the block a mid-block start falls in is cut; the kernels see whole blocks.
    std::uint8_t stream[kChaChaBlockSize];
    detail::block(words, stream);
    // The kernel must start at the next block, or this block's keystream would be used twice.
    ++words[12];
    // With skip 8 at most 56 bytes are taken; a 20-byte range ends inside this block and leaves
    // nothing for the kernel.
    const std::size_t take = std::min(size, kChaChaBlockSize - skip);
    detail::xor_bytes(data, stream + skip, take);
    secure_zero(stream, sizeof stream);
    data += take;
    size -= take;
  }
  if (size > 0) xor_with_active_kernel(words, data, size);
  secure_zero(words, sizeof words);
}

}  // namespace qm::common::crypto
