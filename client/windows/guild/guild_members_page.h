// The MEMBERS page of the guild window: the member list with ranks, roles and
// whereabouts, the online/all switch, the kick button and the selected
// member's details; a click on a row selects the member and opens the menu.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

class DialogBox_GuildMenu;

// (x, y) is the window's corner, (width, height) its size; the mouse is in
// interface coordinates.
void draw_members_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);
bool click_members_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y);

// The wall clock (Unix seconds) and the local calendar behind "Joined" and
// "Last seen". Tests put fixed ones in; empty functions restore the system's.
struct MembersPageClock {
  std::function<std::int64_t()> unix_now;
  std::function<std::tm(std::time_t)> local_time;
};
void set_members_page_clock(MembersPageClock clock);
