// The titles window (82), shown as a character window tab. Its pages come
// with the title windows; it shows its title meanwhile. The quest log (62)
// has its own header.
#pragma once

#include "client/windows/character/hosted_tab_window.h"
#include "client/windows/quests/dialog_box_quest_list.h"

class DialogBox_Titles : public HostedTabWindow {
 public:
  static constexpr int kId = 82;
  explicit DialogBox_Titles(CGame* owner) : HostedTabWindow(kId, owner, "Titles", true) {}
};
