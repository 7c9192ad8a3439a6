// The 3D map's own cursor while its camera is dragged with the mouse: the
// regular cursor stays away while it shows.
#pragma once

namespace map3d {

// True while the camera drag runs; the drag cursor then belongs at (x, y).
bool draw_drag_cursor(int x, int y);
void set_camera_dragging(bool on);

}  // namespace map3d
