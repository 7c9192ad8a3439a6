// The Poly1305 one-time authenticator (RFC 8439), the tag half of the AEAD.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::common::crypto {

inline constexpr std::size_t kPoly1305KeySize = 32;
inline constexpr std::size_t kPoly1305TagSize = 16;

using Poly1305Tag = std::array<std::uint8_t, 16>;

class Poly1305 {
 public:
  // The key must never authenticate two different messages.
  explicit Poly1305(const std::uint8_t key[32]);
  ~Poly1305();
  Poly1305(const Poly1305&) = delete;
  Poly1305& operator=(const Poly1305&) = delete;
  void update(const void* data, std::size_t size);
  Poly1305Tag finish();

 private:
  void blocks(const std::uint8_t* data, std::size_t size, std::uint64_t high_bit);

  // r and the accumulator h in radix 2^64; h_[2] holds the few bits past 2^128.
  std::uint64_t r_[2]{};
  std::uint64_t h_[3]{};
  std::uint64_t pad_[2]{};
  std::uint8_t buffer_[16]{};
  std::size_t buffered_ = 0;
};

Poly1305Tag poly1305(const std::uint8_t key[32], const void* data, std::size_t size);

}  // namespace qm::common::crypto
