// The switches and callbacks through which the 2D renderer and world pass
// place sprites on the 3D ground: the 2D renderer's own view record, set
// by the frame driver each frame and cleared around what must stay flat.
#pragma once

namespace map3d {

// Placement off for the frame: no callbacks, no lift, no placement words.
void clear_projection_hooks();
// The ground callbacks and the lift of the current map, valid this frame.
void install_projection_hooks();
void set_view_active(bool active);

}  // namespace map3d
