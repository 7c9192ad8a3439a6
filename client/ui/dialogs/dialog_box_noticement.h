// The server's notice window: holds the notice's type, value and text for as
// long as it stays open. Nothing of it is drawn yet.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_manager.h"

inline constexpr int kNoticementWindowId = 25;

class DialogBox_Noticement : public IDialogBox {
 public:
  explicit DialogBox_Noticement(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_click() override { return false; }
  void on_draw() override {}

  // A new notice replaces the one shown.
  void set_notice(int notice_type, std::int32_t notice_value, std::string notice_text);

  int type = 0;
  std::int32_t value = 0;
  std::string text;
};
