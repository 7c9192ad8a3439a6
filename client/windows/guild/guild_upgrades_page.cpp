#include "client/windows/guild/guild_upgrades_page.h"

#include "client/windows/guild/dialog_box_guild_menu.h"

void draw_upgrades_page(DialogBox_GuildMenu&, int, int, int, int, int, int) {}

bool click_upgrades_page(DialogBox_GuildMenu&, int, int) { return false; }
