// The client's copies of the server's arena notifications, one for the
// process: the arena window, the match HUD and the spectator view read them;
// only the handlers here (and the window's local "Cancel search") write them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/windows/arena/arena_records.h"

class CGame;

struct ArenaState {
  ArenaRoomRecord room = empty_arena_room();
  // Set by every room record and by the reset; the arena window clears it
  // when it copies the room.
  bool room_changed = true;
  ArenaHitEvent hit_event{};
  // The last hit the match HUD has shown.
  std::uint16_t last_hit_sequence = 0;
  ArenaLiveDuelsRecord live_duels{};
  std::uint32_t live_duels_time = 0;
  ArenaQueueRecord queue{};
  std::uint32_t queue_time = 0;
  ArenaFighterPositions positions{};
  std::uint32_t positions_time = 0;
  // The fighter the spectator camera follows, -1 none.
  std::int32_t spectated_slot = -1;
};

// The process's arena state.
ArenaState& arena_state();

// The handlers of notifications 3175, 3176, 3236, 3237 and 3238. Each stores
// the notification's record in `arena_state()` (with its arrival time on the
// client clock where the record keeps one) and returns true; a missing or
// shorter notification is logged once per sub-code and leaves the state as
// it was (false).
bool on_arena_room_state(const std::uint8_t* message, std::size_t length);
bool on_arena_hit_event(const std::uint8_t* message, std::size_t length);
bool on_arena_live_duels(const std::uint8_t* message, std::size_t length);
bool on_arena_queue_state(const std::uint8_t* message, std::size_t length);
bool on_arena_fighter_positions(const std::uint8_t* message, std::size_t length);

// The stored queue state is "match found".
bool arena_match_found();

// Clears every record to zeros (members keep their figure's item pairs as
// (0, -1)), every arrival time and the last hit to 0, the spectated slot to
// -1, and sets the room-changed flag so an open window takes the empty room.
void reset_arena_records();

// The dispatcher's route for the five arena sub-codes: runs the handler and
// then opens or closes the arena window (79) as the record asks. False for
// any other sub-code.
bool notify_arena(CGame& game, std::uint16_t sub_code, const std::uint8_t* message,
                  std::size_t length);
