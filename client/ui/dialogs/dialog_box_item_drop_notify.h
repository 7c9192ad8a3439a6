// The blinking "Item Drop" notice above the HUD: a rare drop was logged, and
// a click opens the drop log.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_manager.h"

class DialogBox_ItemDropNotify : public IDialogBox {
 public:
  explicit DialogBox_ItemDropNotify(CGame* owner);

  // Notes when the notice came up (a drop while it shows keeps that time).
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  // The rectangle follows the text and the HUD reserve every frame.
  void on_update() override;
  void on_draw() override;
  bool on_click() override;
  bool can_drag() const override { return false; }
  bool reserved_query() const override { return false; }

  // The common clock when the notice opened.
  std::uint32_t opened_ms = 0;

 private:
  void place();
  int text_w_ = 0;
  int text_h_ = 0;
};
