// The game's measuring for justified quest texts: font 0 at its default size.
#include "client/render/text/styled_text.h"
#include "client/windows/quests/quest_reward_text.h"

namespace {

class FontZeroMeasure final : public TextMeasure {
 public:
  int width(const std::string& text) const override {
    return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), 0, false) & 0xFFFFFFFFu);
  }
  int fit(const std::string& text, int max_width) const override {
    return qm::shared::text::fit_text(0, text.c_str(), max_width, 0);
  }
};

}  // namespace

const TextMeasure& default_text_measure() {
  static const FontZeroMeasure measure;
  return measure;
}
