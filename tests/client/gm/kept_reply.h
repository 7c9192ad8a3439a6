// What a recording window was last handed, for the routing tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class KeptReply {
 public:
  // Keeps at most `limit` bytes of it.
  void keep(const std::uint8_t* message, std::size_t length, std::size_t limit) {
    if (message == nullptr) length = 0;
    const std::size_t kept = std::min(length, limit);
    bytes_.assign(message, message + kept);
    handed_length_ = length;
    ++times_kept_;
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // The length the message arrived with, before the limit.
  std::size_t handed_length() const { return handed_length_; }
  int times_kept() const { return times_kept_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t handed_length_ = 0;
  int times_kept_ = 0;
};
