#include "client/ui/frontend/front_draw.h"

#include <algorithm>
#include <cstdio>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

namespace qm::client::frontend {
namespace {

using qm::shared::render::RgbaColor;

constexpr char kTribalFill[] = "sprites/effects/hrui_tribal_fill.png";
constexpr char kTribalLight[] = "sprites/effects/hrui_tribal_light.png";
constexpr int kTribalWidth = 443;
constexpr int kTribalHeight = 128;
constexpr std::uint8_t kCentred = 1 | 4;

std::uint8_t scaled(float base, float alpha) {
  return static_cast<std::uint8_t>(std::clamp(base * alpha, 0.0f, 255.0f));
}

}  // namespace

std::string format_played_time(unsigned seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%uh %02um", seconds / 3600, (seconds % 3600) / 60);
  return text;
}

void draw_centered_chat_text(int x, int y, const char* text, int effect, int size,
                             RgbaColor colour) {
  if (text == nullptr || *text == '\0') return;
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.effect = effect;
  const int width =
      static_cast<int>(qm::shared::text::measure_text(0, text, size, false) & 0xFFFFFFFFu);
  qm::shared::text::draw_text(0, x - width / 2, y, text, &style);
}

void draw_front_section_panel(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                              const char* title, float a) {
  if (renderer == nullptr) return;
  const RgbaColor fill{10, 12, 16, scaled(165, a)};
  renderer->fill_rect(x, y, w, h, &fill);
  RgbaColor edge = theme_title_colour(RgbaColor{30, 194, 255, 255});
  edge.a = scaled(95, a);
  renderer->draw_rect(x, y, w, h, &edge, 1);
  if (title == nullptr || *title == '\0') return;

  const float t = 0.82f * a;
  const float v = static_cast<float>(w - 8) * 0.5f * 0.65f;
  RgbaColor accent = theme_accent_light(RgbaColor{88, 194, 255, 255});
  accent.a = scaled(accent.a, t);
  const float glow = ui_time_seconds();
  const float sides[2] = {static_cast<float>(x + 4), static_cast<float>(x + 4 + (w - 8)) - v};
  for (int i = 0; i < 2; ++i) {
    renderer->draw_image(kTribalFill, sides[i], static_cast<float>(y + 4), v, 16.0f, 0, 0,
                         kTribalWidth, kTribalHeight, &accent, i == 1, false, kTribalLight,
                         glow, 0.0f);
  }
  qm::shared::text::TextStyle style;
  style.color = {226, 236, 242, scaled(255, a)};
  style.size = 11;
  const std::string shown = to_upper_title(qm::shared::text::translate_text(title));
  qm::shared::text::draw_text_in_rect(cc::loaded_font_or_default(-3), x, y + 3, w, 14,
                                      shown.c_str(), &style, kCentred);
}

void draw_front_button(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                       const char* label, bool hovered, bool enabled, float a, int font,
                       int size) {
  if (renderer == nullptr) return;
  RgbaColor fill = !enabled ? RgbaColor{32, 35, 37, 255}
                   : hovered ? RgbaColor{72, 78, 80, 255}
                             : RgbaColor{53, 58, 60, 255};
  fill.a = scaled(255, a);
  renderer->fill_rect(x, y, w, h, &fill);
  RgbaColor edge{40, 44, 46, scaled(255, a)};
  if (hovered) {
    edge = theme_title_colour(RgbaColor{30, 194, 255, 255});
    edge.a = scaled(200, a);
  }
  renderer->draw_rect(x, y, w, h, &edge, 1);
  qm::shared::text::TextStyle style;
  style.color = !enabled ? RgbaColor{104, 99, 93, 255}
                : hovered ? RgbaColor{226, 236, 242, 255}
                          : RgbaColor{174, 166, 156, 255};
  style.color.a = scaled(255, a);
  style.size = size;
  const std::string shown = to_upper_title(qm::shared::text::translate_text(label));
  qm::shared::text::draw_text_in_rect(cc::loaded_font_or_default(font), x, y, w, h,
                                      shown.c_str(), &style, kCentred);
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
