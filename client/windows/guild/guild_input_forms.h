// The forms that take typed text: a donation to the guild pool, a war
// declaration with the guild list to pick the enemy from, and the message
// of the day.
#pragma once

class DialogBox_GuildMenu;

// Openers for the pages that show these forms.
void open_donate_form(DialogBox_GuildMenu& window, int currency);
void open_declare_war_form(DialogBox_GuildMenu& window);
void open_motd_form(DialogBox_GuildMenu& window);

void draw_donate_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_donate_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
void draw_declare_war_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_declare_war_form(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);
void draw_motd_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_motd_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
