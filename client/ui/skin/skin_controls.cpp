/*
 * Draws buttons, check boxes, icon buttons and tabs from the state flags passed in on each call,
 * holding no state of its own. A full button goes through draw_skin_button_bg first, because that
 * call both paints the state and hands back the label colour; the text is then fitted and drawn on
 * top. Check boxes take the opacity of their mark from ui_toggle_fade, which remembers flips by
 * position between frames. Layers are painted back to front, so the order of the draw calls
 * matters.
 */
#include "client/ui/skin/skin_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/skin_table.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kLabel{174, 166, 156, 255};

void draw_whole(IRenderer* r, const SkinPiece& piece, float x, float y, float w, float h,
                const RgbaColor& colour) {
  r->draw_image(piece.path, x, y, w, h, 0, 0, piece.texture_width, piece.texture_height, &colour,
                false, false, nullptr, 0.0f, 0.0f);
}

// The mask keeps the low 32 bits of the measurement, the part used as the width, before it is
// narrowed to int.
int label_width(const char* text, int size) {
  return static_cast<int>(qm::shared::text::measure_text(kSkinFont, text, size, false) &
                          0xFFFFFFFFu);
}

}  // namespace

RgbaColor shade_colour(const RgbaColor& c, bool lighten, int amount) {
  // The clamp keeps both formulas within 0..255, so the narrowing cast cannot wrap. With amount
  // 51, darkening takes 174 to 204 * 174 / 255 = 139; with amount 26, lightening takes it to 174 +
  // 81 * 26 / 255 = 182. Alpha passes through unchanged.
  const int a = std::clamp(amount, 0, 255);
  const auto shade = [&](int v) {
    return static_cast<std::uint8_t>(lighten ? v + (255 - v) * a / 255 : (255 - a) * v / 255);
  };
  return {shade(c.r), shade(c.g), shade(c.b), c.a};
}

RgbaColor draw_skin_button_bg(IRenderer* renderer, int x, int y, int w, int h, bool hovered,
                              bool pressed, bool enabled, bool active) {
  // A null renderer skips the painting only; the label colour is still worked out and returned.
  if (renderer != nullptr) {
    const RgbaColor edge = theme_recolour({40, 44, 46, 255});
    const RgbaColor face = theme_recolour({53, 58, 60, 255});
    renderer->fill_rect(x, y, w, h, &edge);
    renderer->fill_rect(x + 1, y + 1, w - 2, h - 2, &face);
  }
  const auto overlay = [&](RgbaColor c) {
    if (renderer != nullptr) renderer->fill_rect(x, y, w, h, &c);
  };
  // Disabled is tested first, so it overrides hover, press and active. The label is drawn after
  // the overlay and is not darkened by it, hence its own scaling to 153 / 255: red 174 becomes
  // 104.
  if (!enabled) {
    overlay({0, 0, 0, 102});
    return {static_cast<std::uint8_t>(kLabel.r * 153 / 255),
            static_cast<std::uint8_t>(kLabel.g * 153 / 255),
            static_cast<std::uint8_t>(kLabel.b * 153 / 255), kLabel.a};
  }
  // A press counts only together with hover: draw_skin_button passes the global mouse button
  // state, which would otherwise make every button look pressed at once.
  if (hovered && pressed) {
    overlay({0, 0, 0, 51});
    return shade_colour(kLabel, false, 51);
  }
  if (hovered || active) {
    overlay({255, 255, 255, 26});
    return shade_colour(kLabel, true, 26);
  }
  return kLabel;
}

int skin_button_label_size(const char* shown_label, int w) {
  // The 9 limits only the starting size; the loop may go on down to 7. A label still too wide at 7
  // is returned at that size, not cut.
  int size = std::clamp(ConfigManager::get().display.uiFontSize - 2, 9, 28);
  while (size > 7 && label_width(shown_label, size) > w - 6) --size;
  return size;
}

void draw_skin_button(IRenderer* renderer, const qm::shared::render::IntRect& rect,
                      const char* label, bool hovered, bool enabled, bool active) {
  const RgbaColor colour = draw_skin_button_bg(renderer, rect.x, rect.y, rect.width, rect.height,
                                               hovered, ui_left_mouse_down(), enabled, active);
  const std::string shown = to_upper_title(label);
  // An empty label still leaves the background drawn, only without text.
  if (shown.empty()) return;
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.size = skin_button_label_size(shown.c_str(), rect.width);
  qm::shared::text::draw_text_in_rect(kSkinFont, rect.x, rect.y, rect.width, rect.height,
                                      shown.c_str(), &style, 1 | 4);
}

