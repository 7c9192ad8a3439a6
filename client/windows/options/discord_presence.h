// The player's presence shown by a running Discord client.
#pragma once

#include <string>

void presence_main_menu_start(const std::string& application_id);
void presence_main_menu();
// town: 0 none, 1 Vuzariv, 2 Zazuvi.
void presence_in_game(int town);
void discord_connect_or_poll();
void discord_close();
