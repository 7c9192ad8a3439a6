/*
 * Looks a font's face up once, and draws prepared texts the long way when there is no face or a
 * colour hook is installed. A rectangle text without a face goes back through draw_text_in_rect,
 * one with a face gets its colour mapped here and goes to the face, and a text at a point goes
 * through draw_text.
 */
#include "client/render/text/prepared_text.h"

#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"

namespace qm::shared::text {

PreparedFont prepare_font(int font) { return {font, resolve_truetype(font)}; }

void draw_prepared_text_slowly(const PreparedFont& font, int x, int y, int width, int height,
                               const char* text, const render::RgbaColor& color, int size,
                               std::uint8_t flags) {
  if (font.face == nullptr) {
    TextStyle style;
    style.color = color;
    style.size = size;
    draw_text_in_rect(font.font, x, y, width, height, text, &style, flags);
    return;
  }
  if (text == nullptr || *text == '\0') return;
  render::RgbaColor shown = color;
  if (render::color_hook != nullptr) {
    // The hook may answer with out, which ends with this block, so the colour is copied into
    // shown; a null answer keeps the caller's colour.
    render::RgbaColor out;
    if (const render::RgbaColor* mapped = render::color_hook(&out, &shown)) shown = *mapped;
  }
  font.face->draw_in_rect(x, y, width, height, text, &shown, flags, size, false);
}

void draw_prepared_text_slowly(const PreparedFont& font, int x, int y, const char* text,
                               const render::RgbaColor& color, int size) {
  TextStyle style;
  style.color = color;
  style.size = size;
  draw_text(font.font, x, y, text, &style);
}

}  // namespace qm::shared::text
