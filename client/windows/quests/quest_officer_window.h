// Window 63: the quest officer, showing the game screen's quest offer or
// quest chain in the mode it was opened with.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_QuestOfficer : public IDialogBox {
 public:
  static constexpr int kId = 63;

  explicit DialogBox_QuestOfficer(CGame* game) : IDialogBox(kId, game) {}
  void on_draw() override {}
  bool on_click() override { return false; }
  bool on_enable(int type, std::int64_t value1, int, const char*) override {
    mode = type;
    quest_index = value1;
    return true;
  }

  // 1 an offer, 2 a quest chain, 3 an offer's details.
  int mode = 0;
  std::int64_t quest_index = 0;
};
