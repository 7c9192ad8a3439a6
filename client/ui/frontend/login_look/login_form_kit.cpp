/*
 * Draws the front end's shared controls and works out the layout of the bottom menu. Text goes
 * through the styled-text functions and framed pieces through the renderer, while icons and
 * gradients are sent as vertices straight to the SFML target. The renderer and the target are
 * looked up on each call, and the parts that need them are skipped when they are missing. Menu
 * layout and menu drawing both rely on login_menu_item_width, so the rectangles and the drawn
 * items stay in step.
 */
#include "client/ui/frontend/login_look/login_form_kit.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/nine_slice.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/ui/frontend/login_look/login_textures.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr std::uint8_t kLeftTop = 0;
constexpr std::uint8_t kMiddleLeft = 4;
constexpr std::uint8_t kCentred = 5;
constexpr int kShadowEffect = 5;
// The space between two menu items. The 104 in login_menu_buttons_layout is four of these gaps, so
// a new gap or a different number of items must change that figure as well.
constexpr int kMenuGap = 26;
// Ten pixels of icon and four of space before the label.
constexpr int kMenuIconRoom = 14;

// The position in this table is the k taken by the layout and drawing functions. A null icon gives
// a plain text item.
constexpr LoginMenuEntry kMenu[kLoginMenuItemCount] = {
    {"Create Account", nullptr, 8},
    {"Config", "sprites/login/icon_config.png", 13},
    {"Discord", "sprites/login/icon_discord.png", 9},
    {"Website", "sprites/login/icon_web.png", 10},
    {"Exit", nullptr, 6},
};

const RgbaColor kMenuLit{240, 220, 176, 255};
const RgbaColor kMenuIdle{158, 145, 126, 255};

int screen_w() { return qm::shared::render::get_screen_layout().logical_width; }
int screen_h() { return qm::shared::render::get_screen_layout().logical_height; }

// Null when there is no renderer, no SFML implementation behind it or no target, so callers test
// the result before drawing.
sf::RenderTarget* current_target() {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return nullptr;
  qm::shared::render::SFMLRenderer* impl = r->get_impl();
  return impl != nullptr ? impl->current_target() : nullptr;
}

sf::Color to_sf(const RgbaColor& c) { return sf::Color(c.r, c.g, c.b, c.a); }

int width_of(int font, const char* s, int size) {
  if (s == nullptr) return 0;
  // The width is taken from the low 32 bits of the measured result; the mask drops the upper half.
  // The font goes through font_for_text just as it does when the label is drawn, otherwise the
  // measured and drawn widths could differ.
  return static_cast<int>(text::measure_text(font_for_text(font, s), s, size, false) & 0xFFFFFFFFu);
}

// Expects a font already chosen for the string. Fractions of a pixel are cut off, so 2.9 becomes
// 2.
void draw_in_rect(int font, float x, float y, float w, float h, const char* s, int size,
                  const RgbaColor& colour, std::uint8_t alignment, int effect = kShadowEffect,
                  float opacity = 1.0f) {
  text::TextStyle style;
  style.color = colour;
  style.effect = effect;
  style.size = size;
  style.opacity = opacity;
  text::draw_text_in_rect(font, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                          static_cast<int>(h), s, &style, alignment);
}

// Both the width and the drawing of a menu item ask this, so an icon that fails to load leaves no
// blank space beside its label.
bool icon_loads(const char* path) { return path != nullptr && login_icon_image(path) != nullptr; }

}  // namespace

int bottom_bar_top() { return screen_h() - kBottomBarHeight; }

// Takes its vertical place from the bar alone; the caller chooses the horizontal span, and the
// alignment places the text within it. A null string draws nothing.
void draw_bottom_bar_text(int x, int width, const char* s, int font, int size,
                          const RgbaColor& colour, std::uint8_t alignment) {
  if (s == nullptr) return;
  draw_in_rect(font_for_text(font, s), static_cast<float>(x), static_cast<float>(bottom_bar_top()),
               static_cast<float>(width), kBottomBarHeight, s, size, colour, alignment);
}

// Font and size must match those in draw_login_menu_item, or the centred labels drift from their
// rectangles.
int measure_menu_label(const char* s) { return width_of(-3, s, 10); }
int measure_version_text(const char* s) { return width_of(-4, s, 12); }

