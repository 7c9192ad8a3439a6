/*
 * Forwards rectangles to the current renderer and text to the shared text functions, building a
 * new style for each text call and keeping no state between calls. The renderer is looked up every
 * time, and rectangles are dropped while there is none.
 */
#include "client/ui/cc/draw_primitives.h"

#include <cstdint>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_renderer.h"

namespace cc {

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
  // Fields not set here keep the style's own defaults.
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

int loaded_font_or_default(int font) {
  // A font that cannot be resolved and one that is not yet loaded both fall back to 0; font 0 is
  // returned without a further check.
  const auto* r = qm::shared::text::resolve_truetype(font);
  return r != nullptr && r->is_loaded() ? font : 0;
}

}  // namespace cc
