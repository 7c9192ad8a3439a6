// Presence is sent once the Discord connection exists; until then these keep
// their places in the frame and start-up and do nothing.
#include "client/windows/options/discord_presence.h"

void presence_main_menu_start(const std::string&) {}
void presence_main_menu() {}
void presence_in_game(int) {}
void discord_connect_or_poll() {}
void discord_close() {}
