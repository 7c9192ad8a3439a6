// The world-turn view as the 3D map renderer leaves it each frame. The
// ground under the view is asked of map3d::ground_height and its kin
// (client/map3d/map3d.h); effects hand their batches to map3d::submit_batch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/map3d/map3d.h"

struct WorldTurnView {
  bool on = false;
  // World pixels the focus and the ground points are measured from.
  float origin_x = 0.0f;
  float origin_y = 0.0f;
  // The player's position relative to the origin.
  float focus_x = 0.0f;
  float focus_y = 0.0f;
  float view_width = 800.0f;
  float view_height = 600.0f;
  float cx = 400.0f;
  float cy = 240.0f;
  float f = 724.0f;
  float pivot_row = 300.0f;
  float stretch = 1.0f;
  float eye_x = 0.0f;
  float eye_y = 0.0f;
  float eye_height = 0.0f;
  float forward[3] = {0.0f, 0.0f, -1.0f};
  float right[3] = {1.0f, 0.0f, 0.0f};
  float up[3] = {0.0f, 1.0f, 0.0f};
  float ground_height = 0.0f;
};

// The one record; main thread only. Tests set it to a fixed view.
WorldTurnView& world_turn_view();
// Set while the character-selection lighting forces the view for its scene.
bool& world_turn_view_forced();
// The night and sun passes use the view when it is on and the map is drawn in
// 3D or the selection pass forces it.
bool world_turn_view_in_use();

// Projects the world point (x, y, height): false, with both outputs
// −100000, when it lies less than 16 in front of the eye.
bool project_to_screen(const WorldTurnView& view, float x, float y, float height,
                       float& screen_x, float& screen_y, float& depth);
