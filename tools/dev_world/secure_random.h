// Unpredictable bytes for what a client must not guess: entry tickets and
// the salts of accounts made while the server runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::dev_world {

// False when the kernel could not supply all `size` bytes.
bool fill_secure_random(std::uint8_t* out, std::size_t size);

}  // namespace qm::dev_world
