// Window 125: the once-only offer to lower the 3D graphics preset by a step
// after the watchdog measured a slow minute. Either answer, and any other way
// the window closes, ends the offer.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_GfxHint : public IDialogBox {
 public:
  static constexpr int kId = 125;
  static constexpr int kX = 230;
  static constexpr int kY = 180;
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 160;
  static constexpr int kYesX = 46;
  static constexpr int kNoX = 192;
  static constexpr int kButtonY = 116;
  static constexpr int kButtonW = 100;
  static constexpr int kButtonH = 28;

  explicit DialogBox_GfxHint(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  // A close without an answer (a right click, the manager) ends the offer too.
  bool on_disable() override;
};

// An English text through the interface lookup, else the Spanish form when
// the language setting is 1.
const char* gfx_hint_tr(const char* english, const char* spanish);
