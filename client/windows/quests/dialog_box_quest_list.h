// Window 62: the quest log, a tab of the character window. The COMMON tab
// lists the active quests with their progress and cancels one; the trial tab
// counts the Trial of Oathmere's five targets.
#pragma once

#include <cstdint>

#include "client/windows/character/hosted_tab_window.h"

struct QuestTrackerEntry;

class DialogBox_QuestList : public HostedTabWindow {
 public:
  static constexpr int kId = 62;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;
  static constexpr int kCommonTab = 0;
  static constexpr int kTrialTab = 1;
  static constexpr int kShownRows = 7;
  static constexpr std::uint16_t kCancelQuestCommand = 2755;

  explicit DialogBox_QuestList(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void draw_in_host() override;
  bool click_in_host() override;

  void draw_quest_row(int i, const QuestTrackerEntry& quest, int mx, int my);
  void draw_trial_tab();

  std::int32_t tab = kCommonTab;
  std::int32_t selected = 0;

 private:
  int quest_count() const;
  void cancel_selected();
};
