// The server's shutdown notice (25): the time left as a red headline, the
// server's advice and an OK button. It has no timer: each notice of the
// server replaces the time shown.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

inline constexpr int kNoticementWindowId = 25;

class DialogBox_Noticement : public IDialogBox {
 public:
  // The size it keeps when the interface sheet has no frame to size it by.
  static constexpr int kDefaultWidth = 315;
  static constexpr int kDefaultHeight = 171;
  explicit DialogBox_Noticement(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_click() override;
  void on_draw() override;

  // A notice without text keeps the text shown.
  void take_notice(std::uint16_t seconds, const std::string& text);
  // Sizes the window by the sheet's frame and centres it on the logical screen.
  void place();

  std::uint16_t notice_seconds = 0;
  std::string notice_text;
};
