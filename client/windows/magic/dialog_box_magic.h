// The spell book in its first form: the learned spells as rows, and a press
// on a row that picks the spell up for the hotbar.
#pragma once

#include <vector>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Magic : public IDialogBox {
 public:
  static constexpr int kId = 3;
  static constexpr int kLeft = 497;
  static constexpr int kTop = 57;
  static constexpr int kWidth = 280;
  static constexpr int kHeight = 300;
  // Rows below the header, relative to the window.
  static constexpr int kRowTop = 47;
  static constexpr int kRowHeight = 19;
  static constexpr int kMaxRows = 11;
  static constexpr int kRowLeft = 6;
  // A press right of this is left to the window's own drag.
  static constexpr int kRowPressRight = 260;

  explicit DialogBox_Magic(CGame* game);

  void on_draw() override;
  bool on_click() override;
  int on_press() override;

  // The spell ids shown, in display order: learned and defined by the
  // server's spell table, by id, at most kMaxRows.
  std::vector<int> build_spell_list() const;
  // The row under a window-relative mouse y, given the rows shown, or -1.
  int row_at(int my, int rows) const;
};
