/*
 * Draws the bar along the bottom of the front-end screens, the version banner in it and the
 * pulsing update link just above it. The texts and the link's box are worked out again on each
 * call from the screen size and the update state, and the drawing code and the rectangles given to
 * callers share those functions, so they stay in step. Drawing the banner also starts the update
 * check.
 */
#include "client/ui/frontend/login_look/login_bottom_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/ui/frontend/login_look/login_form_kit.h"

namespace {

using qm::shared::render::RgbaColor;
namespace fe = qm::client::frontend;

constexpr float kSwirlWidth = 212.06897f;
constexpr float kBorderRise = 2.0689654f;
constexpr float kBorderHeight = 3.1034482f;
constexpr char kChecking[] = "Checking version...";

float screen_w() { return static_cast<float>(qm::shared::render::get_screen_layout().logical_width); }
float screen_h() {
  return static_cast<float>(qm::shared::render::get_screen_layout().logical_height);
}

float text_width(int font, const std::string& s, int size) {
  // Measures with the font the drawing code will switch to, and keeps the low 32 bits of the
  // result as the width.
  return static_cast<float>(
      qm::shared::text::measure_text(font_for_text(font, s.c_str()), s.c_str(), size, false) &
      0xFFFFFFFFu);
}

}  // namespace

void draw_login_bottom_bar() {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const float w = screen_w();
  const float top = screen_h() - kBottomBarHeight;
  const RgbaColor body{16, 17, 19, 242};
  r->fill_rect(0, static_cast<int>(top), static_cast<int>(w), kBottomBarHeight, &body);
  RgbaColor glow = theme_title_colour(RgbaColor{20, 120, 190, 255});
  // Set after the theme call, so the glow stays faint at 15 whatever alpha the theme returns.
  glow.a = 15;
  r->draw_image("sprites/login/hrbar_glow.png", 0, top, w, kBottomBarHeight, 0, 0, 512, 8, &glow,
                false, false, nullptr, 0, 0);
  const float t = ui_time_seconds();
  const RgbaColor white{255, 255, 255, 255};
  const RgbaColor accent = theme_accent_light(RgbaColor{142, 203, 229, 255});
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? 0.0f : w - kSwirlWidth;
    const bool mirrored = side == 1;
    r->draw_image("sprites/login/hrbar_swirl_shadow.png", x, top, kSwirlWidth, kBottomBarHeight, 0,
                  0, 411, 58, &white, mirrored, false, nullptr, 0, 0);
    // The last two values move with time, reaching -1.0 and -0.4 at t = 5, while the shadow under
    // it stays still.
    r->draw_image("sprites/login/hrbar_swirl.png", x, top, kSwirlWidth, kBottomBarHeight, 0, 0,
                  820, 116, &accent, mirrored, false, "sprites/effects/hrui_tribal_light.png",
                  -0.2f * t, 0.1f - 0.1f * t);
  }
  // Drawn last so it lies over the bar's top edge: it starts about 2.07 above and ends about 1.03
  // below.
  r->draw_image("sprites/login/hrbar_border.png", 0, top - kBorderRise, w, kBorderHeight, 0, 0, 512,
                12, &white, false, false, nullptr, 0, 0);
}

std::string version_banner_text() {
  const std::string installed = fe::installed_client_version();
  // The installed version wins even while the check still runs; v1.2 and 1.2 both show as Version
  // 1.2.
  if (!installed.empty()) {
    return "Version " + (installed[0] == 'v' ? installed.substr(1) : installed);
  }
  return fe::update_check_done() ? "Version unknown" : kChecking;
}

cc::rectangle version_text_rect() {
  const std::string s = version_banner_text();
  // The banner text starts at x 10, so starting at 6 with 8 added leaves 4 pixels on either side.
  return {6, bottom_bar_top(), measure_version_text(s.c_str()) + 8, kBottomBarHeight};
}

