// Unpredictable bytes from the operating system, for keys, nonces, salts and
// tickets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::platform {

// False when the system could not supply all `size` bytes.
bool fill_secure_random(std::uint8_t* out, std::size_t size);

}  // namespace qm::platform
