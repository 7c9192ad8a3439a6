// The crusade war bar drawn over the game view while a war runs: the compact
// panel at the left edge (look 1) or the banner centred at the top (look 2),
// each collapsible to its header.
#include "client/windows/crusade/crusade_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"

using qm::shared::render::RgbaColor;

namespace {

// Time for a full run between collapsed and expanded.
constexpr float kExpandMs = 260.0f;
constexpr std::uint32_t kTitleColour = 0xFFEFE6D2;
constexpr std::uint32_t kReadoutColour = 0xFFFFF3C8;
constexpr std::uint32_t kAccentDefault = 0xFF58C2FF;
constexpr std::uint32_t kDividerColour = 0xFFB8862E;
constexpr char kTitle[] = "Crusade";
// The compact header reserves the clock's width from this sample, not from the running time, so
// the bar does not change width as digits change.
constexpr char kClockSample[] = "00:00";
constexpr int kEmblemIcon = 10;

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { crusade_hud_state() = CrusadeHudState{}; });

int rounded(float v) { return static_cast<int>(std::lround(v)); }

int text_width(int font, const std::string& text, int size) {
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, false) &
                          0xFFFFFFFFu);
}

std::string mana_text(const CrusadeHudView& v, int city) {
  return std::to_string(v.mana[static_cast<std::size_t>(city)]) + "/" +
         std::to_string(v.mana_needed);
}

// Both rectangles share the top left corner; when fully collapsed, the bar is as high as its
// header and they are equal.
void set_rects(CrusadeHudState& s, int x, int y, int w, int h, int header_h) {
  s.bar_rect = {x, y, w, h};
  s.header_rect = {x, y, w, header_h};
}

RgbaColor accent_light() { return theme_accent_light(argb(kAccentDefault)); }

}  // namespace

// The position in this table is the city index used for mana, shields, kills and icon numbers, so
// the order cannot change on its own.
const std::array<CrusadeCity, kCrusadeCities> kCrusadeCityTable = {{
    {"VUZARIV", "Vuzariv", 0xFFE25C46, 0xFFC42228, 0xFF560910},
    {"ZAZUVI", "Zazuvi", 0xFF5496E2, 0xFF2C68B8, 0xFF0A1C42},
}};

// Copies what the drawing code needs for one frame. A needed mana of 0 is replaced by the default,
// which matters because the banner divides by it. Shields are capped at the slots there are to
// draw, while mana is copied as it is and clamped later where pips are drawn.
CrusadeHudView make_crusade_hud_view(const CrusadeHudState& s,
                                     qm::shared::render::IRenderer* renderer, std::uint64_t now,
                                     int style) {
  CrusadeHudView v;
  v.renderer = renderer;
  v.now = now;
  v.mana_needed = s.mana_needed == 0 ? kDefaultManaNeeded : s.mana_needed;
  for (std::size_t i = 0; i < kCrusadeCities; ++i) {
    v.mana[i] = s.mana[i];
    v.shields[i] = std::min<int>(s.shields_standing[i], kShieldSlots);
    v.meteors[i] = s.meteors_cast[i];
    v.kills[i] = s.kills[i];
  }
  v.clock_seconds = CrusadeHud::war_clock_seconds(s, now);
  v.layout = style == 1 ? kCompactLayout : kBannerLayout;
  return v;
}

// Cubic ease-out: quick at first, slow at the end. Halfway, 0.5 gives 1 - 0.5 * 0.5 * 0.5 = 0.875.
float crusade_hud_ease(float expand) {
  const float rest = 1.0f - std::clamp(expand, 0.0f, 1.0f);
  return 1.0f - rest * rest * rest;
}

// The body stays invisible until the eased value passes 0.75 and then fades in over the last
// quarter: 0.875 gives 0.5. This keeps the contents from showing while the panel is still too low
// to hold them.
float crusade_hud_body_alpha(float eased) { return std::clamp((eased - 0.75f) * 4.0f, 0.0f, 1.0f); }

