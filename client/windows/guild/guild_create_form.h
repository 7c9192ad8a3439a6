// The create-guild form in three steps (name, emblem, founding members), its
// preview and status line, and the "Create Guild" button that keeps the
// emblem and founders for the server's answer.
#pragma once

class DialogBox_GuildMenu;

// (x, y) is the form's own origin: the window's corner + (20, 58).
void draw_create_form(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_create_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my);
