// The pet window (55), shown as the character window's PETS tab; opening it
// does not choose the tab (the pet rules decide when it shows). Its pages
// come with the pet windows; it shows its title meanwhile.
#pragma once

#include "client/windows/character/hosted_tab_window.h"

class DialogBox_Pet : public HostedTabWindow {
 public:
  static constexpr int kId = 55;
  explicit DialogBox_Pet(CGame* owner) : HostedTabWindow(kId, owner, "Pets", false) {}
};
