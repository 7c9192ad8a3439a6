// Window 28: the hunt or observation quest in the first quest slot, or the
// word that the player has none or that it was cancelled.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Quest : public IDialogBox {
 public:
  static constexpr int kId = 28;
  static constexpr int kWidth = 258;
  static constexpr int kHeight = 339;
  static constexpr int kShowQuest = 1;
  static constexpr int kCancelled = 2;

  explicit DialogBox_Quest(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  std::uint8_t mode = kShowQuest;
};