// Moves expand by elapsed time, so 130 ms covers half the way at whatever frame rate. The first
// frame, or a clock that went backwards, counts as 0 ms; without that test the unsigned difference
// would be huge. Toggling midway turns round from the current value instead of jumping.
void step_crusade_hud_expand(CrusadeHudState& s, std::uint64_t now) {
  const float dt = s.last_frame_ms == 0 || now < s.last_frame_ms
                       ? 0.0f
                       : static_cast<float>(now - s.last_frame_ms);
  s.last_frame_ms = now;
  const float step = dt / kExpandMs;
  s.expand = std::clamp(s.collapsed ? s.expand - step : s.expand + step, 0.0f, 1.0f);
}

std::string crusade_clock_text(std::int32_t seconds) {
  const std::int32_t shown = std::max<std::int32_t>(seconds, 0);
  char text[24];
  // Minutes are not wrapped into hours: 125 seconds read "02:05" and 6000 read "100:00". Negative
  // times were raised to zero above.
  std::snprintf(text, sizeof text, "%02d:%02d", shown / 60, shown % 60);
  return text;
}

namespace CrusadeHud {

void render(CrusadeHudState& s, qm::shared::render::IRenderer* renderer) {
  // Cleared before the early return, so a hidden bar leaves no old rectangle behind and bar_area
  // falls back to its estimate.
  s.bar_rect = {};
  s.header_rect = {};
  s.generator_drawn = false;
  const int style = ConfigManager::get().display.crusadeProgressBarStyle;
  if (!s.active || renderer == nullptr || style <= 0) return;
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  // Has to run before drawing, since both styles take their size from expand.
  step_crusade_hud_expand(s, now);
  const CrusadeHudView view = make_crusade_hud_view(s, renderer, now, style);
  if (style == 1) {
    draw_style_compact(s, view);
  } else {
    draw_style_banner(s, view);
  }
}

// Prefers the rectangle last drawn, which follows the animation. Without one it computes the
// resting size, fully open or fully collapsed, from the same factors as the two draw functions, so
// a change to the sizes there must be repeated here.
CrusadeHudRect bar_area(const CrusadeHudState& s) {
  if (s.bar_rect.w > 0 && s.bar_rect.h > 0) return s.bar_rect;
  const int style = ConfigManager::get().display.crusadeProgressBarStyle;
  if (style <= 0) return {};
  const float a = s.collapsed ? 0.0f : 1.0f;
  if (style == 1) {
    const CrusadeHudLayout& l = kCompactLayout;
    const float d = l.font_size * 1.8f;
    const float g = l.base_height * 1.7f + 4.0f;
    return {rounded(l.x + 8.0f), rounded(l.y), rounded(l.max_width), rounded((2.0f * g + 6.0f) * a + d)};
  }
  const CrusadeHudLayout& l = kBannerLayout;
  const float cx = l.x + static_cast<float>(qm::shared::render::get_screen_layout().logical_width) / 2.0f;
  const float d = l.font_size * 1.9f;
  const float m_h = l.base_height * 2.17f + 8.0f;
  return {rounded(cx - l.max_width / 2.0f), rounded(l.y), rounded(l.max_width), rounded(a * m_h + d)};
}

// Two city rows of height g stand under a header of height d. With a font size of 10 and a base
// height of 20, d is 18 and g is 38, so the open bar is 2 * 38 + 6 + 18 = 100 high.
void draw_style_compact(CrusadeHudState& s, const CrusadeHudView& v) {
  const CrusadeHudLayout& l = v.layout;
  const float size = l.font_size;
  const float base = l.base_height;
  const float a = crusade_hud_ease(s.expand);
  const float x0f = l.x + 8.0f;
  const float y0f = l.y;
  const int x0 = rounded(x0f);
  const int y0 = rounded(y0f);
  const float d = size * 1.8f;
  const float g = base * 1.7f + 4.0f;

  const std::string title = to_upper_title(kTitle);
  const int title_font = font_for_text(kSkinFont, title.c_str());
  const int title_size = rounded(size) + 2;
  const int timer_size = rounded(size * 0.85f) + 2;
  const float timer_w = static_cast<float>(text_width(0, kClockSample, timer_size));
  // Collapsed, the bar shrinks to title, clock and 42 pixels of margins, but not beyond max_width.
  // Width and height then grow together with the same eased value.
  const float collapsed_w =
      std::min(l.max_width, static_cast<float>(text_width(title_font, title, title_size)) + timer_w + 42.0f);
  const int w = rounded((l.max_width - collapsed_w) * a + collapsed_w);
  const float h = (2.0f * g + 6.0f) * a + d;

  {
    const UiOpacityScope body(l.alpha_percent / 100.0f);
    draw_window_body(v.renderer, x0f, y0f, static_cast<float>(w), static_cast<float>(rounded(h)), true);
  }
  draw_faded_frame(v.renderer, x0f, y0f, static_cast<float>(w), static_cast<float>(rounded(d)), 60.0f);
  // Stored as drawn in this frame, so the rectangles match the bar during the animation too.
  set_rects(s, x0, y0, w, rounded(h), rounded(d));

  const float line = y0f + d * 0.52f;
  draw_anchored_text(kSkinFont, title, x0f + 8.0f, line, title_size, argb(kTitleColour),
                     kAnchorLeft, false);
  // The clock ends 18 pixels before the right edge, which leaves room for the arrow centred 9
  // pixels from it.
  draw_timer(v, x0f + static_cast<float>(w) - 18.0f - timer_w / 2.0f, line, timer_size,
             argb(kReadoutColour), true);
  draw_collapse_arrow(v.renderer, x0 + w - 9, rounded(line), s.expand > 0.5f, accent_light());

  const float m = crusade_hud_body_alpha(a);
  if (m > 0.0f) {
    const UiOpacityScope body(m);
    const float right = x0f + static_cast<float>(w);
    for (int city = 0; city < kCrusadeCities; ++city) {
      // The first row starts 4 pixels below the header and the second g + 2 further down. Together
      // 4 + g + 2 + g is exactly the 2g + 6 of the body height above, so spacing changed here has
      // to change there.
      const float q = y0f + d + 4.0f + (city == 0 ? 0.0f : g + 2.0f);
      draw_magic_generator(s, v, city, 15 + city, x0f + 5.0f, q);
      const float label_x = x0f + 8.0f + 12.73f;
      const float label_y = q + size * 0.62f - 2.5f;
      draw_city_label(v, city, label_x, label_y, size * 0.9f, kAnchorLeft);
      draw_anchored_text(0, mana_text(v, city), right - 10.0f, label_y, timer_size,
                         argb(kReadoutColour), kAnchorRight, true);
      draw_mana_bar(s, v, city, label_x, q + size * 1.25f, right - 6.0f - label_x, base * 0.26f);
      draw_counters(s, v, city, right - 6.0f, q + 25.2f - size * 0.35f + 3.0f, size * 0.85f,
                    kAnchorRight, 23, 24);
      draw_shield_generators(s, v, city, 17 + city, 19 + city, x0f + 6.0f, q + 25.2f + 2.0f,
                             base * 0.05f, false);
      // One divider is enough for two rows, so it is drawn after the first.
      if (city == 0) {
        RgbaColor divider = argb(kDividerColour);
        v.renderer->fill_rect(x0 + 6, rounded(q + g - 1.0f), w - 12, 1, &divider);
      }
    }
  }
  // Outside the body's opacity block, so this is also called while the bar is collapsed.
  draw_meteor_flights(s, v, static_cast<float>(rounded(d) + y0), base);
}

// Unlike the compact bar this one keeps its width and changes only in height. It is centred on the
// logical screen width: for a screen of 800, a width of 360 and l.x at 0, it starts at 220.
void draw_style_banner(CrusadeHudState& s, const CrusadeHudView& v) {
  const CrusadeHudLayout& l = v.layout;
  const float size = l.font_size;
  const float base = l.base_height;
  const float a = crusade_hud_ease(s.expand);
  const float half_screen =
      static_cast<float>(qm::shared::render::get_screen_layout().logical_width) / 2.0f;
  const float cx = l.x + half_screen;
  const int x0 = rounded(cx - l.max_width / 2.0f);
  const int y0 = rounded(l.y);
  const int w = rounded(l.max_width);
  const float x0f = static_cast<float>(x0);
  const float y0f = static_cast<float>(y0);
  const float d = size * 1.9f;
  const float m_h = base * 2.17f + 8.0f;
  const float h = a * m_h + d;

  {
    const UiOpacityScope body(l.alpha_percent / 100.0f);
    draw_window_body(v.renderer, x0f, y0f, static_cast<float>(w), static_cast<float>(rounded(h)), true);
  }
  draw_faded_frame(v.renderer, x0f, y0f, static_cast<float>(w), static_cast<float>(rounded(d)), 60.0f);
  set_rects(s, x0, y0, w, rounded(h), rounded(d));

  const float line = y0f + d * 0.52f;
  draw_timer(v, cx, line, rounded(size * 1.05f) + 2, argb(kTitleColour), false);
  draw_collapse_arrow(v.renderer, x0 + 350, rounded(line), s.expand > 0.5f, accent_light());

  const int readout_size = rounded(size * 0.85f) + 2;
  // The header shows both mana counts while the body is closed, and they fade as it opens. At an
  // eased value of 0.875 they are at 0.125 while the body's own counts are at 0.5.
  if (a < 1.0f) {
    const UiOpacityScope header(1.0f - a);
    draw_anchored_text(0, mana_text(v, 0), static_cast<float>(rounded(x0f + size * 1.2f)), line,
                       readout_size, argb(kCrusadeCityTable[0].main_colour), kAnchorLeft, true);
    draw_anchored_text(0, mana_text(v, 1), x0f + 340.0f, line, readout_size,
                       argb(kCrusadeCityTable[1].main_colour), kAnchorRight, true);
  }

  const float body_alpha = crusade_hud_body_alpha(a);
  if (body_alpha > 0.0f) {
    const UiOpacityScope body(body_alpha);
    const float e = y0f + d + 4.0f;
    for (int city = 0; city < kCrusadeCities; ++city) {
      const bool left = city == 0;
      const float gen_x = left ? x0f + 8.0f : cx + 172.0f - 21.97f;
      draw_magic_generator(s, v, city, city, gen_x, e);
      // Both tracks are 136.03 wide when the bar is 360 wide, the right one mirroring the left:
      // the generator takes the outer end and the track runs towards the centre.
      const float track_from = left ? x0f + 8.0f + 25.97f : cx + 10.0f;
      const float track_to = left ? x0f + 170.0f : cx + 172.0f - 25.97f;
      // Naming the ends by role lets the same calls serve both sides: the label and counters hang
      // on the outer end and the mana count on the inner one.
      const float icon_end = left ? track_from : track_to;
      const float centre_end = left ? track_to : track_from;
      const int outer_anchor = left ? kAnchorLeft : kAnchorRight;
      const float label_y = e + size * 0.75f;
      draw_city_label(v, city, icon_end, label_y, size, outer_anchor);

      const float track_w = track_to - track_from;
      const int needed = v.mana_needed;
      // Clamped for the pips alone; the text from mana_text shows the unclamped number.
      const int mana = std::clamp(v.mana[static_cast<std::size_t>(city)], 0, needed);
      const float pip_y = e + 23.925f;
      // The pip size is limited by the bar's height or by the space per pip, whichever is smaller.
      // The 13.31 cancels out in the next step: with a base of 20 and 13.6 pixels per pip, min(4,
      // 4.35) gives 2 * 4 * 1.4142 + 1 = 12.3.
      const float k = (2.0f * std::min(base * 0.2f, 0.32f * track_w / static_cast<float>(needed)) *
                           1.4142135f + 1.0f) / 13.31f;
      const float pip = 13.31f * k;
      const RgbaColor main = argb(kCrusadeCityTable[static_cast<std::size_t>(city)].main_colour);
      if (mana >= needed) {
        // Swings between 0.05 and 0.55 about every 880 ms, so the full track pulses without
        // vanishing.
        const float glow = std::sin(static_cast<float>(v.now) / 140.0f) * 0.25f + 0.3f;
        RgbaColor tint = main;
        tint.a = static_cast<std::uint8_t>(std::lround(std::clamp(glow, 0.0f, 1.0f) * 255.0f));
        draw_crusade_icon(v.renderer, 14, track_from - pip, pip_y - pip, track_w + 2.0f * pip,
                          2.0f * pip, tint);
      }
      const float step = track_w / static_cast<float>(needed);
      const std::uint64_t rose = s.mana_rose_ms[static_cast<std::size_t>(city)];
      // Starts at 1 and decays to about 0.37 after 260 ms. A stamp of 0 means no rise to show, and
      // one later than now is ruled out because the unsigned difference would wrap.
      const float flash = rose == 0 || rose > v.now
                              ? 0.0f
                              : std::exp(-static_cast<float>(v.now - rose) / 260.0f);
      for (int j = 0; j < needed; ++j) {
        const float px = track_from + (static_cast<float>(j) + 0.5f) * step;
        // Vuzariv fills from the left, Zazuvi from its right end towards the centre.
        const int rank = left ? j : needed - 1 - j;
        const bool filled = rank < mana;
        draw_crusade_icon_centred(v.renderer, filled ? 6 + city : 8, px, pip_y, pip,
                                  RgbaColor{255, 255, 255, 255});
        // Just the last filled pip flashes, the one the latest rise reached. Below 0.02, about a
        // second after the rise, the overlay is skipped.
        if (filled && rank == mana - 1 && flash > 0.02f) {
          RgbaColor white{255, 255, 255,
                          static_cast<std::uint8_t>(std::lround(std::min(1.0f, flash * 0.8f) * 255.0f))};
          draw_crusade_icon_centred(v.renderer, 9, px, pip_y, pip, white);
        }
      }
      draw_anchored_text(0, mana_text(v, city), centre_end, label_y, rounded(size * 0.9f) + 2,
                         argb(kReadoutColour), left ? kAnchorRight : kAnchorLeft, true);
      draw_counters(s, v, city, icon_end, e + 43.5f * 0.88f, size * 0.9f, outer_anchor, 11, 12);
      const float shield_gap = base * 0.06f;
      // Eight shields and the seven gaps between them. The right row needs this total to end flush
      // at cx + 172; at a base of 20 it is 48.16 + 8.4 = 56.56.
      const float row_w = 8.0f * 6.02f + 7.0f * shield_gap;
      draw_shield_generators(s, v, city, 2 + city, 4 + city,
                             left ? x0f + 8.0f : cx + 172.0f - row_w, e + 43.5f + 2.0f, shield_gap,
                             !left);
    }
    draw_crusade_icon(v.renderer, kEmblemIcon, cx - 10.35f, e + base * 0.7f - 10.35f, 20.7f, 20.7f,
                      RgbaColor{255, 255, 255, 255});
    const int from = rounded(base * 1.1f + e);
    const int to = rounded(e + m_h - 4.0f);
    // Draws the centre line one pixel at a time so that its colour can follow the gradient; the
    // added 0.5 samples the middle of a pixel. If from is not below to, the loop does not run and
    // the division by their difference is not reached.
    for (int y = from; y < to; ++y) {
      RgbaColor c = gold_gradient((static_cast<float>(y - from) + 0.5f) / static_cast<float>(to - from));
      v.renderer->fill_rect(rounded(cx), y, 1, 1, &c);
    }
  }
  // Starts from the top of the bar, whereas the compact style passes the bottom of its header.
  draw_meteor_flights(s, v, y0f, base);
}

}  // namespace CrusadeHud
