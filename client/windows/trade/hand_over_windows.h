// The window a stack can be handed into besides the sell list, the trade
// window and the mailbox: the warehouse (14). Its drawing, clicks and sends
// are not built yet; this holds what a hand-over fills in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Bank : public IDialogBox {
 public:
  explicit DialogBox_Bank(CGame* owner) : IDialogBox(14, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  std::int32_t tab = 0;
  // The warehouse entry the list scrolls to, and the occupied entries shown.
  std::uint8_t view_position = 0;
  std::vector<int> visible_slots;
  void rebuild_view();
};