void draw_version_banner(bool hovered) {
  // Called on each draw, before the text that depends on the check is read.
  fe::start_update_check(0);
  const std::string s = version_banner_text();
  const RgbaColor colour = s == kChecking ? RgbaColor{169, 173, 179, 255}
                           : hovered      ? RgbaColor{240, 220, 176, 255}
                                          : RgbaColor{242, 242, 242, 255};
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 5;
  style.size = 12;
  const int h = static_cast<int>(screen_h());
  qm::shared::text::draw_text_in_rect(font_for_text(-4, s.c_str()), 10, h - kBottomBarHeight,
                                      static_cast<int>(screen_w()) / 2, kBottomBarHeight, s.c_str(),
                                      &style, 4);
  if (!hovered) return;
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const RgbaColor line{240, 220, 176, 178};
  r->fill_rect(10, h - 9, static_cast<int>(text_width(-4, s, 12)), 1, &line);
}

bool login_update_check_state() { return fe::update_check_state(); }

std::string update_link_text() {
  const std::string v = fe::available_client_version();
  if (v.empty()) return "A new version is available. Click here to update.";
  return "A new version (" + v + ") is available. Click here to update.";
}

// The box is 70 wider than its text but leaves at least 20 pixels at each screen side. At width
// 800, a text of 300 gives w 370 and x 215, and one of 900 gives w 760 and x 20. Its bottom edge
// lies 2 pixels above the bar's border.
UpdateLinkBox update_link_box() {
  const float w = screen_w();
  const float tw = text_width(-4, update_link_text(), 13);
  UpdateLinkBox b;
  b.text_width = tw;
  b.w = std::min(tw + 70.0f, w - 40.0f);
  b.x = (w - b.w) / 2.0f;
  b.y = screen_h() - kBottomBarHeight - kBorderRise - 23.0f - 2.0f;
  b.h = 23.0f;
  return b;
}

cc::rectangle update_link_rect() {
  const UpdateLinkBox b = update_link_box();
  return {static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w),
          static_cast<int>(b.h)};
}

void draw_update_link(bool hovered) {
  const std::string s = update_link_text();
  const UpdateLinkBox b = update_link_box();
  const float tl = screen_w() / 2.0f - b.text_width / 2.0f;
  const auto ms = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  constexpr float kTwoPi = 6.2831853f;
  // The pulse runs between 0.55 and 1 every 1400 ms, with 1 at 0 ms and 0.55 at 700 ms. The modulo
  // is taken on integers first, so a long uptime doesn't coarsen the float.
  const float u =
      (0.5f * std::cos(kTwoPi * static_cast<float>(ms % 1400) / 1400.0f) + 0.5f) * 0.45f + 0.55f;
  draw_gradient_strip(b.x, b.y, b.w, 23, {16, 12, 6}, {{0, 0}, {0.12f, 0.84f}, {0.88f, 0.84f}, {1, 0}},
                      StripBlend::alpha);
  for (float line_y : {b.y, b.y + 22.0f}) {
    draw_gradient_strip(b.x, line_y, b.w, 1, {255, 201, 77}, {{0, 0}, {0.5f, 0.5f * u + 0.35f}, {1, 0}},
                        StripBlend::alpha);
  }
  draw_login_icon("sprites/login/icon_download.png", tl - 15, b.y + 7, 9, 9,
                  RgbaColor{255, 201, 77, 255});
  qm::shared::text::TextStyle style;
  style.color = hovered ? RgbaColor{255, 241, 196, 255} : RgbaColor{255, 201, 77, 255};
  style.effect = 5;
  style.size = 13;
  style.opacity = 0.3f * u + 0.7f;
  qm::shared::text::draw_text_in_rect(font_for_text(-4, s.c_str()), static_cast<int>(b.x),
                                      static_cast<int>(b.y), static_cast<int>(b.w),
                                      static_cast<int>(b.h), s.c_str(), &style, 5);
  // A 40-pixel sheen crosses the text every 3.2 seconds, starting 20 pixels before it and ending
  // 20 pixels after it. With a text of 300 on an 800 screen, sx runs from 190 to 570.
  const float sx =
      (static_cast<float>(ms % 3200) / 3200.0f) * (b.text_width + 80.0f) + tl - 60.0f;
  draw_gradient_strip(sx, b.y + 1, 40, 21, {255, 240, 200}, {{0, 0}, {0.5f, 0.35f}, {1, 0}},
                      StripBlend::additive);
}
