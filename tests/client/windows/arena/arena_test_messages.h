// What the arena tests read back from the sent messages and feed in as a
// room notification.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/net/messages.h"

namespace arena_test {

struct SentArena {
  int op;
  int arg;
  std::int32_t value;
  std::string text;
};

inline std::vector<SentArena> arena_commands(const std::vector<std::vector<std::uint8_t>>& sent) {
  std::vector<SentArena> out;
  for (const std::vector<std::uint8_t>& m : sent) {
    if (m.size() != kArenaCommandSize || qm::shared::net::get_u32(m.data()) != kArenaCommandId) continue;
    const auto* text = reinterpret_cast<const char*>(m.data() + 14);
    out.push_back({m[6], m[7], static_cast<std::int32_t>(qm::shared::net::get_u32(m.data() + 10)), std::string(text, strnlen(text, 11))});
  }
  return out;
}

inline int count_op(const std::vector<SentArena>& sent, int op) {
  int n = 0;
  for (const SentArena& s : sent) n += s.op == op ? 1 : 0;
  return n;
}

// The room as the server sends it in its state notification.
inline std::vector<std::uint8_t> room_bytes(const ArenaRoomRecord& room) {
  std::vector<std::uint8_t> bytes(kArenaRoomRecordSize);
  ArenaRoomRecord stamped = room;
  stamped.message_id = kArenaNotifyId;
  stamped.sub_code = kArenaRoomStateCode;
  write_arena_room(stamped, bytes.data());
  return bytes;
}

}  // namespace arena_test
