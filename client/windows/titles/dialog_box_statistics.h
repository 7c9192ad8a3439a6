// Window 124: the character's lifetime statistics on three pages, asked of
// the server on opening and every ten seconds while open.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Statistics : public IDialogBox {
 public:
  static constexpr int kId = 124;

  explicit DialogBox_Statistics(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  void request_statistics();
};
