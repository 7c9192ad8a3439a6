// The action bar of the "New" and "Compact" HUD styles (window 122): it places
// itself every frame; all its state is the hotbar layout and the art.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_ButtonBar : public IDialogBox {
 public:
  explicit DialogBox_ButtonBar(CGame* game);

  void on_draw() override;
  bool on_click() override;
  bool on_right_click() override;
  int on_press() override;
  bool on_item_drop() override;
  bool contains(int px, int py) const override;
  bool can_drag() const override { return false; }
  bool reserved_query() const override { return false; }
};

namespace qm::hud {
class ButtonBarHost;
// The window's answers with an explicit point and host (tests).
bool button_bar_contains(const ButtonBarHost& host, int px, int py);
// Starts dragging the slot under (px, py); true when one was taken.
bool button_bar_press(const ButtonBarHost& host, int px, int py);
void button_bar_right_click(ButtonBarHost& host, int px, int py);
// Drops inventory entry `entry` on the slot under (px, py): the slot keeps its item id.
void button_bar_item_drop(const ButtonBarHost& host, int entry, int px, int py);
}  // namespace qm::hud
