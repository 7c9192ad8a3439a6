// The integer-hash noise behind the screen shake: the same clock gives the
// same offsets, so a shake looks alike on every machine.
#pragma once

#include <cstdint>

namespace qm::client {

std::uint32_t shake_hash(std::uint32_t n);
// A value in [-1, 1) from the hash's low 24 bits.
float shake_noise(std::uint32_t n);

}  // namespace qm::client
