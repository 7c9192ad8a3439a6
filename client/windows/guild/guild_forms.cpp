// The guild window's modal forms: which one draws and takes the click.
#include "client/windows/guild/dialog_box_guild_menu.h"

void DialogBox_GuildMenu::draw_form(int, int) {}

bool DialogBox_GuildMenu::click_form(int, int) { return mode != GuildMenuMode::None; }

bool DialogBox_GuildMenu::submit_create_guild() { return false; }

void DialogBox_GuildMenu::add_founder() {}

int DialogBox_GuildMenu::build_member_menu(std::array<MemberMenuEntry, kMaxMenuEntries>&) { return 0; }
