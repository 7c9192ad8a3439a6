// SHA-512 (FIPS 180-4), used by the manifest signature check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::launcher {

using Digest512 = std::array<uint8_t, 64>;

class Sha512 {
 public:
  Sha512();
  void update(const void* data, size_t size);
  Digest512 finish();

 private:
  void compress(const uint8_t* block);

  std::array<uint64_t, 8> state_;
  std::array<uint8_t, 128> buffer_{};
  size_t buffered_ = 0;
  uint64_t total_bytes_ = 0;
};

Digest512 sha512(const void* data, size_t size);

}  // namespace qm::launcher
