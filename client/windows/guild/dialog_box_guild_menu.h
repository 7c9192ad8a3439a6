// The guild menu (window 7), shown as the character window's GUILD tab. Its
// pages come with the guild windows; it shows its title meanwhile.
#pragma once

#include "client/windows/character/hosted_tab_window.h"

class DialogBox_GuildMenu : public HostedTabWindow {
 public:
  static constexpr int kId = 7;
  explicit DialogBox_GuildMenu(CGame* owner) : HostedTabWindow(kId, owner, "Guild", true) {}
};
