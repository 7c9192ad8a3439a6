// The blinking "Item Drop" notice above the HUD: a rare drop was logged, and
// a click opens the drop log.
#pragma once

#include "client/ui/dialogs/dialog_manager.h"

class DialogBox_ItemDropNotify : public IDialogBox {
 public:
  explicit DialogBox_ItemDropNotify(CGame* owner);

  // The rectangle follows the text and the HUD reserve every frame.
  void on_update() override;
  void on_draw() override;
  bool on_click() override;
  bool can_drag() const override { return false; }
  bool reserved_query() const override { return false; }

 private:
  void place();
  int text_w_ = 0;
  int text_h_ = 0;
};
