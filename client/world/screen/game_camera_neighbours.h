// What the game screen's camera placement asks of its neighbours: the
// spectator cameras and the boss pan, and the 3D view, which takes the
// player's sub-pixel slide the 2D camera drops.
#pragma once

#include "client/windows/arena/spectator/spectator_camera_neighbours.h"

class GameCameraNeighbours : public SpectatorCameraNeighbours {
 public:
  using SpectatorCameraNeighbours::SpectatorCameraNeighbours;
  // The 3D camera aims at the player's fractional position, so the figure
  // it follows does not shake by up to a pixel against the ground.
  void set_subpixel_offset(float fx, float fy) override;
};
