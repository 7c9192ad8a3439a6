// The game object's 3D map scene calls. This build has no 3D map renderer:
// no scene is ever ready, so callers fall back to their 2D pictures.
#include "client/core/game.h"

bool CGame::draw_3d_map_scene(const std::string&, int, int, float, const std::function<void()>&) {
  return false;
}

void CGame::prepare_3d_scene(const std::string&) {}
