// The C library's random generator behind a seam, so that tests can script
// the values effects draw from it.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::shared {

// The largest value rand_value() gives: the range the effects were tuned for,
// whatever the C library's own RAND_MAX is.
inline constexpr int kRandMax = 32767;

// 0..kRandMax.
int rand_value();

// rand_value() as 0..1, the form the particle effects draw in.
inline float rand_fraction() { return static_cast<float>(rand_value()) / static_cast<float>(kRandMax); }

// The effects' own repeatable generator: advances `state` as
// state·1664525 + 1013904223 (mod 2^32) and gives its top 24 bits as [0, 1).
inline float lcg_fraction(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / 16777216.0f;
}

// Replaces the generator (tests); an empty function restores the C library's.
void set_rand_source(std::function<int()> source);

// Installs a generator and hands back the one it replaced, so a scope can put
// it back.
std::function<int()> exchange_rand_source(std::function<int()> source);

}  // namespace qm::shared
