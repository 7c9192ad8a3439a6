// The class book (69): opening it asks the server for the class talent
// state, and the altar opens on the answer; the book itself never shows.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_BookMenu : public IDialogBox {
 public:
  static constexpr int kId = 69;
  explicit DialogBox_BookMenu(CGame* owner);

  // Sends the request and answers false, so the manager keeps it closed.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override {}
  bool on_click() override { return false; }
};
