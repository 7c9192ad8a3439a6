// The 3D camera's controls on the game screen: Ctrl and the middle button
// turn the view in quarter turns, the wheel zooms it in steps of 10 %; the
// facings and keyboard movement that follow the turned view; and the
// cursor's ray onto the relief.
#pragma once

#include <array>
#include <functional>

class CGame;

namespace map3d {

// Every frame; `over_window`: the mouse is over an open window. Letting go
// after a turn sets the view's `rotating`, so the turn eases to its end.
void update_camera_drag(int mouse_x, int mouse_y, bool middle_held, bool ctrl_held, bool over_window);
// Every frame with the wheel's movement since the last; true when it was
// taken (the caller then resets the input's wheel).
bool update_map3d_wheel_zoom(int wheel, bool over_window);
// The view is being turned: the rotate cursor shows, clicks are held back.
bool camera_dragging();
void set_camera_dragging(bool on);

// The view's current yaw (degrees; 0 while it was never turned).
float camera_yaw_degrees();
// A facing 1..8 as the turned view shows it; anything else, or any facing
// while the view is not drawn, unchanged.
int camera_relative_direction(int direction);
// The key movement (x east, y south, each -1..1) turned with the view, so
// W walks up the screen; unchanged while the view is not drawn.
void turn_key_movement(float& x, float& y);

// The ground under a screen point of the 3D view on a map with relief: the
// ray marched against the ground heights, its crossing refined; the map
// point minus the view offset (and the abyss lift) out. False when the ray
// does not point down, the map is flat or no crossing lies in its range.
bool pick_terrain_point(float screen_x, float screen_y, float& map_x, float& map_y);

// The march itself: eye + t ray against `ground` (map pixels, z up) between
// the heights `lowest`..`highest`; t of the crossing out.
using ground_height_fn = std::function<float(float x, float y)>;
bool march_to_ground(const std::array<float, 3>& eye, const std::array<float, 3>& ray, float highest,
                     float lowest, const ground_height_fn& ground, float& t);

}  // namespace map3d
