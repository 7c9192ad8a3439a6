#include "client/windows/traps/fallback_font_text.h"

#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace {

// Decided on the text as it will show: the text functions translate it, and
// a translation may bring a script the requested face lacks.
int face_for(int font, const char* text) {
  const char* shown = qm::shared::text::translate_text(text);
  return font_for_text(font, shown != nullptr ? shown : text);
}

}  // namespace

void draw_text_with_fallback_font(int font, int x, int y, const char* text,
                                  const qm::shared::text::TextStyle& style) {
  if (text == nullptr) return;
  qm::shared::text::draw_text(face_for(font, text), x, y, text, &style);
}

void draw_text_with_fallback_font(int font, int x, int y, int w, int h, const char* text,
                                  const qm::shared::text::TextStyle& style, std::uint8_t flags) {
  if (text == nullptr) return;
  qm::shared::text::draw_text_in_rect(face_for(font, text), x, y, w, h, text, &style, flags);
}

void draw_wrapped_text_with_fallback_font(int font, int x, int y, int w, int h, const char* text,
                                          const qm::shared::text::TextStyle& style) {
  if (text == nullptr) return;
  qm::shared::text::draw_text_wrapped(face_for(font, text), x, y, w, h, text, &style, 0);
}
