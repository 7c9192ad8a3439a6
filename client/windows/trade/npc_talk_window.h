// Window 21: what an NPC says, shown from the game screen's talk lines. The
// quest handlers write those lines from the window's first line on.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_NpcTalk : public IDialogBox {
 public:
  static constexpr int kId = 21;

  explicit DialogBox_NpcTalk(CGame* game) : IDialogBox(kId, game) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  bool on_enable(int type, std::int64_t value1, int, const char*) override {
    talk_type = type;
    talk_value = value1;
    return true;
  }

  // What the window was last opened with.
  int talk_type = 0;
  std::int64_t talk_value = 0;
  // The talk line the window stands on; -1 none.
  std::int32_t current_line = -1;
  // The first talk line the window shows.
  std::int32_t first_line = 0;
};
