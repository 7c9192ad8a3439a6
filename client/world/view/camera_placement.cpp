// The per-frame camera placement and the fading of the correction offset
// that the motion reconciliation leaves on the view.
#include "client/world/view/camera_placement.h"

#include <cmath>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_state.h"

namespace qm::client {
namespace {

// The object window spans offsets 0..80 on each axis.
constexpr int kWindowLast = 80;

bool inside_window(int d) { return d >= 0 && d <= kWindowLast; }

}  // namespace

WorldViewOffsets view_offsets_of(std::int32_t camera_x, std::int32_t camera_y,
                                 std::int16_t view_origin_x, std::int16_t view_origin_y) {
  // With an origin of 100 tiles, camera_x 3250 leaves 50 pixels, stored as tile 1 and pixel 18.
  // Camera_x 3190 leaves -10, stored as tile 0 and pixel -10.
  const std::int32_t rx = camera_x - view_origin_x * 32;
  const std::int32_t ry = camera_y - view_origin_y * 32;
  WorldViewOffsets v;
  v.view_tile_x = static_cast<std::int16_t>(rx / 32);
  v.view_pixel_x = static_cast<std::int16_t>(rx % 32);
  v.view_tile_y = static_cast<std::int16_t>(ry / 32);
  v.view_pixel_y = static_cast<std::int16_t>(ry % 32);
  return v;
}

WorldViewOffsets view_offsets_in(const ScreenFrameState& frame) {
  // Filled by position, so this order must follow the field order of WorldViewOffsets: tile before
  // pixel, x before y.
  return WorldViewOffsets{frame.view_tile_x, frame.view_pixel_x, frame.view_tile_y,
                          frame.view_pixel_y};
}

void store_view_offsets(ScreenFrameState& frame, const WorldViewOffsets& view) {
  frame.view_tile_x = view.view_tile_x;
  frame.view_pixel_x = view.view_pixel_x;
  frame.view_tile_y = view.view_tile_y;
  frame.view_pixel_y = view.view_pixel_y;
}

void advance_motion_offsets(CMapData& map, std::uint32_t now) {
  for (MapCell& cell : map.cells) cell.motion.advance(now);
}

namespace {

// Normal placement on the local player; false when the player cannot be
// followed and the camera keeps last frame's position.
bool follow_player(CGame& game, ICameraNeighbours& neighbours) {
  // Runs before the early returns so that the correction keeps fading while the player cannot be
  // followed, and before the two reads below so that they see this frame's value.
  game.decay_view_error();
  const auto ex = static_cast<std::int32_t>(game.camera.error_x);
  const auto ey = static_cast<std::int32_t>(game.camera.error_y);

  const CPlayer* player = game.player;
  const CMapData* map = game.map_data.get();
  if (player == nullptr || map == nullptr) return false;
  const int dx = player->x - map->pivot_x;
  const int dy = player->y - map->pivot_y;
  if (!inside_window(dx) || !inside_window(dy)) return false;

  // 53 is the placement's own constant, not the HUD's reserve.
  const auto& layout = qm::shared::render::get_screen_layout();
  // Dividing by 64 gives half the screen in whole tiles. At 800 by 600 the player sits 12 tiles
  // from the left and 547 / 64 = 8 from the top, before the pixel shift in the reset below.
  std::int32_t cx = (player->x - layout.logical_width / 64) * 32;
  std::int32_t cy = (player->y - (layout.logical_height - 53) / 64) * 32;

  float fx = 0.0f;
  float fy = 0.0f;
  const MapCell* cell = map->cell_at_offset(dx, dy);
  // The slide belongs to whatever object the cell holds, so the ids must match or the camera would
  // follow another object's movement. A player without hp is placed on the bare tile.
  if (player->hp > 0 && cell != nullptr && cell->object_id == player->object_id) {
    // The camera holds whole pixels, so the slide is split: -5.75 moves the camera by -5 and
    // passes -0.75 on as the sub-pixel offset.
    const float tx = std::trunc(cell->motion.offset_x);
    const float ty = std::trunc(cell->motion.offset_y);
    cx += static_cast<std::int32_t>(tx);
    cy += static_cast<std::int32_t>(ty);
    fx = cell->motion.offset_x - tx;
    fy = cell->motion.offset_y - ty;
  }
  game.camera.reset(ex + cx - 16, ey + cy - 48);
  neighbours.set_subpixel_offset(fx, fy);
  return true;
}

}  // namespace

void place_camera(CGame& game, const CameraPlacementInput& input, WorldViewOffsets& view,
                  ICameraNeighbours& neighbours) {
  Camera& camera = game.camera;
  const auto recompute = [&] {
    view = view_offsets_of(camera.x, camera.y, input.view_origin_x, input.view_origin_y);
  };

  // Cleared first because spectator cameras and a failed follow do not set it; otherwise last
  // frame's fraction would linger.
  neighbours.set_subpixel_offset(0.0f, 0.0f);
  bool placed = false;
  if (input.spectator_mode) {
    // The arena camera has priority; the free camera is asked only when the arena one gives no
    // point.
    std::optional<CameraPoint> p = neighbours.arena_spectator_camera();
    if (!p) p = neighbours.free_spectator_camera();
    if (p) {
      camera.reset(p->x, p->y);
      placed = true;
    }
  } else {
    placed = follow_player(game, neighbours);
  }
  if (placed) recompute();

  // The shake steps even when no placement happened, and the pan below is added on top of the
  // shaken position. Each change of the camera is followed by recompute, or the view would lag
  // behind it.
  if (camera.step_shake()) recompute();

  if (const std::optional<CameraPoint> pan = neighbours.begin_boss_pan()) {
    camera.set_position(camera.x + pan->x, camera.y + pan->y);
    recompute();
  }
}

}  // namespace qm::client

void CGame::decay_view_error() {
  // The stamp does not advance while both errors are zero, so a new error needs a fresh error_ms;
  // otherwise its first step would count the idle time as well.
  if (camera.error_x == 0.0f && camera.error_y == 0.0f) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // A stamp ahead of the clock (a wrapping difference below zero) counts as
  // no time passed.
  const std::uint32_t diff = now - camera.error_ms;
  // Across the wrap, now = 5 and a stamp of 4294967290 give 11 ms. A stamp 5 ms ahead gives -5 as
  // a signed number and therefore 0, and the stamp is then pulled back to now.
  const std::uint32_t dt = static_cast<std::int32_t>(diff) < 0 ? 0 : diff;
  camera.error_ms = now;
  if (dt == 0) return;
  const int half_life = ConfigManager::get().movementLab.errHalfLifeMs;
  // A broken half-life drops the offset rather than dividing by zero.
  const float f =
      half_life > 0 ? std::pow(0.5f, static_cast<float>(dt) / static_cast<float>(half_life)) : 0.0f;
  // With a half-life of 100 ms and 50 ms passed, the factor is about 0.707, so an offset of 10
  // becomes 7.07. Because the factor depends on elapsed time, the fade does not depend on the
  // frame rate.
  camera.error_x *= f;
  camera.error_y *= f;
  // Halving alone would leave a tiny remainder for a long time. Both axes must be below half a
  // pixel before they are dropped together, after which the early return above takes over.
  if (std::fabs(camera.error_x) < 0.5f && std::fabs(camera.error_y) < 0.5f) {
    camera.error_x = 0.0f;
    camera.error_y = 0.0f;
  }
}
