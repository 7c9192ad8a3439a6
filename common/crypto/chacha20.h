// The ChaCha20 stream cipher (RFC 8439): the session's frame cipher and the
// sealing of stored secrets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::common::crypto {

inline constexpr std::size_t kChaChaKeySize = 32;
inline constexpr std::size_t kChaChaNonceSize = 12;
inline constexpr std::size_t kChaChaBlockSize = 64;

void chacha20_block(const std::uint8_t key[32], std::uint32_t counter, const std::uint8_t nonce[12],
                    std::uint8_t out[64]);

// XORs the keystream into data, starting `offset` bytes into the stream whose
// first block uses `initial_counter`; any offset and length, across blocks.
void chacha20_xor(const std::uint8_t key[32], const std::uint8_t nonce[12],
                  std::uint32_t initial_counter, std::uint64_t offset, std::uint8_t* data,
                  std::size_t size);

}  // namespace qm::common::crypto
