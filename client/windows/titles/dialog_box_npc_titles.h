// Window 57: the fifty oldest monster titles in kind order with their rank,
// kill progress and what every rank gives, hovered for details; a click
// wears one. Its "Character" tab hands over to the character window.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_NpcTitles : public IDialogBox {
 public:
  static constexpr int kId = 57;
  static constexpr int kKinds = 50;
  static constexpr int kRows = 11;
  static constexpr int kMaxScroll = kKinds - kRows;

  explicit DialogBox_NpcTitles(CGame* owner);

  void on_draw() override;
  bool on_click() override;

  void draw_titles_page(int mx, int my);
  void draw_hover_panel(int mx, int my);

  std::int32_t hovered_index = -1;
  std::int32_t scroll = 0;
};

// One bonus line of the hover panel at (x + 16, line): "+{}%" and the label;
// the line moves down 14 px.
void draw_title_bonus_text(int x, int& line, std::int32_t value, const std::string& label);
