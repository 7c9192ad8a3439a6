// A notice card's record: an account suspension, a chat mute or a closed server.
#pragma once

#include <cstdint>
#include <string>

struct PlayerNotice {
  // 1 suspended, 2 chat muted, 4 server closed.
  std::uint8_t kind = 0;
  std::int32_t duration_s = 0;
  std::int64_t end_time = 0;
  std::int32_t suspended = 0;
  std::string reason_code;
  std::string line1;
  std::string line2;
  std::string line3;
};
