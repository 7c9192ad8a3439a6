// The window, texts and version box the two update notices share.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

namespace qm::client::frontend {
namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr int kCentred = 1 | 4;

// Texts with characters of the wide scripts go to the default font.
bool has_wide_bytes(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

int font_for(const std::string& s, int display_font) { return has_wide_bytes(s) ? 0 : display_font; }

int text_width(int font, const std::string& s, int size) {
  return static_cast<int>(text::measure_text(font, s.c_str(), size, false) & 0xFFFFFFFFu);
}

void rect_text(int font, int x, int y, int w, int h, const std::string& s, RgbaColor colour,
               int size, int effect) {
  text::TextStyle style;
  style.color = colour;
  style.effect = effect;
  style.size = size;
  text::draw_text_in_rect(font, x, y, w, h, s.c_str(), &style, kCentred);
}

std::string translated(const char* english) {
  const char* shown = text::translate_text(english);
  return shown != nullptr ? shown : english;
}

// Art of our own set: no colour theme may recolour it.
void draw_icon(const char* path, float x, float y, float size, RgbaColor tint) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  UiTheme::Hook saved = nullptr;
  UiTheme::push_recolor(&saved, false);
  renderer->draw_image(path, x, y, size, size, 0, 0, 128, 128, &tint, false, false, nullptr, 0.0f,
                       0.0f);
  UiTheme::pop_recolor(saved);
}

void fill(int x, int y, int w, int h, RgbaColor colour) {
  if (auto* renderer = qm::shared::render::get_renderer()) renderer->fill_rect(x, y, w, h, &colour);
}

void outline(int x, int y, int w, int h, RgbaColor colour) {
  if (auto* renderer = qm::shared::render::get_renderer()) {
    renderer->draw_rect(x, y, w, h, &colour, 1);
  }
}

void line(int x1, int y1, int x2, int y2, RgbaColor colour) {
  if (auto* renderer = qm::shared::render::get_renderer()) {
    renderer->draw_line(x1, y1, x2, y2, &colour, false);
  }
}

float draw_version_box(int x, int w, float hy, const VersionNoticeTexts& texts) {
  const int bx = x + 18;
  const int bw = w - 36;
  const int by = static_cast<int>(hy);
  fill(bx, by, bw, 58, {0, 0, 0, 87});
  outline(bx, by, bw, 58, {212, 166, 74, 71});
  const std::string old_text = installed_client_version();
  const std::string new_text = available_client_version();
  const float nx = static_cast<float>(bx) + static_cast<float>(bw) * (old_text.empty() ? 0.5f : 0.73f);
  if (!old_text.empty()) {
    const float ox = static_cast<float>(bx) + static_cast<float>(bw) * 0.27f;
    const RgbaColor grey{143, 137, 126, 255};
    const std::string label = to_upper_title("Your version");
    rect_text(font_for(label, -3), static_cast<int>(ox) - 200, by + 16 - 9, 400, 18, label, grey,
              9, 0);
    const int old_font = font_for(old_text, -4);
    rect_text(old_font, static_cast<int>(ox) - 200, by + 37 - 17, 400, 34, old_text, grey, 17, 5);
    const int p = text_width(-4, old_text, 17);
    fill(static_cast<int>(ox) - p / 2 - 1, by + 37, p + 2, 1, {143, 137, 126, 217});
    const int ax = bx + bw / 2;
    for (int ay : {by + 31, by + 32}) {
      const RgbaColor gold{212, 166, 74, 255};
      line(ax - 8, ay, ax + 7, ay, gold);
      line(ax + 2, ay - 5, ax + 8, ay, gold);
      line(ax + 8, ay, ax + 2, ay + 5, gold);
    }
  }
  const std::string label = to_upper_title(texts.new_label);
  rect_text(font_for(label, -3), static_cast<int>(nx) - 200, by + 16 - 9, 400, 18, label,
            {212, 166, 74, 255}, 9, 0);
  draw_icon("sprites/effects/cmdr_glow.png", nx - 34.0f, static_cast<float>(by + 3), 68.0f,
            {240, 208, 137, 31});
  rect_text(font_for(new_text, -4), static_cast<int>(nx) - 200, by + 37 - 19, 400, 38, new_text,
            {240, 208, 137, 255}, 19, 5);
  return static_cast<float>(by + 70);
}

}  // namespace

