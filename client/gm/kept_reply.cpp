// The last answer of a game-master window, bounded by its layout.
#include "client/gm/kept_reply.h"

#include <algorithm>

void KeptReply::keep(const std::uint8_t* message, std::size_t length, std::size_t limit) {
  if (message == nullptr) length = 0;
  const std::size_t kept = std::min(length, limit);
  bytes_.assign(message, message + kept);
  handed_length_ = length;
  ++times_kept_;
}
