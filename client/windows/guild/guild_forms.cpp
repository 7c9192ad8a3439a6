// The guild window's modal forms: which one draws and takes the click.
#include "client/windows/guild/dialog_box_guild_menu.h"

void DialogBox_GuildMenu::draw_form(int mx, int my) {
  if (mode == GuildMenuMode::MemberMenu) draw_member_menu(mx, my);
}

bool DialogBox_GuildMenu::click_form(int mx, int my) {
  if (mode == GuildMenuMode::MemberMenu) return click_member_menu(mx, my);
  return mode != GuildMenuMode::None;
}

bool DialogBox_GuildMenu::submit_create_guild() { return false; }

void DialogBox_GuildMenu::add_founder() {}