// Stretches the whole texture over the rectangle as two triangles. The vertex colour multiplies
// the texture, so a white icon takes on the given tint. Texture coordinates are in pixels, hence
// the size lookup.
void draw_login_icon(const char* path, float x, float y, float w, float h,
                     const RgbaColor& colour) {
  sf::RenderTarget* target = current_target();
  if (target == nullptr || path == nullptr) return;
  const sf::Texture* texture = login_icon_texture(path);
  if (texture == nullptr) return;
  const sf::Vector2u size = texture->getSize();
  const float tw = static_cast<float>(size.x);
  const float th = static_cast<float>(size.y);
  const sf::Color c = to_sf(colour);
  sf::Vertex quad[6] = {
      {{x, y}, c, {0, 0}},         {{x + w, y}, c, {tw, 0}}, {{x + w, y + h}, c, {tw, th}},
      {{x, y}, c, {0, 0}},         {{x + w, y + h}, c, {tw, th}}, {{x, y + h}, c, {0, th}},
  };
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = texture;
  target->draw(quad, 6, sf::Triangles, states);
}

// An index out of range gives the nearest entry, whereas the width function returns 0 and the
// layout function an empty rectangle.
const LoginMenuEntry& login_menu_entry(int k) {
  return kMenu[std::clamp(k, 0, kLoginMenuItemCount - 1)];
}

int login_menu_item_width(int k) {
  if (k < 0 || k >= kLoginMenuItemCount) return 0;
  const LoginMenuEntry& e = kMenu[k];
  // Measured in upper case because that is how the label is drawn.
  const int label = measure_menu_label(to_upper_title(e.label).c_str());
  return label + (icon_loads(e.icon) ? kMenuIconRoom : 0);
}

// Centres the row of items and gives each one half a gap on either side, so neighbouring
// rectangles touch without overlapping. With widths 100, 50, 60, 60 and 30 on a 1024-pixel screen,
// row is 404 and left is 310; item 0 then covers 297 to 423 and item 1 starts at 423.
cc::rectangle login_menu_buttons_layout(int k) {
  if (k < 0 || k >= kLoginMenuItemCount) return {};
  int widths[kLoginMenuItemCount];
  int sum = 0;
  for (int i = 0; i < kLoginMenuItemCount; ++i) {
    widths[i] = login_menu_item_width(i);
    sum += widths[i];
  }
  const int row = 104 + sum;
  const int left = (screen_w() - row) / 2;
  // Starting half a gap early puts the first item's content, not its rectangle, at left.
  int x = left - kMenuGap / 2;
  for (int j = 0; j < k; ++j) x += widths[j] + kMenuGap;
  return {x, bottom_bar_top(), widths[k] + kMenuGap, kBottomBarHeight};
}

void draw_login_menu_item(int k, const cc::rectangle& rect, bool hovered) {
  if (k < 0 || k >= kLoginMenuItemCount) return;
  const LoginMenuEntry& e = kMenu[k];
  const RgbaColor colour = hovered ? kMenuLit : kMenuIdle;
  // Centring takes off the half gap that the layout added: in a rectangle 126 wide at 297, a
  // 100-pixel item starts at 310.
  int x0 = rect.x + (rect.w - login_menu_item_width(k)) / 2;
  if (icon_loads(e.icon)) {
    // A 10-pixel icon starting 20 pixels above the screen's bottom edge sits in the middle of the
    // 30-pixel bar.
    draw_login_icon(e.icon, static_cast<float>(x0), static_cast<float>(screen_h() - 20), 10, 10,
                    colour);
    x0 += kMenuIconRoom;
  }
  const std::string label = to_upper_title(e.label);
  // The label gets what is left of the rectangle after the icon, so its right edge doesn't move.
  draw_bottom_bar_text(x0, rect.x + rect.w - x0, label.c_str(), -3, 10, colour, kMiddleLeft);
}

// Emits a top and a bottom vertex for each stop, the order a triangle strip needs. Positions are
// fractions of w and should rise from stop to stop, or the strip folds back over itself. A single
// stop gives two vertices, too few for a triangle.
std::vector<StripVertex> gradient_strip_vertices(float x, float y, float w, float h,
                                                 StripColour rgb,
                                                 const std::vector<GradientStop>& stops) {
  std::vector<StripVertex> out;
  out.reserve(stops.size() * 2);
  for (const GradientStop& s : stops) {
    const float a = std::clamp(s.alpha, 0.0f, 1.0f);
    // Adding 0.5 before the floor rounds to the nearest step: an alpha of 0.5 becomes 128.
    const auto alpha = static_cast<std::uint8_t>(std::floor(a * 255.0f + 0.5f));
    const RgbaColor c{rgb.r, rgb.g, rgb.b, alpha};
    const float px = x + w * s.position;
    out.push_back({px, y, c});
    out.push_back({px, y + h, c});
  }
  return out;
}

