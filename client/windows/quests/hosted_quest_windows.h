// The quest list (62), titles (82) and achievements (113) windows, shown as
// character window tabs. Their pages come with the quest and title windows;
// they show their titles meanwhile.
#pragma once

#include "client/windows/character/hosted_tab_window.h"

class DialogBox_QuestList : public HostedTabWindow {
 public:
  static constexpr int kId = 62;
  explicit DialogBox_QuestList(CGame* owner) : HostedTabWindow(kId, owner, "Quests", true) {}
};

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
