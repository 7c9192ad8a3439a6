// The arithmetic of the game screen's per-frame update, apart from the screen
// so each rule can be checked on its own. The view offsets are the camera
// placement's (camera_placement.h).
#pragma once

#include <cstdint>

class CMapData;
class CPlayer;

// The map tile under screen pixel `pixel` on one axis.
int tile_under_pixel(int pixel, int origin, int view_tile, int view_pixel);

// The 0..200..0 triangle wave over four seconds that pulsing marks follow.
int pulse_at(std::int64_t clock_ms);

// Marks the player ready for a new command once the last one has played out.
// `state` is what the map's object update reported for the player this frame.
void update_player_readiness(CPlayer& player, const CMapData* map, int state,
                             std::uint32_t now_ms);

// Writes the hotbar shortcuts and the audio settings, then saves the file once.
class CGame;
void save_logout_settings(CGame& game);
