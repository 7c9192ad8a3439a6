// The exchange's last question (41): once both sides offer something, Yes
// sends the player's confirmation and waits for the other side; No cancels
// the whole exchange.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_ConfirmExchange : public IDialogBox {
 public:
  static constexpr int kId = 41;
  static constexpr std::uint16_t kCommandCancel = 2593;
  static constexpr std::uint8_t kAsking = 1;
  static constexpr std::uint8_t kWaiting = 2;
  explicit DialogBox_ConfirmExchange(CGame* owner);

  // A new exchange asks again, whatever the last one ended in.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  std::uint8_t stage = kAsking;

 private:
  void confirm();
  void cancel();
};
