// How far the drawn object's current animation frame has run, for HD sheets'
// in-between frames.
#include "client/core/game.h"
#include "client/world/map/map_data.h"

namespace {
// Divides the time since the current cell's last animation step by its frame length and caps the
// result just below 1. An absent map or cell, a position outside the window or an animation
// without timing gives 0.
constexpr int kWindowCells = 81;
constexpr float kLastPhase = 0.999f;
}  // namespace

float CGame::current_frame_phase(std::uint32_t now_ms) const {
  if (map_data == nullptr) return 0.0f;
  if (current_cell_x < 0 || current_cell_x >= kWindowCells || current_cell_y < 0 ||
      current_cell_y >= kWindowCells) {
    return 0.0f;
  }
  const MapCell* cell = map_data->cell_at_offset(current_cell_x, current_cell_y);
  if (cell == nullptr) return 0.0f;
  const AnimationState& animation = cell->animation;
  if (animation.frame_ms <= 0 || animation.last_step_ms == 0) return 0.0f;
  // Subtracting unsigned and reading the result as signed survives a wrap of the millisecond clock
  // and turns a step time ahead of now into a negative value.
  const auto since = static_cast<std::int32_t>(now_ms - animation.last_step_ms);
  if (since < 0) return 0.0f;
  // A finished animation holds the end of its frame however long ago it stepped.
  if (animation.finished != 0) return kLastPhase;
  const float phase = static_cast<float>(since) / static_cast<float>(animation.frame_ms);
  return phase < kLastPhase ? phase : kLastPhase;
}
