// Window 92: how much Majestic or Contribution to extract at the event
// officer. A balance of 0 lets the window close without asking the server.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_ExtractCurrency : public IDialogBox {
 public:
  static constexpr int kId = 92;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 118;
  static constexpr std::int32_t kMajestic = 0;
  static constexpr std::int32_t kContribution = 1;
  static constexpr std::uint16_t kExtractCommand = 2749;

  explicit DialogBox_ExtractCurrency(CGame* owner);

  // Type 1 extracts Contribution, any other Majestic; an open window keeps
  // its kind.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  void on_draw() override;
  bool on_click() override;
  void confirm();
  // The balance of the chosen kind; 0 outside the game screen for Majestic.
  std::int32_t available() const;

  std::int32_t kind = kMajestic;
};
