// The mouse cursor's state as the game screen's per-frame mouse update leaves
// it: the cursor frame that the frame's cursor drawing shows in the world.
#pragma once

#include <cstdint>

namespace mouse_cursor {

// The cursor frame code of this frame; 0 (the plain arrow) until set.
std::uint8_t event();
void set_event(std::uint8_t code);

// What the cursor holds: kind 0 none, 1 a window, 2 an inventory item, 3 a
// spell, 4 a hotbar slot; with the id and the grab offset.
void select(int kind, int id, int dx, int dy);
int selected_type();
int selected_id();
int grab_dx();
int grab_dy();
void clear_selection();
// The point of the current press.
void set_press_point(int x, int y);
int press_x();
int press_y();
// The press state: 3 while a drag is in progress (moved 2 pixels or more from
// the press point with the button held).
int press_state();
void set_press_state(int state);

}  // namespace mouse_cursor
