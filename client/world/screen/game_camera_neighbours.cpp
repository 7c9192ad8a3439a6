/*
 * Passes the player's sub-pixel slide to the 3D camera's focus.
 */
#include "client/world/screen/game_camera_neighbours.h"

#include "client/map3d/view/camera.h"

void GameCameraNeighbours::set_subpixel_offset(float fx, float fy) { map3d::set_focus_offset(fx, fy); }
