// The skill window (15): the character's skills with their mastery, a start
// of a startable one, and the class talent's row that starts the talent on
// the remembered target.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Skill : public IDialogBox {
 public:
  static constexpr int kId = 15;
  static constexpr int kLeft = 497;
  static constexpr int kTop = 57;
  static constexpr int kWidth = 258;
  static constexpr int kHeight = 339;
  static constexpr int kListTop = 30;
  static constexpr int kRowHeight = 15;
  static constexpr int kTrackX = 248;
  static constexpr int kTrackHeight = 308;
  static constexpr int kHiddenSkill = 20;

  explicit DialogBox_Skill(CGame* game);

  void on_draw() override;
  bool on_click() override;
  int on_press() override;

  // Skills that exist, index 20 aside.
  int listed_count() const;
  // 16 rows under a talent row, else 17.
  int visible_rows() const;
  // The thumb's height, or 0 when every skill fits.
  int thumb_height() const;
  // The first skill index shown; the wheel and the thumb move it.
  std::int16_t scroll = 0;

 private:
  bool has_talent() const;
  void clamp_scroll();
  bool start_skill(int k);
  void send_command(std::uint16_t command, std::int32_t v1, std::int32_t v2, std::int32_t v3);
  void draw_rows(int mx, int my);
  void draw_scroll_bar(int mx, int my);
};
