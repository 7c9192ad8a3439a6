// Window 38: the crusade soldier's post: the battlefield map and the way to
// the commander's teleport point.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Soldier : public IDialogBox {
 public:
  static constexpr int kId = 38;
  static constexpr std::uint8_t kMapTab = 0;
  static constexpr std::uint8_t kTeleportTab = 1;

  explicit DialogBox_Soldier(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_update() override;
  void on_draw() override;
  // False in every case: the click is never reported as taken.
  bool on_click() override;

  std::uint8_t tab = kMapTab;
  bool help_open = false;

 private:
  void draw_status();
};
