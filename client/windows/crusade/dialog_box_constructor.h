// Window 37: the crusade constructor's post. It shows the battlefield with
// the build spot the commander marked, hands a chosen structure over to
// placement in the world, and teleports to the commander's point.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Constructor : public IDialogBox {
 public:
  static constexpr int kId = 37;
  static constexpr std::uint8_t kMapTab = 0;
  static constexpr std::uint8_t kBuildTab = 1;
  static constexpr std::uint8_t kTeleportTab = 2;
  // The opening type that starts on the build tab.
  static constexpr int kOpenOnBuild = 1;

  explicit DialogBox_Constructor(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_update() override;
  void on_draw() override;
  // False in every case: the click is never reported as taken.
  bool on_click() override;

  std::uint8_t tab = kMapTab;
  bool help_open = false;

 private:
  void draw_structures();
  void draw_status();
  void click_structures();
};
