// One wanted poster of the board and the sepia portrait of an outlaw's
// figure, drawn on the renderer's current target.
#pragma once

#include <string>

class CGame;
struct WantedEntry;

// The tilt a poster is drawn with: none while the mouse is over it.
float poster_tilt_under_mouse(float tilt, float px, float py, float w, float h, int mouse_x, int mouse_y);

void draw_wanted_poster(CGame& game, int slot, const WantedEntry& entry, float px, float py, float w,
                        float h, float tilt, int mouse_x, int mouse_y);
// The figure in the slot's canvas at (x, y, w, h), rotated by `tilt` about
// the pivot, framed.
void draw_wanted_portrait(CGame& game, int slot, const WantedEntry& entry, float x, float y, float w,
                          float h, float tilt, float pivot_x, float pivot_y);

// The translated word followed by the value: "Lv. 42".
std::string translated_pair(const char* word, const std::string& value);
// A town's name colour on the posters.
unsigned wanted_town_colour(unsigned town);
