// ChaCha20 (RFC 8439) with block counter = position / 64 and the file's own
// nonce, so a read at any offset costs at most one extra block.
#include "client/assets/archive_keystream.h"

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

}  // namespace

void apply_archive_keystream(std::uint8_t* data, std::uint64_t length, std::uint64_t position,
                             const std::uint8_t* nonce) {
  if (length == 0 || data == nullptr || nonce == nullptr) return;
  static_assert(sizeof(std::size_t) >= sizeof(std::uint64_t), "lengths are passed on unsplit");
  // Position p is byte p % 64 of block p / 64 (mod 2^32): the RFC stream from
  // counter 0 at offset `position`, applied over the whole buffer in one call.
  qm::common::crypto::chacha20_xor(current_key().data(), nonce, 0, position, data,
                                   static_cast<std::size_t>(length));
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
