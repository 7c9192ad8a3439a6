// Data files in the enciphered VRNF form the client reads from its data packs:
// recognising one, and turning a plain local file into it when the manifest
// lists exactly that form, which saves its download.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::launcher {

// First four bytes are "VRNF".
bool is_encrypted_data_file(const std::string& path);

// The VRNF form of `plain` under `key`: 32-byte header, then the ChaCha20
// payload with the first 12 digest bytes of the plain content as nonce.
std::vector<uint8_t> make_vrnf(const std::vector<uint8_t>& plain, const uint8_t key[32]);

// Writes the VRNF form of the plain file at `source` to `destination` when
// that form has `expected_sha256`; the source goes when the two differ.
bool encrypt_local_data_file(const std::string& source, const std::string& expected_sha256,
                             const std::string& destination);

}  // namespace qm::launcher
