// Window 59: another guild's war declaration, answered by the guild's
// leadership within 60 seconds of the window opening; silence declines.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

class DialogBox_GuildWarChallenge : public IDialogBox {
 public:
  static constexpr int kId = 59;
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 140;
  static constexpr int kHeaderHeight = 27;
  static constexpr std::uint16_t kAccept = 41;
  static constexpr std::uint16_t kDecline = 43;
  static constexpr std::uint32_t kAnswerSeconds = 60;

  explicit DialogBox_GuildWarChallenge(CGame* owner);

  // Every opening starts the countdown again.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;

  // Sends the answer with the challenging guild's name; nothing outside the
  // game screen.
  void answer_war_challenge(std::uint16_t sub_type);

  std::uint32_t opened_ms = 0;
};
