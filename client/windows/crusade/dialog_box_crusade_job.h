// Window 33: the crusade duty window. Type 1 lets a citizen pick a duty for
// the running war; type 2 is the notice shown when a war begins.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_CrusadeJob : public IDialogBox {
 public:
  static constexpr int kId = 33;
  static constexpr std::uint8_t kChooser = 1;
  static constexpr std::uint8_t kNotice = 2;

  explicit DialogBox_CrusadeJob(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  std::uint8_t face = kChooser;
  std::int32_t opened_value = 0;
  // The duty card under the mouse in the last draw, 0 none.
  std::int32_t hovered_role = 0;

 private:
  void draw_chooser();
  void draw_notice();
  bool click_chooser();
  bool click_notice();
  bool on_close_button(int header_height) const;
  std::int32_t role_under_mouse() const;
};
