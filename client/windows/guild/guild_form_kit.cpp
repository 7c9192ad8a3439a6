/*
 * Supplies the hit test, boxes, text and scroll arithmetic from which guild forms are put
 * together. It keeps no state: scroll positions and field texts stay with the caller, and the
 * renderer and the wheel are looked up at each call. Boxes, separators and scrollbars are painted
 * through fill and outline, which do nothing without a renderer.
 */
#include "client/windows/guild/guild_form_kit.h"

#include <algorithm>

#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/guild_palette.h"

namespace guild_form {

namespace {

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

}  // namespace

// The right and bottom edges are outside: left 10 and width 20 cover 10 to 29, so two areas side
// by side never both match.
bool hit(int mx, int my, int left, int top, int width, int height) {
  return mx >= left && mx < left + width && my >= top && my < top + height;
}

void button(int left, int top, int width, int height, const char* label, int mx, int my) {
  draw_skin_button(renderer(), {left, top, width, height}, label, hit(mx, my, left, top, width, height), true, false);
}

void fill(int left, int top, int width, int height, const qm::shared::render::RgbaColor& colour) {
  if (auto* r = renderer()) r->fill_rect(left, top, width, height, &colour);
}

void outline(int left, int top, int width, int height, const qm::shared::render::RgbaColor& colour) {
  if (auto* r = renderer()) r->draw_rect(left, top, width, height, &colour, 1);
}

void input_box(int left, int top, int width, int height) {
  fill(left, top, width, height, guild_palette::kInputFill);
  outline(left, top, width, height, guild_palette::kInputBorder);
}

void field_text(const std::string& text, int tx, int ty) {
  text_input_manager& box = text_input_manager::instance();
  // While the input manager is bound to this text, it is only moved to the field's place; the
  // plain text is not drawn here as well.
  if (box.is_bound_to(text)) {
    box.set_position(tx, ty);
  } else {
    draw_text_at(tx, ty, text.c_str(), guild_palette::kBrightText);
  }
}

void separator(int left, int top, int width) { fill(left, top, width, 1, guild_palette::kSeparator); }

void centred(int window_x, int top, const char* text, const qm::shared::render::RgbaColor& colour) {
  draw_text_centered(window_x, window_x + kWindowWidth, top, text, colour);
}

void text_at(int left, int top, const std::string& text, const qm::shared::render::RgbaColor& colour) {
  draw_text_at(left, top, text.c_str(), colour);
}

int wheel_step() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  const int wheel = input != nullptr ? input->get_wheel() : 0;
  // Wheel up gives -1, towards the start of a list, and the size of the turn is ignored: one step
  // per call.
  return wheel > 0 ? -1 : wheel < 0 ? 1 : 0;
}

// With 12 entries and 5 shown, scroll stays within 0 to 7. The inner max keeps the upper bound at
// 0 for a short list, since std::clamp is undefined when the bounds cross.
int clamp_scroll(int scroll, int total, int shown) { return std::clamp(scroll, 0, std::max(0, total - shown)); }

void scrollbar(int left, int top, int width, int track, int thumb, int scroll, int max_scroll,
               const qm::shared::render::RgbaColor& thumb_colour) {
  fill(left, top, width, track, guild_palette::kListRow);
  const int travel = std::max(0, track - thumb);
  // Multiplying before dividing keeps the precision: travel 80 at scroll 3 of 7 gives 34, while 3
  // / 7 alone would be 0. A list that cannot scroll skips the division by zero and keeps its thumb
  // at the top.
  const int offset = max_scroll > 0 ? travel * scroll / max_scroll : 0;
  fill(left, top + offset, width, thumb, thumb_colour);
}

}  // namespace guild_form
