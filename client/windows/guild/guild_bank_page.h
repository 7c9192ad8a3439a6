// The BANK page of the guild window: the guild vault's grid, which grows with
// the Warehouse upgrade, the selected item's details, and withdrawing and the
// transaction log for the leadership. Depositing is the frame's item drop.
#pragma once

class DialogBox_GuildMenu;

// Slots of a Warehouse upgrade level: 25 a level up to 100.
int guild_bank_capacity(int level);

// (x, y) is the window's corner, (width, height) its size; the mouse is in
// interface coordinates. Drawing also applies the wheel to the grid.
void draw_bank_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
bool click_bank_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
