// SHA-256 and HMAC-SHA256, shared by the client session, the Launcher's update
// checks and the asset readers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::common::crypto {

using Digest256 = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = default;
  Sha256& operator=(const Sha256&) = default;

  void reset();
  void update(const void* data, std::size_t size);
  void update(const std::uint8_t* first, const std::uint8_t* last) { update(first, last - first); }
  // Pads and returns the digest; reset before hashing another message.
  Digest256 finish();
  // Copies the last finished digest into [out_first, out_last), at most 32 bytes.
  void digest(std::uint8_t* out_first, std::uint8_t* out_last) const;

 private:
  void compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_{};
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t total_bytes_ = 0;
  Digest256 digest_{};
};

using Sha256Context = Sha256;

Digest256 sha256(const void* data, std::size_t size);
// Writes at most 32 digest bytes into [out_first, out_last).
void sha256_digest(const void* data, std::size_t size, std::uint8_t* out_first,
                   std::uint8_t* out_last);
// 64 lowercase hex characters.
std::string sha256_hex(const void* data, std::size_t size);
// The hex digest of a file's bytes, read through one 1 MiB buffer; empty when
// the file cannot be opened.
std::string sha256_file_hex(const std::string& path);
std::string to_hex(const void* data, std::size_t size);

// The block function uses the CPU's SHA extensions when a runtime check finds
// them, else portable code; both give the same digests. Tests force the
// portable path to check it on machines that have the extensions.
void sha256_force_portable(bool portable);
bool sha256_uses_cpu_extensions();

// RFC 2104 HMAC over SHA-256; keys longer than a block are hashed first.
class HmacSha256 {
 public:
  HmacSha256(const void* key, std::size_t key_size);
  ~HmacSha256();
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;
  void update(const void* data, std::size_t size);
  Digest256 finish();

 private:
  Sha256 inner_;
  std::array<std::uint8_t, 64> outer_pad_{};
};

Digest256 hmac_sha256(const void* key, std::size_t key_size, const void* data, std::size_t size);
// The same tag written to a 32-byte output.
void hmac_sha256(const void* key, std::size_t key_size, const void* data, std::size_t size,
                 std::uint8_t out[32]);

// Compares two buffers without an early exit, so timing says nothing of where they differ.
bool constant_time_equal(const void* a, const void* b, std::size_t size);

// Overwrites key material with zeros in a way the optimiser may not drop.
void secure_zero(void* data, std::size_t size);

}  // namespace qm::common::crypto
