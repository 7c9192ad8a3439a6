// The guild state of the current game screen, for the guild's small windows
// that read it every frame and stay quiet outside the game.
#pragma once

struct GuildState;

// Null while no game screen is current.
GuildState* current_guild_state();
