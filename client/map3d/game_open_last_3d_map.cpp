// The game object's reopening of the last 3D map. This build has no 3D map
// renderer, so there is no map to prepare and the call leaves everything as it is.
#include "client/core/game.h"

void CGame::open_last_3d_map() {}
