// The ChaCha20 keystream kernels behind chacha20_xor and the choice between
// them. Included by the kernels, the tests and the benchmark, not by callers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::common::crypto {

enum class ChaChaPath {
  kPortable,  // one block at a time, plain C++
  kSse2,      // four blocks at a time in 128-bit vectors
  kAvx2,      // eight blocks at a time in 256-bit vectors
};

// Whether this build and this CPU can run `path`.
bool chacha20_path_supported(ChaChaPath path);
// The path chacha20_xor uses now: the fastest supported one unless forced.
ChaChaPath chacha20_active_path();
// Makes chacha20_xor use `path` so each one can be checked against the others;
// returns false and changes nothing when the path is unsupported.
bool chacha20_force_path(ChaChaPath path);
// Back to the fastest supported path.
void chacha20_reset_path();

namespace detail {

// The sixteen input words of a block: constants, key, counter (word 12), nonce.
void chacha20_init_words(const std::uint8_t key[32], const std::uint8_t nonce[12],
                         std::uint32_t counter, std::uint32_t words[16]);

// Each XORs `size` bytes of keystream into `data`, starting at the first byte
// of the block whose counter is words[12]; the counter wraps at 2^32.
void chacha20_xor_portable(const std::uint32_t words[16], std::uint8_t* data, std::size_t size);
void chacha20_xor_sse2(const std::uint32_t words[16], std::uint8_t* data, std::size_t size);
void chacha20_xor_avx2(const std::uint32_t words[16], std::uint8_t* data, std::size_t size);

}  // namespace detail
}  // namespace qm::common::crypto
