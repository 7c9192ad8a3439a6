// Marks on the map: every trap the client knows, and the square the aimed
// trap would cover at the tile under the mouse.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/effects/world_fx/ground_marks.h"
#include "client/windows/traps/trap_hud.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/player/player_record.h"
#include "client/world/render/event_prop_state.h"

namespace {

// The swing is smaller than the base, so the blink runs from 0.05 to 0.75 and never reaches zero
// or full alpha.
constexpr float kBlinkBase = 0.4f;
constexpr float kBlinkSwing = 0.35f;

}  // namespace

// A steady alpha chosen by owner once the trap is armed; until then a sine blink driven by the
// clock alone, so all arming traps blink in step.
float trap_mark_alpha(const WorldTrap& trap, std::int32_t now_ms) {
  // Compared across the 32-bit clock's wrap; 0 arrives armed.
  const auto until_armed = static_cast<std::int32_t>(static_cast<std::uint32_t>(trap.armed_at) -
                                                     static_cast<std::uint32_t>(now_ms));
  if (trap.armed_at == 0 || until_armed <= 0) {
    return trap.owner == kForeignTrapOwner ? kForeignTrapAlpha : kOwnTrapAlpha;
  }
  // Kept non-negative so a clock before zero blinks the same way.
  const std::int32_t phase = ((now_ms % kTrapBlinkPeriodMs) + kTrapBlinkPeriodMs) % kTrapBlinkPeriodMs;
  // One period is one full sine turn: a quarter of the way in the alpha is 0.4 + 0.35 = 0.75, at
  // three quarters 0.05.
  const double turn = 2.0 * std::numbers::pi * phase / kTrapBlinkPeriodMs;
  return kBlinkBase + kBlinkSwing * static_cast<float>(std::sin(turn));
}

bool trap_target_in_reach(int from_x, int from_y, int to_x, int to_y) {
  const int dx = std::abs(to_x - from_x);
  const int dy = std::abs(to_y - from_y);
  // The larger axis distance decides, so the reach is a square: 6 tiles off on both axes passes, 7
  // on either one fails.
  return (dx > dy ? dx : dy) < kTrapThrowReach;
}

// Tiles covered on each side of the centre: area 3 gives 1, area 1 gives 0. An even area rounds
// down, so 4 also gives 1.
int trap_area_radius(const TrapKind& kind) { return kind.area > 1 ? (kind.area - 1) / 2 : 0; }

void CGame::draw_world_traps(int view_tile_x, int view_tile_y, int view_pixel_x, int view_pixel_y) {
  if (world_traps.empty()) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  // The mark reaches its size either way from the tile's centre.
  const auto margin = static_cast<float>(kTrapMarkPixels);
  const auto right = static_cast<float>(layout.logical_width) + margin;
  const auto bottom = static_cast<float>(layout.logical_height) + margin;
  const GroundMarkPainter place(nullptr, nullptr, view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
  const std::int32_t now = trap_now_ms();
  for (const WorldTrap& trap : world_traps) {
    const float x = place.tile_x(trap.x);
    const float y = place.tile_y(trap.y);
    // Skips marks whose centre lies more than one mark size outside the screen; a nearer one may
    // still show its edge.
    if (x < -margin || y < -margin || x > right || y > bottom) continue;
    draw_trap_mark(trap.x, trap.y, trap_kind_colour(trap.kind), kTrapMarkPixels, trap_mark_alpha(trap, now),
                   view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
  }
}

void CGame::draw_trap_throw_area(int tile_x, int tile_y, int view_tile_x, int view_tile_y,
                                 int view_pixel_x, int view_pixel_y) {
  const TrapKind* kind = trap_slot_kind(armed_trap_slot());
  // With nothing aimed the slot is -1, which trap_slot_kind answers with null, as it does for an
  // empty slot. A target out of reach is still drawn, with in_range false.
  if (kind == nullptr || player == nullptr) return;
  const bool in_range = trap_target_in_reach(player->tile_x, player->tile_y, tile_x, tile_y);
  draw_trap_placement_area(tile_x, tile_y, trap_area_radius(*kind), trap_kind_colour(kind->id), in_range,
                           view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
}
