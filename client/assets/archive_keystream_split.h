// Deciphering a large buffer on several threads: the keystream is addressable
// by position, so block-aligned pieces can be done independently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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

struct SplitJob;

// A deciphering handed to the pool and not yet waited for. wait() has the
// caller take the pieces still left, then blocks until the rest are done; the
// destructor waits too, so the buffer may not be freed before it.
class KeystreamSplitWait {
 public:
  KeystreamSplitWait() = default;
  explicit KeystreamSplitWait(std::shared_ptr<SplitJob> job);
  KeystreamSplitWait(KeystreamSplitWait&& other) noexcept;
  KeystreamSplitWait& operator=(KeystreamSplitWait&& other) noexcept;
  KeystreamSplitWait(const KeystreamSplitWait&) = delete;
  KeystreamSplitWait& operator=(const KeystreamSplitWait&) = delete;
  ~KeystreamSplitWait();

  void wait();

 private:
  std::shared_ptr<SplitJob> job_;
};

// Starts the same work as apply_archive_keystream_split on the pool's workers
// only and returns at once, so the caller can fill the next part of the buffer
// meanwhile. Buffers below the threshold, or with no worker to take them, are
// done before it returns.
KeystreamSplitWait start_archive_keystream_split(std::uint8_t* data, std::uint64_t length,
                                                 std::uint64_t position,
                                                 const std::uint8_t* nonce);

// Threads used by the first form: hardware threads, capped at 8.
unsigned keystream_split_threads();

}  // namespace qm::shared::sprite
