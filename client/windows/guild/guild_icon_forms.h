// The two emblem pickers: the preset icons of the guild icon sheet, and the
// player's own logos from the custom logo folder.
#pragma once

class DialogBox_GuildMenu;

void draw_icon_picker(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_icon_picker(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);
void draw_custom_logo_picker(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_custom_logo_picker(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);
