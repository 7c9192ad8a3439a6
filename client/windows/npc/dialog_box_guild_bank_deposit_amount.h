// Window 84: how many of a stack to put into the guild bank. Confirming sends
// the deposit and then asks the bank for its contents again.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_GuildBankDepositAmount : public IDialogBox {
 public:
  static constexpr int kId = 84;
  static constexpr std::uint16_t kDeposit = 31;
  static constexpr std::uint16_t kContentsRequest = 29;

  explicit DialogBox_GuildBankDepositAmount(CGame* owner);

  // `type` is the slot; the limit is `value2` when above 0, else `value1`,
  // which the box starts from. An open window keeps its stack.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  void confirm();

  std::int16_t slot = 0;
  std::int32_t count_limit = 0;
};
