// The forms that show lists the server sends: the pending join requests
// with their answers, the join log, the vault transaction log and the top
// donors.
#pragma once

#include <cstdint>
#include <string>

class DialogBox_GuildMenu;

// The BANK page's opening of the vault log, from its top.
void open_bank_log(DialogBox_GuildMenu& window);

void draw_join_requests(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_join_requests(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);
void draw_join_log(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_join_log(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);
void draw_bank_log(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_bank_log(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);
void draw_top_donors(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my);
void click_top_donors(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my);

// A donor's amount: "999", "1.0k", "1.5m".
std::string donor_amount_text(std::int32_t value);
