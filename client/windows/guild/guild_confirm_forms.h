// The three yes-or-no forms: disbanding the guild, leaving it, and handing
// its leadership to the selected member.
#pragma once

class DialogBox_GuildMenu;

void draw_confirm_disband(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_confirm_disband(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
void draw_confirm_leave(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_confirm_leave(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
void draw_transfer_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_transfer_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
