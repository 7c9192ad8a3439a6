// The UPGRADES page of the guild window: five upgrade cards, the detail view
// of one, and the Leader's purchase of its next level.
#pragma once

class DialogBox_GuildMenu;

void draw_upgrades_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
bool click_upgrades_page(DialogBox_GuildMenu& window, int mouse_x, int mouse_y);
