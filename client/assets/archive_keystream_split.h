// Deciphering a large buffer on several threads: the keystream is addressable
// by position, so block-aligned pieces can be done independently.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::shared::sprite {

// Buffers below this go through one call on the calling thread.
inline constexpr std::uint64_t kKeystreamSplitThreshold = 1024 * 1024;

// Same result as apply_archive_keystream over the whole buffer. Large buffers
// are cut at 64-byte stream boundaries and shared between the calling thread
// and a small pool of workers made on first use.
void apply_archive_keystream_split(std::uint8_t* data, std::uint64_t length,
                                   std::uint64_t position, const std::uint8_t* nonce);

// The same with an explicit thread count (1 = inline) and threshold, so the
// cut can be checked at small sizes; `threads` is capped at the pool size + 1.
void apply_archive_keystream_split(std::uint8_t* data, std::uint64_t length,
                                   std::uint64_t position, const std::uint8_t* nonce,
                                   unsigned threads, std::uint64_t threshold);

// Threads used by the first form: hardware threads, capped at 8.
unsigned keystream_split_threads();

}  // namespace qm::shared::sprite
