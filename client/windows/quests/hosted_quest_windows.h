// The titles (82) and achievements (113) windows, shown as character window
// tabs. Their pages come with the title windows; they show their titles
// meanwhile. The quest log (62) has its own header.
#pragma once

#include "client/windows/character/hosted_tab_window.h"
#include "client/windows/quests/dialog_box_quest_list.h"

class DialogBox_Titles : public HostedTabWindow {
 public:
  static constexpr int kId = 82;
  explicit DialogBox_Titles(CGame* owner) : HostedTabWindow(kId, owner, "Titles", true) {}
};

class DialogBox_Achievements : public HostedTabWindow {
 public:
  static constexpr int kId = 113;
  explicit DialogBox_Achievements(CGame* owner) : HostedTabWindow(kId, owner, "Achievements", true) {}
};
