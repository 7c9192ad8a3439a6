#include "client/ui/hud/currency_text.h"

#include <cstdint>

#include "client/render/backend.h"
#include "client/ui/skin/skin_controls.h"

int currency_text_width(int font, const std::string& text, const qm::shared::text::TextStyle& style) {
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), style.size, style.bold != 0) & 0xFFFFFFFFu);
}

void draw_currency_text_at(const CGame*, int font, int x, int y, const std::string& text,
                           const qm::shared::text::TextStyle& style) {
  qm::shared::text::draw_text(font, x, y, text.c_str(), &style);
}

void draw_currency_text_colored(const CGame* game, int x, int y, const std::string& text,
                                const qm::shared::render::RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 3;
  draw_currency_text_at(game, 0, x, y, text, style);
}

void draw_currency_text_right(const CGame* game, int font, int right_x, int y,
                              const std::string& text, const qm::shared::text::TextStyle& style) {
  const std::uint64_t size =
      qm::shared::text::measure_text(font, text.c_str(), style.size, style.bold != 0);
  const int width = static_cast<int>(size & 0xFFFFFFFFu);
  draw_currency_text_at(game, font, right_x - width, y, text, style);
}

void draw_currency_text_centered(const CGame* game, int font, int centre_x, int y,
                                 const std::string& text, const qm::shared::text::TextStyle& style) {
  const std::uint64_t size =
      qm::shared::text::measure_text(font, text.c_str(), style.size, style.bold != 0);
  const int width = static_cast<int>(size & 0xFFFFFFFFu);
  draw_currency_text_at(game, font, centre_x - width / 2, y, text, style);
}

void draw_currency_button(int x, int y, int w, int h, const char* label, bool hovered, bool enabled,
                          bool active) {
  draw_skin_button(qm::shared::render::get_renderer(), {x, y, w, h}, label, hovered && enabled, enabled,
                   active);
}
