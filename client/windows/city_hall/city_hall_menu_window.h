// The City Hall window. Its services are not part of the client yet; it
// shows its frame, title and the coin store entry, and closes by its close
// button.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_CityHallMenu : public IDialogBox {
 public:
  explicit DialogBox_CityHallMenu(CGame* game);

  void on_draw() override;
  bool on_click() override;
  int on_press() override { return -1; }

  // The store entry, relative to the window.
  static constexpr int kStoreEntryX = 20;
  static constexpr int kStoreEntryY = 40;
  static constexpr int kStoreEntryW = 220;
  static constexpr int kStoreEntryH = 26;
};
