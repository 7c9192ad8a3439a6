// A player character that struck around itself: glowing afterimages lunge
// from it toward each adjacent character, and those characters flash white a
// moment later (through the second hit flash list). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CGame;

namespace qm::client::lunge_fx {

inline constexpr std::int32_t kAfterimageLifeMs = 560;
inline constexpr std::int32_t kStruckDelayMs = 273;
// The hit flash list whose envelope is the struck flash.
inline constexpr int kStruckFlashList = 1;

struct Afterimage {
  std::uint16_t object_id = 0;
  std::int32_t direction = 1;  // 1 north, clockwise to 8 north-west
  float nx = 0.0f;
  float ny = 0.0f;
  std::int32_t start_ms = 0;   // of qm::shared::get_time_ms
};

// The strike of the character on tile (x, y); nothing without a loaded map,
// outside the object window or when no player character stands there.
void on_strike(CGame& game, int tile_x, int tile_y);
// Drops afterimages that have run their time; those not yet started stay.
void prune(std::int32_t now_ms);
bool any();
// In the order they were thrown.
const std::vector<Afterimage>& afterimages();
// Direction 1..8 of a step (dx, dy) on screen, y growing downward.
std::int32_t direction_of(int dx, int dy);

}  // namespace qm::client::lunge_fx
