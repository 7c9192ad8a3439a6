// The movement feel window (93): four rows over the settings that tune how
// predicted walking is reconciled with the server. Each click changes a value
// and the setters save it at once.
#pragma once

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/npc/server_prompt_rules.h"

class DialogBox_MovementLab : public IDialogBox {
 public:
  static constexpr int kId = 93;
  static constexpr int kRows = 4;
  static constexpr int kBoxX = 166;
  static constexpr int kBoxW = 122;
  static constexpr int kBoxH = 20;
  static constexpr int kFirstRowY = 40;
  static constexpr int kRowStep = 26;
  explicit DialogBox_MovementLab(CGame* owner);

  void on_draw() override;
  bool on_click() override;
};
