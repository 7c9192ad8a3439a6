// The last happy-hour and drop-boost sessions seen, kept in a small save file
// so that a boost's banner shows once per session, also across restarts.
#pragma once

#include <cstdint>
#include <optional>

struct EventSessions {
  std::int32_t happy_hour = 0;
  std::int32_t drop_boost = 0;
};

// The file's two values; empty when it cannot be opened. A file shorter than
// 8 bytes fills what it holds, in order, the missing bytes staying zero.
std::optional<EventSessions> read_event_sessions();
// Writes both values whole, creating the save folder when missing. A folder
// or file that cannot be made is logged and skipped (false); an older file
// then stays as it was.
bool write_event_sessions(std::int32_t happy_hour, std::int32_t drop_boost);
