// The notice that the player stands in a battle area, opened while an item
// is in use; closing it gives the item back.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_manager.h"

class DialogBox_WarningMsg : public IDialogBox {
 public:
  explicit DialogBox_WarningMsg(CGame* owner);

  // `type` is the inventory entry of the item in use; kept from the first opening.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool on_click() override;
  void on_draw() override;

  std::int16_t inventory_slot = 0;
};
