// Window 17: the amount of a stack to hand over. Its drawing and typing are
// not built yet; whoever opens it fills the hand-over fields below.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

inline constexpr int kItemDropAmountWindowId = 17;

class DialogBox_ItemDropAmount : public IDialogBox {
 public:
  explicit DialogBox_ItemDropAmount(CGame* owner) : IDialogBox(kItemDropAmountWindowId, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }

  // 1 while the prompt waits for its amount.
  std::uint8_t mode = 0;
  // Inventory slot 0..49 of the stack.
  std::int16_t slot = -1;
  // The receiver's tile; target_x 0 drops the stack on the ground.
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  // 1..6 a player, higher an NPC type; 1000 exchange, 1001 sell list,
  // 1002 warehouse, 1003 mail.
  std::int32_t target_type = 0;
  // The receiver's object id; for the window receivers the inventory slot.
  std::int32_t target_id = 0;
  char target_name[32]{};
};
