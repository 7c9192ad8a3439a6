// The bag window (id 2). For now it carries the item use that the bag's
// double click and the hotbar share; its drawing and pointer handling come
// with the bag's own layout.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Inventory : public IDialogBox {
 public:
  static constexpr int kId = 2;
  explicit DialogBox_Inventory(CGame* game);

  void on_draw() override {}
  bool on_click() override { return false; }

  // Uses the item of `slot`: hands it to an open window (only from the bag),
  // opens its own window, sends a consumable's use request, enters a target
  // mode or equips it. False when the slot is outside 0..49, empty or its
  // item has no definition.
  bool use_inventory_item(int slot, bool from_window);
};

// The bag window of the current game screen, or null.
DialogBox_Inventory* inventory_window();
