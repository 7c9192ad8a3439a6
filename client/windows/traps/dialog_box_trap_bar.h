// Window 123: the floating bar of the four belt slots. A click on a slot
// aims it like its hotkey; the grip drags the bar, the button at its end
// turns it, and its place and orientation live in the settings.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/traps/trap_kinds.h"

class DialogBox_TrapBar : public IDialogBox {
 public:
  static constexpr int kId = kTrapBarWindowId;
  // Along the bar: four slots of 30, the rotate button and the margins.
  static constexpr int kLength = 4 * 30 + 27 + 8;
  static constexpr int kThickness = 26 + 8;
  static constexpr int kSlotSize = 26;

  explicit DialogBox_TrapBar(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  int on_press() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  // The settings' orientation (barVertical above 0).
  static bool vertical();
  // Hit tests on a bar-relative point.
  bool is_on_grip(int px, int py) const;
  bool is_on_rotate_button(int px, int py) const;
  // The slot 0..3 under the point, -1 for none.
  int slot_at(int px, int py) const;
  // Keeps the whole bar on the logical screen.
  void clamp_to_screen();

  // The last place saved to the settings.
  std::int16_t saved_x = -1;
  std::int16_t saved_y = -1;

 private:
  void apply_size();
  void remember_and_save();
  void rotate();
  void draw_slot(int slot, int mx, int my);
  void draw_rotate_button(bool hovered);
  // Screen position of a point given along and across the bar.
  float screen_x(float along, float across) const;
  float screen_y(float along, float across) const;
};

// The whole seconds a cooldown shows: rounded up, 0 when none is left.
unsigned trap_cooldown_seconds(std::int32_t left_ms);
