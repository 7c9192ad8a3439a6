// The animated login scene behind the front-end screens.
#pragma once

// True while the scene runs its transition animation.
bool login_scene_active();
