// The spectator's and the observer's camera: following a fighter or a named
// player, panning freely with the keys or a drag, and walking the observer's
// own character after a freely panned view so the server keeps sending what
// is around it. The CGame side is declared in client/core/game.h.
#pragma once

#include <string>

class CMapData;

// The "/spec" command's name: the camera follows it (or the observer's own
// character when empty) instead of panning freely.
void set_observer_target(const std::string& name);

// One tile step from (x, y) toward the target tile, kept inside the margin
// the server's observer view needs from the map edges: 0 when already close
// or blocked by an edge, else 1 north and clockwise to 8 north-west, with
// the step in (dx, dy).
int step_toward_view_centre(const CMapData& map, int x, int y, int target_x, int target_y, int& dx,
                            int& dy);
