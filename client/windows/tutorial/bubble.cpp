// STUB: replaced by the bubble.
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

void draw_overlay(CGame&) {}
BubbleLayout bubble_layout(CGame&) { return {}; }
const char* bubble_text(CGame&) { return ""; }
const NaviStep& current_step() {
  static const NaviStep none;
  const NaviState& s = state();
  if (s.steps.empty()) return none;
  const int i = s.current_index < 0 ? 0 : (s.current_index >= static_cast<int>(s.steps.size()) ? static_cast<int>(s.steps.size()) - 1 : s.current_index);
  return s.steps[static_cast<std::size_t>(i)];
}
void draw_bubble(CGame&, const BubbleLayout&) {}
void draw_portrait(CGame&, int, int, float, int, int) {}
void draw_soft_bar(CGame&, int, int, int, int, std::uint8_t, std::uint8_t, std::uint8_t, float) {}
int triangle_wave(int, int) { return 0; }
NaviRect tab_label_rect(CGame&) { return {}; }

}  // namespace qm::client::navi
