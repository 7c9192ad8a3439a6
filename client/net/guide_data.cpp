// The game guide's data and the server's copy of the shortcut slots.
#include "client/core/game.h"

void CGame::on_npc_markers(const std::uint8_t*, std::size_t) {}
void CGame::on_guide_map_list(const std::uint8_t*, std::size_t) {}
void CGame::on_recent_kills(const std::uint8_t*, std::size_t) {}
void CGame::on_shortcut_slots(const std::uint8_t*, std::size_t) {}
