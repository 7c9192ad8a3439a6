// Window 74: the chat manager's ignore list, with a field to add a name and
// an "x" to take one off. The list, its rules and its file are the chat
// manager's; the window keeps only its scroll and the typed name. Nothing
// goes to the server.
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_IgnoreList : public IDialogBox {
 public:
  static constexpr int kId = 74;
  static constexpr int kWidth = 260;
  static constexpr int kHeight = 320;
  static constexpr int kHeaderHeight = 26;
  static constexpr int kRows = 11;
  static constexpr std::size_t kNameLimit = 20;

  explicit DialogBox_IgnoreList(CGame* game);

  void on_draw() override;
  bool on_click() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // The typed name, trimmed and cut, goes onto the list; a blank one is
  // left in the field.
  void add_typed_name();
  // The text box is open and still bound to this window's field.
  bool typing_name() const;
  // Scroll-bar thumb height for `count` names; 0 while all fit.
  static int thumb_height(int count);

  std::int32_t ignore_scroll = 0;
  std::string ignore_input;
  bool input_active = false;

 private:
  bool on_top() const;
  void start_typing();
  void draw_rows(int count, int mx, int my);
  void draw_scroll_bar(int count);
  void take_wheel(int count, int mx, int my);
  void draw_add_bar();
};
