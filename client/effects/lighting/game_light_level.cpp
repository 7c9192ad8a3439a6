// The session hands the server's light level to the lighting.
#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"

void CGame::set_light_level(std::uint8_t level) { ::set_light_level(level); }
