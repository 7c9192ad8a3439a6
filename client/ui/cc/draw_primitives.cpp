#include "client/ui/cc/draw_primitives.h"

#include "client/render/backend.h"
#include "client/ui/frontend/front_draw.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/ui_theme.h"

namespace qm::client::frontend {

namespace {
qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }
}  // namespace

void fill(int x, int y, int w, int h, const Rgba& colour) {
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &colour);
}

void outline(int x, int y, int w, int h, const Rgba& colour, int thickness) {
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &colour, thickness);
}

void text_at(int font, int x, int y, const char* text, const Rgba& colour, int size, int effect) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.effect = effect;
  qm::shared::text::draw_text(font, x, y, text, &style);
}

void text_in(int font, int x, int y, int w, int h, const char* text, const Rgba& colour, int size,
             int flags, int effect) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.effect = effect;
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, text, &style,
                                      static_cast<std::uint8_t>(flags));
}

void draw_section_panel(const char* title, int x, int y, int w, int h) {
  draw_front_section_panel(qm::shared::render::get_renderer(), x, y, w, h, title);
}

void draw_flat_button(int x, int y, int w, int h, const char* label, bool highlighted,
                      bool enabled, int font, int size) {
  draw_front_button(qm::shared::render::get_renderer(), x, y, w, h, label, highlighted, enabled,
                    1.0f, font, size);
}

bool mouse_over(int x, int y, int w, int h) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  return mx >= x && mx < x + w && my >= y && my < y + h;
}

}  // namespace qm::client::frontend
