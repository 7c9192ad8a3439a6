// The local player's step choice around obstacles and the command code with
// its start-up delay.
#include <cstdint>

#include "client/base/static_reset.h"
#include "client/core/game_queries.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kCandidates = 3;
// Bounds simulate_way, whose walk could otherwise circle an obstacle without end.
constexpr int kSimulatedMoves = 31;

bool is_direction(int d) { return d >= 1 && d <= 8; }

// `d` turned by `steps` eighths, clockwise for positive steps; stays in 1..8.
int turn(int d, int steps) { return ((d - 1 + steps) % 8 + 8) % 8 + 1; }

// Side 0 turns clockwise, any other value counter-clockwise: from direction 1 the candidates are
// 1, 2, 3 for side 0 and 1, 8, 7 for side 1.
int side_step(int side) { return side == 0 ? 1 : -1; }

// Moves made from the tile toward the destination, always turning to one side.
int simulate_way(int x, int y, int dest_x, int dest_y, int side, const CMapData& map) {
  int moves = 0;
  while (moves < kSimulatedMoves) {
    if (x == dest_x && y == dest_y) break;
    // Taken afresh after each move, so the walk heads for the destination again once past an
    // obstacle. Coordinates must fit 16 bits, or the casts change them.
    const int d = get_direction_to(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                   static_cast<std::int16_t>(dest_x),
                                   static_cast<std::int16_t>(dest_y));
    if (!is_direction(d)) break;
    bool moved = false;
    for (int k = 0; k < kCandidates && !moved; ++k) {
      const PixelOffset step = direction_tile_step(turn(d, k * side_step(side)));
      if (map.can_move_to(x + step.x, y + step.y)) {
        x += step.x;
        y += step.y;
        moved = true;
      }
    }
    if (!moved) break;
    ++moves;
  }
  return moves;
}

std::int32_t g_action_start_delay_ms = 0;

// The initialiser runs for its effect, registering the reset; the constant itself is never read.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { g_action_start_delay_ms = 0; });

}  // namespace

std::int32_t& action_start_delay_ms() { return g_action_start_delay_ms; }

// Tries the straight direction, then one and two eighths toward turn_side, and returns the first
// whose tile is open; 0 means no step.
std::uint8_t CPlayer::next_step_direction(int from_x, int from_y, int to_x, int to_y,
                                          const CMapData& map, bool skip_back, bool reversed) {
  if (from_x == to_x && from_y == to_y) return 0;
  const auto fx = static_cast<std::int16_t>(from_x);
  const auto fy = static_cast<std::int16_t>(from_y);
  const auto tx = static_cast<std::int16_t>(to_x);
  const auto ty = static_cast<std::int16_t>(to_y);
  // Swapping the ends gives the direction away from (to_x, to_y); the candidate tiles are still
  // counted from (from_x, from_y).
  const int d = reversed ? get_direction_to(tx, ty, fx, fy) : get_direction_to(fx, fy, tx, ty);
  if (!is_direction(d)) return 0;
  for (int k = 0; k < kCandidates; ++k) {
    const int candidate = turn(d, k * side_step(turn_side));
    const PixelOffset step = direction_tile_step(candidate);
    const int nx = from_x + step.x;
    const int ny = from_y + step.y;
    // Skipping the predicted tile uses up the pending flag, so a later search may pick that tile
    // again. A search that settles on an earlier candidate leaves the flag set.
    if (nx == predicted_x && ny == predicted_y && correction_pending != 0 && skip_back) {
      // Only the first search after a rejected step keeps off that tile.
      correction_pending = 0;
      continue;
    }
    if (map.can_move_to(nx, ny)) return static_cast<std::uint8_t>(candidate);
  }
  return 0;
}

void CPlayer::step_toward(int from_x, int from_y, const CMapData& map) {
  const int clockwise = simulate_way(from_x, from_y, dest_x, dest_y, 0, map);
  const int counter_clockwise = simulate_way(from_x, from_y, dest_x, dest_y, 1, map);
  turn_side = clockwise <= counter_clockwise ? 1 : 0;
}

// Codes 1, 2, 7 and 8 are dropped while the motion clock is below the delay; the first one
// accepted clears it. With a delay of 1500, a move at 1200 leaves the action unchanged and one at
// 1500 sets it. Other codes pass at once and leave the delay alone.
void CPlayer::set_action(std::uint8_t code) {
  const bool moving = code == 1 || code == 2 || code == 7 || code == 8;
  std::int32_t& delay = action_start_delay_ms();
  if (moving && delay != 0) {
    if (static_cast<std::int64_t>(motion_clock_ms()) < delay) return;
    delay = 0;
  }
  action = code;
}
