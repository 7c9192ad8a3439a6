// ChaCha20-Poly1305 authenticated encryption (RFC 8439): session frames and
// secrets kept on disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::common::crypto {

inline constexpr std::size_t kAeadKeySize = 32;
inline constexpr std::size_t kAeadNonceSize = 12;
inline constexpr std::size_t kAeadTagSize = 16;

// The Poly1305 tag over `aad` and `ciphertext` with the one-time key drawn
// from the ChaCha20 block at counter 0.
void chacha20_poly1305_tag(const std::uint8_t key[32], const std::uint8_t nonce[12],
                           const void* aad, std::size_t aad_size, const std::uint8_t* ciphertext,
                           std::size_t size, std::uint8_t tag[16]);

// Encrypts `size` bytes of `plaintext` into `ciphertext` (which may be the same
// buffer) and writes the 16-byte tag over ciphertext and `aad`.
void aead_seal(const std::uint8_t key[32], const std::uint8_t nonce[12], const void* aad,
               std::size_t aad_size, const std::uint8_t* plaintext, std::size_t size,
               std::uint8_t* ciphertext, std::uint8_t tag[16]);

// Checks the tag in constant time; only when it matches is `plaintext` (which
// may be the same buffer as `ciphertext`) written. Returns whether it matched.
[[nodiscard]] bool aead_open(const std::uint8_t key[32], const std::uint8_t nonce[12],
                             const void* aad, std::size_t aad_size,
                             const std::uint8_t* ciphertext, std::size_t size,
                             const std::uint8_t tag[16], std::uint8_t* plaintext);

}  // namespace qm::common::crypto
