// A player character that struck around itself: glowing afterimages lunge
// from it toward each adjacent character, and those characters flash white a
// moment later. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/assets/sprite_draw_params.h"

class CGame;
struct CEntityRenderState;

namespace qm::client::lunge_fx {

inline constexpr std::int32_t kAfterimageLifeMs = 560;
inline constexpr std::int32_t kStruckDelayMs = 273;
inline constexpr std::int32_t kStruckFlashMs = 260;
// Each list keeps at most this many entries, the newest.
inline constexpr std::size_t kMaxLungeEntries = 128;

struct Afterimage {
  std::uint16_t object_id = 0;
  std::int32_t direction = 1;  // 1 north, clockwise to 8 north-west
  float nx = 0.0f;
  float ny = 0.0f;
  std::int32_t start_ms = 0;   // of qm::shared::get_time_ms
};

struct Struck {
  std::int32_t object_id = 0;
  std::int32_t start_ms = 0;   // when its flash begins
};

// The strike of the character on tile (x, y); nothing without a loaded map,
// outside the object window or when no player character stands there.
void on_strike(CGame& game, int tile_x, int tile_y);
// One afterimage of `striker` toward the step (dx, dy), starting at `start_ms`.
void add_afterimage(std::uint16_t striker, int dx, int dy, std::int32_t start_ms);
// Drops entries that have run their time; those not yet started stay.
void prune(std::int32_t now_ms);
bool any();
// In the order they were thrown.
const std::vector<Afterimage>& afterimages();
const std::vector<Struck>& struck();
// Direction 1..8 of a step (dx, dy) on screen, y growing downward.
std::int32_t direction_of(int dx, int dy);

// The strongest running flash of the object at `now_ms`; 0 when none.
float struck_flash(std::int32_t object_id, std::int32_t now_ms);
// The record the struck body is redrawn with at `strength`.
qm::shared::sprite::SpriteDrawParams flash_params(float strength);

// Draws the character's running afterimages around its screen point (x, y),
// under the character; nothing when `skip` is set or it has none.
void draw_afterimages(CGame& game, const CEntityRenderState& state, int x, int y, bool skip,
                      int frames_per_direction);

}  // namespace qm::client::lunge_fx
