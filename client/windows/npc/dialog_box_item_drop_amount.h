// Window 17: how many of a stack to hand over, to the ground, a character,
// an NPC or one of the windows a stack is dropped on. Whoever opens it
// writes the receiver; the game screen's confirmation carries the hand-over
// out.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

inline constexpr int kItemDropAmountWindowId = 17;

class DialogBox_ItemDropAmount : public IDialogBox {
 public:
  static constexpr int kId = kItemDropAmountWindowId;
  static constexpr std::uint8_t kTyping = 1;
  // The game screen ended the typing for a while (the window is dragged).
  static constexpr std::uint8_t kPaused = 20;
  // The confirmation handed the stack over: the slot's lock is the
  // receiver's now, so closing leaves it.
  static constexpr std::uint8_t kHandedOver = 0;

  explicit DialogBox_ItemDropAmount(CGame* owner);

  // `type` is the inventory slot, `value1` the stack's count.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;

  // Closes after a confirmed hand-over, keeping the slot locked.
  void close_handed_over();
  // Aims the prompt for a window that takes a stack (purpose 1000 and up):
  // up and left of the mouse, never above the screen, the receiver's cell
  // beside the player's.
  void aim_for_window(std::int32_t purpose, int inventory_slot, int mouse_x, int mouse_y, int tile_x,
                      int tile_y);

  std::uint8_t state = kTyping;
  // Inventory slot 0..49 of the stack.
  std::int16_t slot = 0;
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

// The prompt aimed at the mouse for `opener`'s stack of `count` in
// `inventory_slot` (the player on tile_x, tile_y), then opened.
void open_amount_prompt_for(IDialogBox& opener, std::int32_t purpose, int inventory_slot, std::uint64_t count,
                            int tile_x, int tile_y);
