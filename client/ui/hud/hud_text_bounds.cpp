/*
 * Measures a line in font 0 and moves its left edge so that the text and its bleed fit the logical
 * screen's width. A null text gives x back unchanged.
 */
#include "client/ui/hud/hud_text_bounds.h"

#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"

namespace qm::hud {

int text_left_on_screen(int x, const char* text) {
  if (text == nullptr) return x;
  const auto width = static_cast<int>(qm::shared::text::measure_text(0, text, 0, false) & 0xFFFFFFFFu);
  return keep_text_inside(x, width, 0, qm::shared::render::get_screen_layout().logical_width);
}

}  // namespace qm::hud
