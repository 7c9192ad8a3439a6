// The scene's painting, patches and flames are not loaded yet, so it never
// runs a transition and its full-screen pass draws nothing.
#include "client/windows/hud/login_scene.h"

#include "client/core/game.h"

bool login_scene_active() { return false; }

void CGame::draw_login_scene() {}

bool start_login_scene_transition(int) { return false; }
