// Window 64: the steps of the quest chain the server last reported, done,
// current and still to come.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_QuestChain : public IDialogBox {
 public:
  static constexpr int kId = 64;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 340;
  static constexpr int kShownSteps = 6;

  explicit DialogBox_QuestChain(CGame* owner);

  void on_draw() override;
  bool on_click() override;
};
