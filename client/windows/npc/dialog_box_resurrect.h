// The resurrection prompt (50): asks whether the player takes a resurrection
// someone else offers, and answers the server either way.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Resurrect : public IDialogBox {
 public:
  static constexpr int kId = 50;
  static constexpr std::uint32_t kMsgAccept = 0x0FC94214;
  static constexpr std::uint32_t kMsgRefuse = 0x0FC94215;
  static constexpr std::size_t kAnswerSize = 6;
  explicit DialogBox_Resurrect(CGame* owner);

  // A second offer while the prompt is open leaves it where it is.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;
};
