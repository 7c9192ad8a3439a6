// The bytes of the last server answer a game-master window was handed, kept
// until the window's own pages read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class KeptReply {
 public:
  // Keeps at most `limit` bytes: the layout the window reads ends there, and
  // a longer message must not grow the copy.
  void keep(const std::uint8_t* message, std::size_t length, std::size_t limit);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // The length the message arrived with, before the limit.
  std::size_t handed_length() const { return handed_length_; }
  int times_kept() const { return times_kept_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t handed_length_ = 0;
  int times_kept_ = 0;
};
