// Window 18: an information page from a numbered contents text, its first
// marked line as the title, the rest in scrolling rows.
#pragma once

#include <cstdint>
#include "client/core/contents_files.h"
#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"

class DialogBox_Text : public IDialogBox {
 public:
  static constexpr int kId = 18;
  static constexpr int kLeft = 20;
  static constexpr int kTop = 65;
  static constexpr int kMinWidth = 290;
  static constexpr int kHeight = 360;
  static constexpr int kHeaderHeight = 36;
  static constexpr int kRowsTop = 46;
  static constexpr int kRowsArea = kHeight - 90;
  static constexpr int kBarWidth = 6;
  // The press region follows the scroll bar: this far left of the right edge.
  static constexpr int kBarFromRight = 16;

  explicit DialogBox_Text(CGame* game);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_click() override;
  int on_press() override;
  void on_draw() override;

  // The row height for the default font: "Wg" plus 3, at least 14.
  static int row_height();
  // The width the lines ask for, 290 up to the screen width - 40.
  static int fitted_width(const ContentsTable& lines, int screen_width);
  // The thumb's height for n visible rows of m body lines.
  static int thumb_height(int visible, int body);

  std::int16_t scroll = 0;

 private:
  const ContentsTable* lines() const;
  qm::shared::render::IntRect ok_rect() const;
  void keep_clear_of_war_bar();
};
