// Map enter: the player placed on a map.
#include "client/core/game.h"

void CGame::on_map_enter(const std::uint8_t*, std::size_t) {}
