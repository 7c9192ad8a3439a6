// The keystream that enciphers sprite archives and data packs: ChaCha20 under
// the archive key, addressable at any byte so readers decipher only what they read.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qm::shared::sprite {

using ArchiveKey = std::array<std::uint8_t, 32>;

// XORs `length` bytes in place with the keystream from stream position
// `position` on (position 0 is the first content byte after a file's header).
// The same call enciphers and deciphers. `nonce` points to 12 bytes.
void apply_archive_keystream(std::uint8_t* data, std::uint64_t length, std::uint64_t position,
                             const std::uint8_t* nonce);

// The key the asset packer ships with; what the client uses unless a
// deployment setting replaces it.
const ArchiveKey& default_archive_key();

// The key in force. Set during start-up, before any reader thread runs.
const ArchiveKey& archive_key();
void set_archive_key(const ArchiveKey& key);
// Accepts the setting's form, 64 hex digits; anything else leaves the key
// unchanged and returns false.
bool set_archive_key_hex(std::string_view hex);
void reset_archive_key();

}  // namespace qm::shared::sprite