void draw_skin_checkbox(IRenderer* renderer, int x, int y, int size, bool checked, bool hovered,
                        bool pressed) {
  if (renderer == nullptr) return;
  // The art is laid out on a 72-unit square. A size of 18 gives s = 0.25, so the mark is 8 pixels
  // wide and the hover image 13.
  const float s = static_cast<float>(size) / 72.0f;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const float fs = static_cast<float>(size);
  draw_nine_slice(renderer, skin::kCheckBg, fx, fy, fs, fs, kWhite, false, true, s, true);
  const float cx = fx + fs / 2.0f;
  const float cy = fy + fs / 2.0f;
  // The position is the fade's key, so a box that moves counts as new and shows its state at once,
  // without fading.
  const float f = ui_toggle_fade(x, y, checked);
  if (f > 0.0f) {
    const RgbaColor mark{255, 255, 255, static_cast<std::uint8_t>(std::floor(f * 255.0f))};
    const float side = 32.0f * s;
    draw_whole(renderer, skin::kCheckMark, cx - side / 2.0f, cy - side / 2.0f, side, side, mark);
  }
  if (!hovered) return;
  const float side = 52.0f * s;
  draw_whole(renderer, skin::kCheckHover, cx - side / 2.0f, cy - side / 2.0f, side, side, kWhite);
  // Reached only while hovered, so a press away from the box adds no shade.
  if (!pressed) return;
  const int r = static_cast<int>(std::lround(28.0f * s));
  const int icx = static_cast<int>(std::lround(cx));
  const int icy = static_cast<int>(std::lround(cy));
  const RgbaColor shade{0, 0, 0, 77};
  renderer->fill_rect(icx - r, icy - r, 2 * r, 2 * r, &shade);
}

void draw_skin_icon_button(IRenderer* renderer, int x, int y, int size, int kind, bool hovered,
                           bool pressed, bool enabled) {
  if (renderer == nullptr) return;
  const RgbaColor back = theme_recolour({43, 44, 45, 245});
  renderer->fill_rect(x, y, size, size, &back);
  if (enabled && hovered) {
    const RgbaColor over = pressed ? RgbaColor{0, 0, 0, 38} : RgbaColor{255, 255, 255, 13};
    renderer->fill_rect(x, y, size, size, &over);
  }
  const SkinPiece& icon = kind == 1 ? skin::kIconPlus : skin::kIconMinus;
  // The plus is 35 texture pixels tall, so this makes it 60% of the button. Both icons are 34 wide
  // and share the scale: at size 20 the plus is about 11.7 x 12 and the minus 11.7 x 5.1.
  const float k = static_cast<float>(size) * 0.6f / 35.0f;
  const float w = static_cast<float>(icon.texture_width) * k;
  const float h = static_cast<float>(icon.texture_height) * k;
  const float half = static_cast<float>(size) / 2.0f;
  const RgbaColor tint = enabled ? kWhite : RgbaColor{255, 255, 255, 90};
  draw_whole(renderer, icon, static_cast<float>(x) + half - w / 2.0f,
             static_cast<float>(y) + half - h / 2.0f, w, h, tint);
}

void draw_tab_glow(IRenderer* renderer, float cx, float label_width_px, float y, float height,
                   bool inactive) {
  if (renderer == nullptr) return;
  RgbaColor c = theme_accent_colours()[2];
  if (inactive) c.a = 114;
  const float glow_w = label_width_px + 44.0f;
  renderer->draw_image(skin::kTabGlow, cx - glow_w / 2.0f, y, glow_w, height, 0, 0, 256, 100, &c,
                       false, false, nullptr, 0.0f, 0.0f);
  // An inactive tab gets the fainter glow but no underline.
  if (inactive) return;
  const float r = label_width_px + 26.0f;
  const float half = r / 2.0f;
  const float cap = std::min(half, 6.0f);
  const float line_y = y + height - 1.5f;
  // The underline is cut in three so that its ends keep their width while the middle stretches. A
  // 60-pixel label gives r = 86: two caps of 6 around a middle of 74.
  const auto piece = [&](float px, float pw, int sx, int sw) {
    renderer->draw_image(skin::kTabLine, px, line_y, pw, 2.0f, sx, 0, sw, 6, &c, false, false,
                         nullptr, 0.0f, 0.0f);
  };
  piece(cx - half, cap, 0, 48);
  piece(cx - half + cap, r - 2.0f * cap, 48, 32);
  piece(cx - half + r - cap, cap, 80, 48);
}

void draw_tab_arrow(IRenderer* renderer, float x, float y, float height) {
  if (renderer == nullptr) return;
  const RgbaColor c = theme_accent_colours()[2];
  // x is the arrow's centre. The height is 6 * 10 / 22, which keeps the proportions of the 22 x 10
  // image.
  renderer->draw_image(skin::kTabArrow, x - 3.0f, y + height + 0.5f, 6.0f, 2.7272727f, 0, 0, 22,
                       10, &c, false, false, nullptr, 0.0f, 0.0f);
}
