// The options window. The option rows are not part of the client yet: the
// window opens, shows its frame and title, and closes by its close button.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

inline constexpr int kSysMenuWindowId = 19;

class DialogBox_SysMenu : public IDialogBox {
 public:
  explicit DialogBox_SysMenu(CGame* game);

  void on_draw() override;
  bool on_click() override;
  int on_press() override;
};
