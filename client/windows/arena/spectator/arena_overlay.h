// Everything the arena draws over the game screen each frame: the queue
// banner, the fight effects kept from the server's hit events, the fighter
// scoreboard, the match banner's choice and animation, and the spectator
// panel. The steps are split out so they can be driven with a fake clock.
#pragma once

#include <cstdint>
#include <string>

struct ArenaFxState;
struct ArenaRoomRecord;
struct ArenaState;

// The stored hit event into the fight effects when its sequence is new;
// false (and nothing changed) for a repeated sequence.
bool apply_arena_hit_event(ArenaFxState& fx, ArenaState& state, std::uint32_t now);

// Moves the shown and trailing health of each slot toward its target over
// `dt_seconds`; the first frame takes the targets as they are.
void smooth_arena_health(ArenaFxState& fx, const ArenaRoomRecord& room, float dt_seconds, std::uint32_t now);

// One frame of the fighting phase: the frame time, the hit event and the
// health smoothing.
void step_arena_fight(ArenaFxState& fx, ArenaState& state, std::uint32_t now);

// Restarts the banner's animation when the phase or the rounds played
// change or the overlay was away for more than 250 ms, and notes when the
// room's timer last changed.
void update_arena_banner_latch(ArenaFxState& fx, const ArenaRoomRecord& room, std::uint32_t now);

// What the match banner shows in a frame.
struct ArenaBannerFrame {
  int kind = 0;
  std::string title;
  std::string subtitle;
  std::string label;
  float elapsed = 0.0f;
  float alpha = 1.0f;
  int number = 0;
  float pulse = 1.0f;
};

// The banner for the room and the latch as they stand now.
ArenaBannerFrame plan_arena_banner(const ArenaState& state, const ArenaFxState& fx, std::uint32_t now);

// Empties the arena records each time the game screen starts; the fight
// effects are left to the next preparation phase.
void reset_arena_client_state();