void draw_gradient_strip(float x, float y, float w, float h, StripColour rgb,
                         const std::vector<GradientStop>& stops, StripBlend blend) {
  if (stops.empty()) return;
  sf::RenderTarget* target = current_target();
  if (target == nullptr) return;
  sf::VertexArray strip(sf::TriangleStrip);
  for (const StripVertex& v : gradient_strip_vertices(x, y, w, h, rgb, stops)) {
    strip.append(sf::Vertex({v.x, v.y}, to_sf(v.colour)));
  }
  // The additive mode keeps the full background and adds the colour scaled by its alpha, so it can
  // brighten but not darken.
  const sf::BlendMode mode =
      blend == StripBlend::additive
          ? sf::BlendMode(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add)
          : sf::BlendAlpha;
  target->draw(strip, sf::RenderStates(mode));
}

// Paints from back to front: body, two side ornaments, overlay, pressed shade, label. A disabled
// button ignores hovering, and with it pressing.
void draw_login_button(const cc::rectangle& rect, const char* label, bool hovered, bool pressed,
                       bool enabled) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const bool lit = hovered && enabled;
  const float x = static_cast<float>(rect.x);
  const float y = static_cast<float>(rect.y);
  const float w = static_cast<float>(rect.w);
  const float h = static_cast<float>(rect.h);
  draw_nine_slice_piece(r, "sprites/login/hrlogin_btn.png", 518, 170, 32, 32, 32, 32, x, y, w, h,
                        0.12f, RgbaColor{58, 53, 40, 255});
  // The ornaments are 4 pixels taller than the button and keep the picture's 148 to 160
  // proportions: a height of 36 gives 40 by 37. Each sticks out 6 pixels at its side and 2 above
  // and below.
  const float bh = h + 4.0f;
  const float bw = bh * 148.0f / 160.0f;
  const RgbaColor white{255, 255, 255, 255};
  r->draw_image("sprites/login/hrlogin_btn_border.png", x - 6, y - 2, bw, bh, 0, 0, 148, 160,
                &white, false, false, nullptr, 0, 0);
  r->draw_image("sprites/login/hrlogin_btn_border.png", x + w - bw + 6, y - 2, bw, bh, 0, 0, 148,
                160, &white, true, false, nullptr, 0, 0);
  // Unlit, the overlay is drawn at 153 of 255, or 60 percent.
  const RgbaColor plate{255, 255, 255, static_cast<std::uint8_t>(lit ? 255 : 153)};
  r->draw_image("sprites/login/hrlogin_btn_over.png", x + 8, y + 2, w - 16, h - 4, 0, 0, 508, 158,
                &plate, false, false, nullptr, 0, 0);
  // The shade needs hovering as well, so it goes away when the pointer leaves a button that is
  // still held down.
  if (lit && pressed) {
    const RgbaColor shade{0, 0, 0, 64};
    r->fill_rect(rect.x + 4, rect.y + 4, rect.w - 8, rect.h - 8, &shade);
  }
  const RgbaColor colour = lit       ? RgbaColor{255, 241, 208, 255}
                           : enabled ? RgbaColor{234, 217, 176, 255}
                                     : RgbaColor{150, 140, 120, 255};
  const std::string upper = to_upper_title(label != nullptr ? label : "");
  draw_in_rect(font_for_text(-3, upper.c_str()), x, y, w, h, upper.c_str(), 13, colour, kCentred);
}

