// ChaCha20 (RFC 8439) with block counter = position / 64 and the file's own
// nonce, so a read at any offset costs at most one extra block.
#include "client/assets/archive_keystream.h"

#include <algorithm>
#include <cstring>
#include <string.h>  // explicit_bzero

#include "common/asset_key.h"
#include "common/crypto/chacha20.h"

namespace qm::shared::sprite {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

ArchiveKey make_default_key() {
  ArchiveKey key{};
  const char* hex = qm::common::kDefaultAssetKeyHex;
  for (std::size_t i = 0; i < key.size(); ++i) {
    key[i] = static_cast<std::uint8_t>(hex_value(hex[2 * i]) * 16 + hex_value(hex[2 * i + 1]));
  }
  return key;
}

ArchiveKey& current_key() {
  static ArchiveKey key = make_default_key();
  return key;
}

void xor_span(std::uint8_t* data, const std::uint8_t* stream, std::size_t n) {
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

void apply_archive_keystream(std::uint8_t* data, std::uint64_t length, std::uint64_t position,
                             const std::uint8_t* nonce) {
  if (length == 0 || data == nullptr || nonce == nullptr) return;
  const ArchiveKey& key = current_key();
  std::uint8_t block[64];
  std::uint64_t done = 0;
  while (done < length) {
    const std::uint64_t pos = position + done;
    // The RFC's block counter is 32 bits; positions past 2^38 wrap with it.
    const auto counter = static_cast<std::uint32_t>(pos / 64);
    const auto start = static_cast<std::size_t>(pos % 64);
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(64 - start, length - done));
    qm::common::crypto::chacha20_block(key.data(), counter, nonce, block);
    xor_span(data + done, block + start, n);
    done += n;
  }
  explicit_bzero(block, sizeof block);
}

const ArchiveKey& default_archive_key() {
  static const ArchiveKey key = make_default_key();
  return key;
}

const ArchiveKey& archive_key() { return current_key(); }

void set_archive_key(const ArchiveKey& key) { current_key() = key; }

bool set_archive_key_hex(std::string_view hex) {
  if (hex.size() != 64) return false;
  ArchiveKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int hi = hex_value(hex[2 * i]);
    const int lo = hex_value(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      explicit_bzero(key.data(), key.size());
      return false;
    }
    key[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  set_archive_key(key);
  explicit_bzero(key.data(), key.size());
  return true;
}

void reset_archive_key() { current_key() = default_archive_key(); }

}  // namespace qm::shared::sprite
