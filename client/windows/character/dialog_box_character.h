// The character window (id 1). Only its drop rule is here so far: an item
// from the bag dropped on it is equipped. Its paperdoll comes later.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Character : public IDialogBox {
 public:
  static constexpr int kId = 1;
  explicit DialogBox_Character(CGame* game) : IDialogBox(kId, game) {}

  void on_draw() override {}
  bool on_click() override { return false; }
  // Equips the bag item the cursor holds when it is not worn yet.
  bool on_item_drop() override;
};
