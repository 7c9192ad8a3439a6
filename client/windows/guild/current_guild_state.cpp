/*
 * Returns the address of a member inside the current screen, valid only while that screen lives.
 */
#include "client/windows/guild/current_guild_state.h"

#include "client/core/game.h"
#include "client/world/screen/screen_on_game.h"

GuildState* current_guild_state() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->guild_state : nullptr;
}
