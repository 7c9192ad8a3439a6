// Ed25519 signature verification (PureEdDSA over edwards25519 with SHA-512).
// The launcher only ever verifies; it never holds a private key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::launcher {

// True when `signature` (R || S, 64 bytes) is valid for the message under
// `public_key` (32 bytes). Refuses a key that does not decode, a
// non-canonical S (S >= L) and a non-canonical R.
bool ed25519_verify(const uint8_t public_key[32], const uint8_t signature[64],
                    const uint8_t* message, size_t size);

}  // namespace qm::launcher
