// The 32-bit mixer the weather and light layers derive stable randomness
// from (puddle placement, fixture flicker).
#pragma once

#include <cstdint>

constexpr std::uint32_t mix32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 2146121005u;
  x ^= x >> 15;
  x *= 2221713035u;
  x ^= x >> 16;
  return x;
}
