// The INFO page of the guild window: the guild record as the last info
// reply gave it, with the leader's turning figure, and the buttons that
// start most guild actions (each one request or a form).
#pragma once

class DialogBox_GuildMenu;

// Draws the page and records its controls, in drawing order, as the
// window's INFO hit areas.
void draw_info_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
// The first recorded area under the mouse acts; false when there is none.
bool click_info_page(DialogBox_GuildMenu& window, int mouse_x, int mouse_y);
// A skinned button, hovered under the mouse, recorded with its action.
void add_info_button(DialogBox_GuildMenu& window, int x, int y, int width, int height, const char* label, int action,
                     int mouse_x, int mouse_y);
