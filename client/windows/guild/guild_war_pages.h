// The WAR, LADDER and guild chat pages of the guild window: the current war
// with its score, the weekly ladder the server last sent, and the guild chat
// ring with its input line. They draw what the guild state holds; their few
// actions are guild requests and the declare-war form.
#pragma once

#include <cstdint>
#include <string>

class DialogBox_GuildMenu;

// (x, y) is the window's corner, (width, height) its size; the mouse is in
// interface coordinates.
void draw_war_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
bool click_war_page(DialogBox_GuildMenu& window, int x, int y, int width, int mouse_x, int mouse_y);
void draw_ladder_page(DialogBox_GuildMenu& window, int x, int y, int width);
void draw_chat_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
bool click_chat_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);

// "{}d {}h {}m" from a day on, else "{}h {}m".
std::string format_duration(std::uint32_t seconds);
// A value in tenths: 125 "12.5", 120 "12", -5 "-0.5".
std::string format_tenths(std::int32_t tenths);
// "st", "nd", "rd" or "th" for a place; 11 to 13 of every hundred take "th".
const char* ordinal_suffix(std::uint32_t place);
// The chat page's visible rows for a window of this height.
int guild_chat_rows(int height);
