#include "client/windows/arena/spectator/spectator_camera_neighbours.h"

#include "client/core/game.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/spectator/split_view.h"

namespace {

std::optional<qm::client::CameraPoint> spectator_camera(CGame& game) {
  qm::client::CameraPoint p;
  if (!game.update_spectator_camera(p.x, p.y)) return std::nullopt;
  return p;
}

}  // namespace

std::optional<qm::client::CameraPoint> SpectatorCameraNeighbours::arena_spectator_camera() {
  if (!in_arena_match(game_)) return std::nullopt;
  // A split view of the match answers before the single camera.
  if (std::optional<qm::client::CameraPoint> split = split_view_camera(game_)) return split;
  return spectator_camera(game_);
}

std::optional<qm::client::CameraPoint> SpectatorCameraNeighbours::free_spectator_camera() {
  // A match spectator was asked above; once is enough for a frame. Outside
  // both modes the camera still hears of it, so it starts afresh later.
  if (in_arena_match(game_)) return std::nullopt;
  return spectator_camera(game_);
}

std::optional<qm::client::CameraPoint> SpectatorCameraNeighbours::begin_boss_pan() {
  qm::client::CameraPoint p;
  if (!game_.boss_cinematic_camera_offset(p.x, p.y)) return std::nullopt;
  return p;
}
