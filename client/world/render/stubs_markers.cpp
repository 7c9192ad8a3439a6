// Temporary bodies until the minimap markers land.
#include "client/core/game.h"

void CGame::draw_npc_marker(int, float, float, float, int, int, std::uint32_t, std::uint32_t) {}
void CGame::draw_npc_marker_sprite(int, float, float, int, int, float, bool, std::uint32_t,
                                   std::uint32_t) {}
