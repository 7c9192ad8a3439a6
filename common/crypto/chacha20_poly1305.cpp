// The RFC 8439 AEAD construction over our ChaCha20 and Poly1305.
#include "common/crypto/chacha20_poly1305.h"

#include <cstring>

#include "common/crypto/chacha20.h"
#include "common/crypto/poly1305.h"
#include "common/crypto/sha256.h"

namespace qm::common::crypto {
namespace {

// Encrypts and authenticates under one key and nonce: keystream block 0 supplies the one-time MAC
// key and the message uses block 1 onwards. The tag covers ciphertext, so sealing enciphers first
// and opening checks the tag before it deciphers. A nonce must not repeat under the same key,
// since that repeats both the keystream and the MAC key.
Poly1305Tag compute_tag(const std::uint8_t key[32], const std::uint8_t nonce[12], const void* aad,
                        std::size_t aad_size, const std::uint8_t* ciphertext, std::size_t size) {
  std::uint8_t block0[64];
  chacha20_block(key, 0, nonce, block0);
  Poly1305 mac(block0);
  // The MAC has already loaded its 32 key bytes into its own fields.
  secure_zero(block0, sizeof block0);

  static constexpr std::uint8_t kZeros[16] = {};
  if (aad_size > 0) mac.update(aad, aad_size);
  // Zeros fill up to a 16-byte boundary: 20 bytes of aad get 12, and 32 get none.
  if (aad_size % 16 != 0) mac.update(kZeros, 16 - aad_size % 16);
  if (size > 0) mac.update(ciphertext, size);
  if (size % 16 != 0) mac.update(kZeros, 16 - size % 16);
  // Zero padding alone would make data ending in zeros look like shorter data; the unpadded
  // lengths tell them apart.
  std::uint8_t lengths[16];
  const std::uint64_t a = aad_size, c = size;
  for (int i = 0; i < 8; ++i) {
    lengths[i] = std::uint8_t(a >> (8 * i));
    lengths[8 + i] = std::uint8_t(c >> (8 * i));
  }
  mac.update(lengths, sizeof lengths);
  return mac.finish();
}

}  // namespace

void chacha20_poly1305_tag(const std::uint8_t key[32], const std::uint8_t nonce[12],
                           const void* aad, std::size_t aad_size, const std::uint8_t* ciphertext,
                           std::size_t size, std::uint8_t tag[16]) {
  const Poly1305Tag computed = compute_tag(key, nonce, aad, aad_size, ciphertext, size);
  std::memcpy(tag, computed.data(), computed.size());
}

void aead_seal(const std::uint8_t key[32], const std::uint8_t nonce[12], const void* aad,
               std::size_t aad_size, const std::uint8_t* plaintext, std::size_t size,
               std::uint8_t* ciphertext, std::uint8_t tag[16]) {
  // memmove permits overlapping buffers, and the cipher then works in place on the output.
  if (size > 0 && ciphertext != plaintext) std::memmove(ciphertext, plaintext, size);
  chacha20_xor(key, nonce, 1, 0, ciphertext, size);
  const Poly1305Tag computed = compute_tag(key, nonce, aad, aad_size, ciphertext, size);
  std::memcpy(tag, computed.data(), computed.size());
}

bool aead_open(const std::uint8_t key[32], const std::uint8_t nonce[12], const void* aad,
               std::size_t aad_size, const std::uint8_t* ciphertext, std::size_t size,
               const std::uint8_t tag[16], std::uint8_t* plaintext) {
  // Must come before the decryption, which overwrites the ciphertext when both share a buffer.
  const Poly1305Tag computed = compute_tag(key, nonce, aad, aad_size, ciphertext, size);
  const bool matched = constant_time_equal(computed.data(), tag, computed.size());
  if (!matched) return false;
  if (size > 0 && plaintext != ciphertext) std::memmove(plaintext, ciphertext, size);
  chacha20_xor(key, nonce, 1, 0, plaintext, size);
  return true;
}

}  // namespace qm::common::crypto
