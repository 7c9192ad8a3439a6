// The arena roster notice with any length and content, copied to a buffer of
// exactly its length so any read past it is caught. The state lives across
// inputs so a rejected notice meets the last accepted roster.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/world/render/arena_roster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ArenaHudState state;
  const std::vector<std::uint8_t> message(data, data + size);
  const bool read = read_arena_roster(state, message.data(), message.size(), 1000);
  if (read && (state.arena_fighters.size() < kArenaFightersMin ||
               state.arena_fighters.size() > kArenaFightersMax)) {
    __builtin_trap();
  }
  for (const ArenaFighter& fighter : state.arena_fighters) {
    if (fighter.name.size() > 11) __builtin_trap();
  }
  return 0;
}
