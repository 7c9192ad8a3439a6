// What the game screen's camera placement asks while it is in observer mode:
// the arena spectator's view first, then the observer's.
#pragma once

#include <optional>

#include "client/world/view/camera_placement.h"

class SpectatorCameraNeighbours : public qm::client::ICameraNeighbours {
 public:
  explicit SpectatorCameraNeighbours(CGame& game) : game_(game) {}
  std::optional<qm::client::CameraPoint> arena_spectator_camera() override;
  std::optional<qm::client::CameraPoint> free_spectator_camera() override;
  // The boss cut-scene's pan, taken back after the world pass.
  std::optional<qm::client::CameraPoint> begin_boss_pan() override;

 private:
  CGame& game_;
};
