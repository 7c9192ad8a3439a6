/*
 * Passes simple drawing calls on to the renderer and the text module, so that callers can work
 * with plain coordinates and a Look. Shapes need a renderer and are skipped when it is null; texts
 * take none and go straight to the text functions, with style_of turning the Look into their
 * style.
 */
#include "client/world/hud/hud_draw.h"

#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"

namespace hud_draw {
namespace {

qm::shared::text::TextStyle style_of(const Look& look) {
  qm::shared::text::TextStyle style;
  style.color = look.colour;
  style.effect = look.shadow;
  style.size = look.size;
  return style;
}

}  // namespace

// The colour pointer handed on refers to this call's own copy and is valid only until the call
// returns.
void fill(qm::shared::render::IRenderer* r, int x, int y, int w, int h, Colour c) {
  if (r != nullptr) r->fill_rect(x, y, w, h, &c);
}

void border(qm::shared::render::IRenderer* r, int x, int y, int w, int h, Colour c) {
  if (r != nullptr) r->draw_rect(x, y, w, h, &c, 1);
}

void line(qm::shared::render::IRenderer* r, int x1, int y1, int x2, int y2, Colour c) {
  if (r != nullptr) r->draw_line(x1, y1, x2, y2, &c, false);
}

void text(int x, int y, const std::string& text, const Look& look) {
  const auto style = style_of(look);
  qm::shared::text::draw_text(look.font, x, y, text.c_str(), &style);
}

void text_in(int x, int y, int w, int h, const std::string& text, const Look& look,
             std::uint8_t align) {
  const auto style = style_of(look);
  qm::shared::text::draw_text_in_rect(look.font, x, y, w, h, text.c_str(), &style, align);
}

void text_wrapped(int x, int y, int w, int h, const std::string& text, const Look& look) {
  const auto style = style_of(look);
  qm::shared::text::draw_text_wrapped(look.font, x, y, w, h, text.c_str(), &style, 0);
}

int text_width(const std::string& text, int size, int font) {
  // Only the low 32 bits of the measured result are taken as the width.
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, false) &
                          0xFFFFFFFFu);
}

int wrapped_height(const std::string& text, int width, int font) {
  return qm::shared::text::measure_wrapped_height(font, text.c_str(), width);
}

}  // namespace hud_draw
