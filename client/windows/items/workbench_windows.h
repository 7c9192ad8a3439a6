// The manufacture (26) and alchemy (78) windows as far as the server's
// outcome notices fill them in; their drawing and clicks are not built yet.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

inline constexpr int kManufactureWindowId = 26;
inline constexpr int kAlchemyWindowId = 78;

class DialogBox_Manufacture : public IDialogBox {
 public:
  explicit DialogBox_Manufacture(CGame* owner) : IDialogBox(kManufactureWindowId, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  int type = 0;
  std::int64_t first_value = 0;
  int second_value = 0;
  // What the last finished manufacture made.
  int result_value = 0;
};

class DialogBox_Alchemy : public IDialogBox {
 public:
  explicit DialogBox_Alchemy(CGame* owner) : IDialogBox(kAlchemyWindowId, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  // 1 the last mix succeeded, 2 it failed, 0 none yet.
  std::uint8_t last_result = 0;
};
