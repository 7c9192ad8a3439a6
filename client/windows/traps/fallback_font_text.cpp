#include "client/windows/traps/fallback_font_text.h"

#include "client/render/text/styled_text.h"
#include "client/windows/hud/front_end_text.h"

void draw_text_with_fallback_font(int font, int x, int y, const char* text,
                                  const qm::shared::text::TextStyle& style) {
  if (text == nullptr) return;
  qm::shared::text::draw_text(font_for_text(font, text), x, y, text, &style);
}

void draw_text_with_fallback_font(int font, int x, int y, int w, int h, const char* text,
                                  const qm::shared::text::TextStyle& style, std::uint8_t flags) {
  if (text == nullptr) return;
  qm::shared::text::draw_text_in_rect(font_for_text(font, text), x, y, w, h, text, &style, flags);
}

void draw_wrapped_text_with_fallback_font(int font, int x, int y, int w, int h, const char* text,
                                          const qm::shared::text::TextStyle& style) {
  if (text == nullptr) return;
  qm::shared::text::draw_text_wrapped(font_for_text(font, text), x, y, w, h, text, &style, 0);
}
