// The achievements (113) window, shown as character window
// tabs. Their pages come with the title windows; they show their titles
// meanwhile. The quest log (62) has its own header.
#pragma once

#include "client/windows/character/hosted_tab_window.h"
#include "client/windows/quests/dialog_box_quest_list.h"

class DialogBox_Achievements : public HostedTabWindow {
 public:
  static constexpr int kId = 113;
  explicit DialogBox_Achievements(CGame* owner) : HostedTabWindow(kId, owner, "Achievements", true) {}
};
