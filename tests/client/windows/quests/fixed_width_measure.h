// A text measure for layout tests: every byte is six pixels wide, and words
// starting with '#' cannot be broken.
#pragma once

#include <algorithm>
#include <string>

#include "client/windows/quests/quest_reward_text.h"

class FixedWidthMeasure final : public TextMeasure {
 public:
  static constexpr int kCharWidth = 6;
  int width(const std::string& text) const override { return static_cast<int>(text.size()) * kCharWidth; }
  int fit(const std::string& text, int max_width) const override {
    if (!text.empty() && text[0] == '#') return 0;
    return std::min(static_cast<int>(text.size()), max_width / kCharWidth);
  }
};
