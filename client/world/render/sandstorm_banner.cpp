/*
 * Paints a timed ribbon near the top of the screen when the weather layer reports a transition. On
 * each call the draw function reads the clock, asks for the transition's state and derives its
 * fades, slide and pulse from the elapsed time, so no animation state is kept between frames. The
 * streaks work the same way: a fixed table of rows plus the current time gives each position.
 * Painting goes from back to front: glow, ribbon and edges, sand, texts, then badge and icon.
 */
#include "client/world/render/sandstorm_banner.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/effects/weather/light_focus.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/ui_theme.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/banner_text.h"
#include "client/world/render/invasion_hud.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr float kTwoPi = 6.28318530718f;
constexpr int kStreakRows = 78;
constexpr RgbaColor kGlowSand{230, 170, 90, 255};
constexpr RgbaColor kRibbonBrown{92, 52, 20, 255};
constexpr RgbaColor kBadgeBrown{68, 45, 23, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr char kWeatherIcon[] = "sprites/interface/minimap_weather_polvo.png";
constexpr float kBadgeSize = 47.0f;
constexpr float kIconSide = 34.78f;

struct StreakRow {
  float phase;
  float height;
  float size;
  float wobble;
};

// Evenly spread rows: the additive recurrence of the four-dimensional
// golden ratio fills the unit cube without clumps.
const std::array<StreakRow, kStreakRows>& streak_rows() {
  static const std::array<StreakRow, kStreakRows> rows = [] {
    // g is the positive root of g^5 = g + 1. Its inverse powers are the four steps, about 0.857,
    // 0.734, 0.629 and 0.539. Row 0 adds them to 0.5 and keeps the fractions, giving phase 0.357,
    // height 0.234, size 0.129 and a wobble of 0.039 turns.
    constexpr double g = 1.1673039782614187;
    const double steps[4] = {1.0 / g, 1.0 / (g * g), 1.0 / (g * g * g), 1.0 / (g * g * g * g)};
    std::array<StreakRow, kStreakRows> out{};
    for (int i = 0; i < kStreakRows; ++i) {
      double v[4];
      for (int d = 0; d < 4; ++d) {
        const double x = 0.5 + steps[d] * (i + 1);
        v[d] = x - std::floor(x);
      }
      out[static_cast<std::size_t>(i)] = {static_cast<float>(v[0]), static_cast<float>(v[1]),
                                          static_cast<float>(v[2]),
                                          static_cast<float>(v[3] * kTwoPi)};
    }
    return out;
  }();
  return rows;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Starts fast and settles gently: 0.5 gives 0.875. Inputs past 1 stay at 1, so callers can pass an
// ever-growing time.
float ease_out_cubic(float v) {
  const float rest = 1.0f - clamp01(v);
  return 1.0f - rest * rest * rest;
}

// Puts all streaks in one vertex array, two triangles each, so they cost a single draw call. It
// needs the SFML target and draws nothing without one; the renderer pointer itself must not be
// null.
void draw_streaks(qm::shared::render::IRenderer* renderer, const std::vector<SandStreak>& streaks) {
  qm::shared::render::SFMLRenderer* impl = renderer->get_impl();
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr || streaks.empty()) return;
  sf::VertexArray vertices(sf::Triangles);
  for (const SandStreak& s : streaks) {
    const sf::Color c(s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    const sf::Vector2f a(s.left, s.top);
    const sf::Vector2f b(s.left + s.width, s.top);
    const sf::Vector2f d(s.left, s.top + s.height);
    const sf::Vector2f e(s.left + s.width, s.top + s.height);
    for (const sf::Vector2f& p : {a, b, e, a, e, d}) vertices.append(sf::Vertex(p, c));
  }
  target->draw(vertices, sf::RenderStates(sf::BlendAlpha));
}

}  // namespace

SandstormBannerState sandstorm_banner_state(std::uint32_t now_ms) {
  std::uint32_t elapsed = 0;
  bool approaching = true;
  if (!get_light_transition(now_ms, elapsed, approaching)) return {};
  return {true, elapsed, approaching};
}

std::vector<SandStreak> sand_streaks(float cx, float cy, float r, float s, float a, float z) {
  // Rounds to the nearest count, so s = 0.5 gives 39 streaks and s = 0 none. The cap at
  // kStreakRows keeps the index below inside the table.
  const int n = std::min({static_cast<int>(78.0f * s + 0.5f), 260, kStreakRows});
  std::vector<SandStreak> out;
  if (n <= 0) return out;
  out.reserve(static_cast<std::size_t>(n));
  const auto& rows = streak_rows();
  for (int i = 0; i < n; ++i) {
    const StreakRow& row = rows[static_cast<std::size_t>(i)];
    // Larger rows move faster, from about 0.09 to 0.26 crossings a second, which gives the sand
    // depth. The fraction of the travel wraps each streak back to the start.
    const float travel = (row.size * 0.5f + 0.25f) * z * 0.35f + row.phase;
    const float f = travel - std::floor(travel);
    // The right end runs from 20 pixels left of the ribbon to 20 pixels right of it as f goes from
    // 0 to 1.
    const float right = (2.0f * r + 40.0f) * f + cx - r - 20.0f;
    const float length = row.size * 4.0f + 1.5f;
    const float top = 22.0f * row.height + cy - 11.0f + 2.0f * std::sin(2.0f * z + row.wobble);
    // Fades over the first and last sixth of the path, so the jump from f = 1 back to 0 is
    // invisible; f = 0.1 gives 0.6.
    const float edge_fade = std::min({1.0f, 6.0f * f, 6.0f * (1.0f - f)});
    // The clamp keeps the later conversion to a byte within range.
    const float alpha = clamp01(0.8f * a * edge_fade * (row.size * 0.5f + 0.35f));
    const RgbaColor colour{static_cast<std::uint8_t>(226.0f + 11.6f * row.size),
                           static_cast<std::uint8_t>(190.0f + 22.0f * row.size),
                           static_cast<std::uint8_t>(140.0f + 34.0f * row.size),
                           static_cast<std::uint8_t>(alpha * 255.0f)};
    out.push_back({right - length, top, length, row.size > 0.7f ? 0.9f : 0.6f, colour});
  }
  return out;
}

void draw_sandstorm_banner(qm::shared::render::IRenderer* renderer) {
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const SandstormBannerState state = sandstorm_banner_state(now);
  if (!state.due || renderer == nullptr) return;

  const auto e = static_cast<float>(state.elapsed_ms);
  const float g = ease_out_cubic(e / 400.0f);
  // The smaller of fade-in and fade-out wins. Fade-out begins at 6800 ms, and at 7400 ms it has
  // reached 0.5.
  const float a = std::min(clamp01((static_cast<float>(kSandstormBannerMs) - e) / 1200.0f), g);
  const float s = ease_out_cubic(e / 650.0f);
  // Wrapping each hour keeps the float precise. Unwrapped, a clock of over four million seconds
  // would advance in half-second steps and the sand would stutter.
  const float z = static_cast<float>(now % 3600000u) / 1000.0f;
  const float q = std::sin(2.2f * z) * 0.5f + 0.5f;

  const std::string title = translated_text(state.approaching ? "A Sandstorm" : "The sandstorm");
  const std::string line =
      translated_text(state.approaching ? "is approaching..." : "is calming down");
  const int font = cc::loaded_font_or_default(-4);
  // Measured after translation, with sizes 14 and 12 that must match those passed to
  // draw_banner_text below.
  const int w1 = text_advance_width(font, title, 14);
  const int w2 = text_advance_width(font, line, 12);

  const float cx = static_cast<float>(qm::shared::render::get_screen_layout().logical_width) / 2.0f;
  const float cy = 69.5f - 8.0f * (1.0f - g);
  RecolorScope recolour(true);

  draw_centred_picture(renderer, ribbon_look::kGlowPath, cx, cy, 2.0f * (q * 0.25f + 1.55f) * 23.5f,
                       128, banner_alpha(kGlowSand, a * 0.33f * (q * 0.3f + 0.7f)));

  // The wider text sets both halves, so the ribbon stays symmetrical around the icon. At s = 0
  // just the centre gap remains.
  const float r = static_cast<float>(std::max(w1, w2)) * s + 44.0f * s + ribbon_look::kCentreGap;
  const RgbaColor ribbon = banner_alpha(kRibbonBrown, 0.63f * a);
  renderer->draw_image(ribbon_look::kRibbonPath, cx - r, cy - 13.0f, 2.0f * r, 26.0f, 0, 0, 32, 256,
                       &ribbon, false, false, nullptr, 0.0f, 0.0f);
  const RgbaColor edge = banner_alpha(ribbon_look::kEdgeGold, 0.567f * a);
  const int edge_x = static_cast<int>(cx - 0.92f * r);
  const int edge_w = static_cast<int>(1.84f * r);
  renderer->fill_rect(edge_x, static_cast<int>(cy - 13.0f), edge_w, 1, &edge);
  // One pixel up from cy + 13, so the line lies inside the 26-pixel ribbon.
  renderer->fill_rect(edge_x, static_cast<int>(cy + 13.0f) - 1, edge_w, 1, &edge);

  draw_streaks(renderer, sand_streaks(cx, cy, r, s, a, z));

  // Both texts start 18 pixels nearer the icon and slide outwards as s reaches 1.
  const float gap = ribbon_look::kCentreGap - 18.0f * (1.0f - s);
  const int row_top = static_cast<int>(cy - 13.0f);
  draw_banner_text(font, static_cast<int>(cx - gap - static_cast<float>(w1)), row_top, w1 + 4, 26,
                   title, ribbon_look::kParchment, 14, true, s * a, hud_draw::kMiddle);
  draw_banner_text(font, static_cast<int>(cx + gap), row_top, w2 + 4, 26, line,
                   ribbon_look::kPlaceGold, 12, true, s * a, hud_draw::kMiddle);

  // The three calls below take no alpha, so a reaches them through this scope. It opens last
  // because the drawing above already has a in its own alpha values.
  UiOpacityScope fading_icon(a);
  draw_invasion_badge_tinted(renderer, cx, cy, kBadgeSize, kBadgeBrown);
  draw_centred_picture(renderer, kWeatherIcon, cx, cy, kIconSide, 128, kWhite);
  draw_invasion_badge(renderer, cx, cy, kBadgeSize, true);
}
