// The battlefield map of the crusade's middle map as the role windows show
// it: the background, the structures the server reported, the teleport point,
// the build spot, the player, the tile under the mouse, and its legend.
#pragma once

#include <cstdint>

class CGame;

inline constexpr const char* kCrusadeBattleMap = "2ndmiddle";
inline constexpr int kCrusadeMapTiles = 250;
// The tiles a click or the hover readout can name.
inline constexpr int kCrusadeMapFirstTile = 30;
inline constexpr int kCrusadeMapLastTile = 220;
inline constexpr std::uint32_t kCrusadeSideOneColour = 0xFFBE4646;
inline constexpr std::uint32_t kCrusadeSideTwoColour = 0xFF4682BE;

// (offset into the drawn map) * 250 / drawn size, truncated, as a 16-bit
// value, clamped to the named tiles.
int crusade_map_tile(int offset, int drawn_size);

// The map at (x + 15, y + 70, 302, 302) and its outlines.
void draw_crusade_map_frame(CGame& game, int x, int y, bool with_build_spot);
void draw_crusade_map(CGame& game, int map_x, int map_y, int width, int height, bool with_build_spot);
void draw_crusade_map_legend(CGame& game, int legend_x, int legend_y, bool with_build_spot);
// Glow 0..1; interface sprite 72 frame 40 without the stone's image.
void draw_mana_stone_icon(CGame& game, float centre_x, float centre_y, float size, float glow);
