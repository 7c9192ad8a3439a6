// The animated login scene behind the front-end screens.
#pragma once

// True while the scene runs its transition animation.
bool login_scene_active();
// Asks the scene to run its transition of `kind`; false when it cannot.
bool start_login_scene_transition(int kind);
