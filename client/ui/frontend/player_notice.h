// A notice card's record: a ban or account suspension, a chat mute or a
// closed server.
#pragma once

#include <cstdint>
#include <string>

struct PlayerNotice {
  // 0 none, 1 ban or suspension, 2 chat mute, 4 server closed.
  std::uint8_t kind = 0;
  // 0 or less: the measure has no end.
  std::int32_t duration_s = 0;
  // Seconds since 1970, UTC.
  std::int64_t ends_at = 0;
  bool suspended = false;
  std::string gm_name;
  std::string reason;
  // May hold line breaks.
  std::string detail;
};