// Layers the field from back to front: frame, focus ring and glow, icon, separator, hint, then the
// typed text. A focused box gets the ring and glow at full strength; one that is merely
// highlighted gets about half.
void draw_login_input_field(const cc::rectangle& rect, const cc::textbox& box,
                            const char* icon_path, float factor, const char* hint,
                            bool pass_through) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const bool focused = box.is_focused();
  const bool active = focused || box.is_highlighted();
  const float x = static_cast<float>(rect.x);
  const float y = static_cast<float>(rect.y);
  const float w = static_cast<float>(rect.w);
  const float h = static_cast<float>(rect.h);
  const RgbaColor white{255, 255, 255, 255};
  draw_nine_slice_piece(r, "sprites/login/hrlogin_input.png", 64, 64, 18, 18, 18, 18, x, y, w, h,
                        0.25f, white);
  if (active) {
    draw_nine_slice_piece(r, "sprites/login/hrlogin_focus.png", 64, 64, 12, 12, 12, 12, x - 2,
                          y - 2, w + 4, h + 4, 0.25f,
                          RgbaColor{255, 255, 255, static_cast<std::uint8_t>(focused ? 255 : 128)});
    const RgbaColor glow{217, 181, 106, static_cast<std::uint8_t>(focused ? 140 : 64)};
    // The glow fills the lower 65 percent of the field: for a height of 40 it starts 14 pixels
    // down and is 26 tall.
    r->draw_image("sprites/login/hrlogin_glow.png", x + 4, y + 0.35f * h, w - 8, 0.65f * h, 0, 0,
                  256, 64, &glow, false, false, nullptr, 0, 0);
  }
  // Only the width follows factor. The difference is split about an 11-pixel slot, so the icon's
  // centre stays at x + 12.5: a factor of 2 gives a width of 22 starting at x + 1.5.
  const float iw = 11.0f * factor;
  draw_login_icon(icon_path, (11.0f - iw) / 2.0f + x + 7.0f, (h - 11.0f) / 2.0f + y, iw, 11.0f,
                  RgbaColor{200, 168, 90, 255});
  const RgbaColor separator{200, 168, 90, 32};
  r->fill_rect(rect.x + 22, rect.y + 5, 1, rect.h - 10, &separator);
  const std::string shown = box.display_text();
  // The hint depends on what the box displays and is placed by the box's own rectangle, not by the
  // frame. It is drawn without the shadow effect.
  if (shown.empty() && hint != nullptr && *hint != '\0') {
    const cc::rectangle inner = box.screen_rect();
    draw_in_rect(-4, static_cast<float>(inner.x + 6), static_cast<float>(inner.y),
                 static_cast<float>(inner.w - 6), static_cast<float>(inner.h), hint, 12,
                 RgbaColor{200, 192, 176, 115}, kMiddleLeft, 0);
  }
  text::TextStyle style;
  style.color = RgbaColor{236, 230, 220, 255};
  style.size = 13;
  style.effect = kShadowEffect;
  // Copied after size and effect are set, so the two styles differ in colour alone.
  text::TextStyle second = style;
  second.color = RgbaColor{240, 100, 100, 255};
  // The box draws its own shown text (stars for a password); no label is
  // passed, so the typed text is never drawn a second time in the clear.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  text_input_manager::draw_input(box, now, style, second, "", 0, 0, true, false, pass_through, 0,
                                 false, -4);
}

void draw_login_label(const cc::rectangle& rect, const char* label, bool hovered) {
  const std::string upper = to_upper_title(label != nullptr ? label : "");
  draw_in_rect(font_for_text(-3, upper.c_str()), static_cast<float>(rect.x),
               static_cast<float>(rect.y), static_cast<float>(rect.w), static_cast<float>(rect.h),
               upper.c_str(), 10, hovered ? kMenuLit : kMenuIdle, kCentred);
}

// Darkens the left side in two joined quads: alpha falls from 209 to 158 over the first 62 percent
// of the width, then to 0 at the right edge. A width of 500 puts the join at 310. Both quads use
// the same colour there, which hides the seam, and the shade ends at the top of the bottom bar.
void draw_login_panel_shade(int width) {
  sf::RenderTarget* target = current_target();
  if (target == nullptr || width <= 0) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(bottom_bar_top());
  const float mid = 0.62f * w;
  const sf::Color a0(4, 5, 8, 209);
  const sf::Color a1(4, 5, 8, 158);
  const sf::Color a2(4, 5, 8, 0);
  const sf::Vertex v[12] = {
      {{0, 0}, a0},   {{mid, 0}, a1}, {{mid, h}, a1}, {{0, 0}, a0},   {{mid, h}, a1}, {{0, h}, a0},
      {{mid, 0}, a1}, {{w, 0}, a2},   {{w, h}, a2},   {{mid, 0}, a1}, {{w, h}, a2},   {{mid, h}, a1},
  };
  target->draw(v, 12, sf::Triangles, sf::RenderStates(sf::BlendAlpha));
}

// The title is drawn before the renderer is checked, so without a renderer just the line is
// skipped. That line sits one pixel below the 20-pixel text box and covers 60 percent of w: 180
// pixels for a width of 300.
void draw_login_tab_title(int x, int y, int w, const char* title) {
  const std::string upper = to_upper_title(title != nullptr ? title : "");
  draw_in_rect(font_for_text(-3, upper.c_str()), static_cast<float>(x), static_cast<float>(y),
               static_cast<float>(w), 20, upper.c_str(), 16, RgbaColor{232, 220, 192, 255},
               kLeftTop);
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const RgbaColor white{255, 255, 255, 255};
  r->draw_image("sprites/effects/hrui_tab_line.png", static_cast<float>(x),
                static_cast<float>(y + 21), 0.6f * static_cast<float>(w), 2, 0, 0, 128, 6, &white,
                false, false, nullptr, 0, 0);
}
