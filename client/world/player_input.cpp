// The command processor: what a click or a held button asks the player to do.
// Only its entry point exists so far; clicks change nothing yet.
#include "client/core/game.h"

void CGame::process_player_input(int, int, int, int, std::uint8_t, std::uint8_t) {}
