// The manufacture (26) and alchemy (78) windows as far as the server's
// outcome notices fill them in; their drawing and clicks are not built yet.
#pragma once

#include <array>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/hosted_tab_window.h"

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
  // The chosen entry of the recipe table's available list, -1 none.
  int selected = -1;
  // The inventory slots placed on the bench in placing order, -1 empty.
  std::array<int, 6> placed_slots{-1, -1, -1, -1, -1, -1};
};

// Shown as the character window's ALCHEMY tab; its mixing page comes with
// the alchemy window, and it shows its title meanwhile.
class DialogBox_Alchemy : public HostedTabWindow {
 public:
  explicit DialogBox_Alchemy(CGame* owner) : HostedTabWindow(kAlchemyWindowId, owner, "Alchemy", true) {}
  // 1 the last mix succeeded, 2 it failed, 0 none yet.
  std::uint8_t last_result = 0;
};
