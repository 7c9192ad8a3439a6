// The wanted list's large poster of one outlaw, with its add-bounty and
// back buttons.
#pragma once

class CGame;
struct WantedEntry;

// Drawn over the board of the window at (x, y).
void draw_wanted_detail(CGame& game, const WantedEntry& entry, int x, int y, int mouse_x, int mouse_y);
// A label at the left of a 231-px column, its value at the right, a hairline
// under both.
void draw_label_value_row(int x, int y, const char* label, const char* value);
