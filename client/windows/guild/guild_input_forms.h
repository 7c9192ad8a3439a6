// The forms that take typed text: a donation to the guild pool, a war
// declaration with the guild list to pick the enemy from, and the message
// of the day.
#pragma once

class DialogBox_GuildMenu;

// The WAR page's opening of the war form: the list from its top for every
// city, an empty name to type, and the guild list asked for.
void open_declare_war_form(DialogBox_GuildMenu& window);

void draw_donate_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_donate_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
void draw_declare_war_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_declare_war_form(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);
void draw_motd_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_motd_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
