// The spectator's panel near the bottom of the screen and the title line at
// the top: which arena, how many watch, whom the camera follows, the arrows
// that switch fighters, the split-direction toggle and "Exit".
#pragma once

#include <string>

class CGame;
struct ArenaRoomRecord;

// The command that asks the server to take the spectator out of the match.
inline constexpr int kSpectatorExitCommand = 2935;

// "SPECTATING · ARENA 5 · 3 watching".
std::string spectator_title_line(const ArenaRoomRecord& room);
// "FREE CAMERA", or "CAMERA: " and the followed member's name (none for an
// index outside 0..3).
std::string spectator_camera_label(const ArenaRoomRecord& room, int spectated, bool free_camera);
// The line under the panel; the split direction counts as 0 below 0.
const char* spectator_hint(bool toggle_hovered, int split_direction);

// The next (or previous) occupied member after `spectated` among the first
// min(slot count, 4) slots, wrapping, so a lone fighter stays chosen; an
// index below 0 counts from slot 0. Unchanged when no slot is occupied.
int step_spectated_fighter(const ArenaRoomRecord& room, int spectated, bool forward);

// One frame of the title line and the panel with the followed fighter.
void draw_spectator_panel(CGame& game, const ArenaRoomRecord& room, int spectated);

// The panel's share of the overlay click: false outside the panel, true
// inside it; a left press there switches fighters, flips the split
// direction or asks to leave.
bool handle_spectator_panel_click(CGame& game);
