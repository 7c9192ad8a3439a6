// What placement shows: the ghost of the chosen structure on the tile under
// the mouse with a green or red tile marker, and the two instruction lines.
#pragma once

#include <cstdint>

class CGame;
namespace qm::shared::render {
class IRenderer;
}

// Called by the world pass while placement is on; ends placement when the
// war is over, the game screen is gone or the player left the map.
void draw_crusade_build_preview(CGame& game, int tile_x, int tile_y, int origin_tile_x,
                                int origin_tile_y, int pixel_offset_x, int pixel_offset_y);
// The two lines at the top of the screen, drawn after the world.
void draw_crusade_build_instructions(CGame& game);
// A line on a dark plate centred on (centre_x, centre_y); colour 0xAARRGGBB.
void draw_text_plate(qm::shared::render::IRenderer* renderer, const char* text, int centre_x,
                     int centre_y, int size, std::uint32_t colour);