float version_notice_ease(std::int64_t elapsed_ms) {
  const float t = std::clamp(static_cast<float>(elapsed_ms) / 350.0f, 0.0f, 1.0f);
  const float rest = 1.0f - t;
  return 1.0f - rest * rest * rest;
}

void draw_version_notice(const VersionWindowRect& r, int lift, const VersionNoticeTexts& texts,
                         bool close_hovered, bool launch_failed) {
  auto* renderer = qm::shared::render::get_renderer();
  const int x = r.x;
  const int y = r.y + lift;
  const int w = r.w;
  if (renderer != nullptr) {
    draw_window_body(renderer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                     static_cast<float>(r.h), true);
    draw_window_header(renderer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       texts.title, close_hovered, static_cast<float>(kVersionHeaderH), true,
                       nullptr);
  }
  const float cx = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
  float hy = static_cast<float>(y) + 52.0f + 7.5f;
  const std::string headline = translated(texts.headline);
  const int headline_font = font_for(headline, -4);
  const int headline_w = text_width(headline_font, headline, 17);
  draw_icon(texts.icon, cx - static_cast<float>(headline_w + 39) / 2.0f, hy - 15.5f, 31.0f,
            {texts.icon_r, texts.icon_g, texts.icon_b, 255});
  const int headline_box = texts.headline_fixed_width ? 400 : w - 69;
  rect_text(headline_font, static_cast<int>(cx + 19.5f) - headline_box / 2,
            static_cast<int>(hy) - 17, headline_box, 34, headline, {239, 229, 210, 255}, 17, 5);
  hy += 21.5f;
  if (r.has_versions) hy = draw_version_box(x, w, hy, texts);

  const std::string footer = translated(texts.footer);
  const int footer_box = texts.headline_fixed_width ? 400 : w - 30;
  rect_text(font_for(footer, -4), static_cast<int>(cx) - footer_box / 2,
            static_cast<int>(hy + 7.5f) - 15, footer_box, 30, footer, {189, 181, 166, 255}, 15, 5);
  hy += 23.0f;
  const std::string closes = translated("The game closes and the launcher downloads it.");
  rect_text(font_for(closes, -4), static_cast<int>(cx) - (w - 30) / 2,
            static_cast<int>(hy + 5.5f) - 14, w - 30, 28, closes, {143, 137, 126, 255}, 14, 5);
  if (launch_failed) {
    const std::string failed = translated("The Launcher could not be started.");
    rect_text(font_for(failed, -4), x + 15, y + r.h - 60, w - 30, 16, failed, {224, 80, 80, 255},
              13, 5);
  }
}

void draw_version_button(int x, int y, int w, int h, const char* label, bool hovered, bool held,
                         bool primary) {
  auto* renderer = qm::shared::render::get_renderer();
  RgbaColor colour{244, 220, 158, 255};
  if (renderer != nullptr) {
    const RgbaColor base = draw_skin_button_bg(renderer, x, y, w, h, hovered, hovered && held, true,
                                               false);
    if (!hovered) colour = base;
  }
  if (primary) {
    outline(x, y, w, h, hovered ? RgbaColor{244, 220, 158, 230} : RgbaColor{212, 166, 74, 166});
    colour = hovered ? RgbaColor{255, 241, 200, 255} : RgbaColor{240, 208, 137, 255};
  }
  const std::string shown = to_upper_title(label);
  const int font = font_for(shown, -3);
  int size = 8;
  for (int candidate : {11, 10, 9}) {
    if (text_width(font, shown, candidate) <= w - 10) {
      size = candidate;
      break;
    }
  }
  rect_text(font, x, y + 1, w, h, shown, colour, size, 0);
}

}  // namespace qm::client::frontend
