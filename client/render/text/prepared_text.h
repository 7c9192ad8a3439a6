// Texts drawn again every frame with their font looked up once: the plain
// style of draw_text_in_rect, straight to the face while no colour hook is
// installed.
#pragma once

#include <cstdint>

#include "client/render/color_rules.h"
#include "client/render/render_types.h"
#include "client/render/text/text_renderer.h"

namespace qm::shared::text {

// Good while font_generation() stays the same, as every change of a face
// bumps it.
struct PreparedFont {
  int font = 0;
  ITextRenderer* face = nullptr;  // none: drawn the long way
};
PreparedFont prepare_font(int font);

// The hook's colour, or draw_text_in_rect for a font without a face.
void draw_prepared_text_slowly(const PreparedFont& font, int x, int y, int width, int height,
                               const char* text, const render::RgbaColor& color, int size,
                               std::uint8_t flags);

// draw_text_in_rect in the plain style (no effect, not bold) of this colour
// and size. Inline: a tooltip replays dozens of these a frame, and the call
// cost more than the check.
inline void draw_prepared_text_in_rect(const PreparedFont& font, int x, int y, int width,
                                       int height, const char* text,
                                       const render::RgbaColor& color, int size,
                                       std::uint8_t flags) {
  if (font.face == nullptr || render::color_hook != nullptr) {
    draw_prepared_text_slowly(font, x, y, width, height, text, color, size, flags);
    return;
  }
  if (text == nullptr || *text == '\0') return;
  font.face->draw_in_rect(x, y, width, height, text, &color, flags, size, false);
}

// draw_text in the plain style of this colour and size, the same way.
void draw_prepared_text_slowly(const PreparedFont& font, int x, int y, const char* text,
                               const render::RgbaColor& color, int size);
inline void draw_prepared_text(const PreparedFont& font, int x, int y, const char* text,
                               const render::RgbaColor& color, int size) {
  if (font.face == nullptr || render::color_hook != nullptr) {
    draw_prepared_text_slowly(font, x, y, text, color, size);
    return;
  }
  if (text == nullptr || *text == '\0') return;
  font.face->draw(x, y, text, &color, size, false);
}

}  // namespace qm::shared::text
