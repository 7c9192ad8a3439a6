// ChaCha20 block function and keystream XOR (RFC 8439).
#include "common/crypto/chacha20.h"

#include <algorithm>
#include <cstring>

#include "common/byte_order.h"

#include "common/crypto/sha256.h"

namespace qm::common::crypto {
namespace {

inline std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

using qm::common::load_le32;
using qm::common::store_le32;

#define QM_QUARTER_ROUND(a, b, c, d) \
  a += b;                            \
  d = rotl(d ^ a, 16);               \
  c += d;                            \
  b = rotl(b ^ c, 12);               \
  a += b;                            \
  d = rotl(d ^ a, 8);                \
  c += d;                            \
  b = rotl(b ^ c, 7)

// The key and nonce words, loaded once per call rather than once per block.
struct ChaChaInput {
  std::uint32_t words[16];

  ~ChaChaInput() { secure_zero(words, sizeof words); }
  ChaChaInput(const ChaChaInput&) = delete;
  ChaChaInput& operator=(const ChaChaInput&) = delete;

  ChaChaInput(const std::uint8_t* key, const std::uint8_t* nonce) {
    words[0] = 0x61707865;
    words[1] = 0x3320646e;
    words[2] = 0x79622d32;
    words[3] = 0x6b206574;
    for (int i = 0; i < 8; ++i) words[4 + i] = load_le32(key + 4 * i);
    words[12] = 0;
    for (int i = 0; i < 3; ++i) words[13 + i] = load_le32(nonce + 4 * i);
  }

  void block(std::uint32_t counter, std::uint8_t out[64]) const {
    std::uint32_t x[16];
    std::memcpy(x, words, sizeof x);
    x[12] = counter;
    for (int round = 0; round < 10; ++round) {
      QM_QUARTER_ROUND(x[0], x[4], x[8], x[12]);
      QM_QUARTER_ROUND(x[1], x[5], x[9], x[13]);
      QM_QUARTER_ROUND(x[2], x[6], x[10], x[14]);
      QM_QUARTER_ROUND(x[3], x[7], x[11], x[15]);
      QM_QUARTER_ROUND(x[0], x[5], x[10], x[15]);
      QM_QUARTER_ROUND(x[1], x[6], x[11], x[12]);
      QM_QUARTER_ROUND(x[2], x[7], x[8], x[13]);
      QM_QUARTER_ROUND(x[3], x[4], x[9], x[14]);
    }
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t input = i == 12 ? counter : words[i];
      store_le32(out + 4 * i, x[i] + input);
    }
    secure_zero(x, sizeof x);
  }
};

#undef QM_QUARTER_ROUND

}  // namespace

void chacha20_block(const std::uint8_t key[32], std::uint32_t counter, const std::uint8_t nonce[12],
                    std::uint8_t out[64]) {
  ChaChaInput(key, nonce).block(counter, out);
}

void chacha20_xor(const std::uint8_t key[32], const std::uint8_t nonce[12],
                  std::uint32_t initial_counter, std::uint64_t offset, std::uint8_t* data,
                  std::size_t size) {
  if (size == 0) return;
  const ChaChaInput input(key, nonce);
  // The 32-bit block counter wraps as the RFC's single-counter layout does.
  std::uint32_t counter = initial_counter + static_cast<std::uint32_t>(offset / kChaChaBlockSize);
  std::size_t skip = static_cast<std::size_t>(offset % kChaChaBlockSize);
  std::uint8_t stream[kChaChaBlockSize];
  while (size > 0) {
    input.block(counter++, stream);
    const std::size_t take = std::min(size, kChaChaBlockSize - skip);
    for (std::size_t i = 0; i < take; ++i) data[i] ^= stream[skip + i];
    data += take;
    size -= take;
    skip = 0;
  }
  secure_zero(stream, sizeof stream);
}

}  // namespace qm::common::crypto
