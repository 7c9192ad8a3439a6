// The 3D camera's mouse controls on the game screen: Ctrl and the middle
// button turn the view in quarter turns, the wheel zooms it in steps of 10 %;
// and the cursor's ray onto the relief.
#pragma once

class CGame;

namespace map3d {

// Every frame; `over_window`: the mouse is over an open window.
void update_camera_drag(int mouse_x, int mouse_y, bool middle_held, bool ctrl_held, bool over_window);
// Every frame with the wheel's movement since the last; true when it was
// taken (the caller then resets the input's wheel).
bool update_map3d_wheel_zoom(int wheel, bool over_window);
// The view is being turned: the rotate cursor shows, clicks are held back.
bool camera_dragging();
void set_camera_dragging(bool on);
// The ground under a screen point of the 3D view on a map with relief: the
// ray marched against the ground heights, its crossing refined; the map
// point minus the view offset (and the abyss lift) out. False when the ray
// does not point down, the map is flat or no crossing lies in its range.
bool pick_terrain_point(float screen_x, float screen_y, float& map_x, float& map_y);

}  // namespace map3d
