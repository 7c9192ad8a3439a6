// The world boss banners at the top of the screen: the warning before a boss
// appears (with its countdown), the awakening (the medal banner for the
// wyverns, the warning banner for the others) and the defeat; the sandstorm
// banner comes last.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/ui_theme.h"
#include "client/world/render/banner_text.h"
#include "client/world/render/event_strip.h"
#include "client/world/render/label_text.h"
#include "client/world/render/sandstorm_banner.h"
#include "client/world/render/world_boss_banner_state.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr float kTwoPi = 6.28318530718f;
// The warning stays up for this long after the appearance time, with its countdown held at zero.
constexpr std::uint64_t kUpcomingGraceMs = 5000;
// Both awakening banners hold until this age and then fade over kFadeOutMs, so they are gone
// 11,500 ms after the awakening.
constexpr std::uint32_t kFullBannerMs = 10000;
constexpr float kFadeOutMs = 1500.0f;
constexpr std::uint64_t kDefeatFadeMs = 1000;
constexpr RgbaColor kWarningBand{120, 0, 0, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};

constexpr float kMedalCentreY = 95.5f;
constexpr RgbaColor kRibbonRed{92, 14, 16, 255};

// 0.85..1.0 over one period of `period_ms`.
float banner_pulse(std::uint64_t now, std::uint32_t period_ms) {
  // The remainder is taken in 64-bit integers before the change to float, because a large
  // millisecond count would lose its low digits in a float and the pulse would jerk. period_ms
  // must not be zero.
  const float phase = static_cast<float>(now % period_ms) / static_cast<float>(period_ms);
  // With a period of 1100, a remainder of 0 gives 1.0, 275 gives 0.925 and 550 gives the low point
  // of 0.85.
  return (std::cos(kTwoPi * phase) * 0.5f + 0.5f) * 0.15f + 0.85f;
}

std::string joined(const HighlightParts& parts) {
  return parts.before + parts.highlight + parts.after;
}

}  // namespace

void Screen_OnGame::draw_world_boss_banners() {
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  WorldBossFields boss = world_boss_fields(*this);
  const bool medal = is_medal_boss_kind(boss.kind);

  if (boss.upcoming != 0 && !medal) {
    // Clearing upcoming here also matters further down: the defeat banner tests the same field, so
    // an expired warning no longer holds it back.
    if (now > boss.appear_ms + kUpcomingGraceMs) {
      boss.upcoming = 0;
    } else {
      // The times are unsigned, so a plain subtraction would wrap to a huge countdown during the
      // grace period.
      const std::uint64_t left_ms = boss.appear_ms > now ? boss.appear_ms - now : 0;
      const std::string countdown = format_mmss(static_cast<std::int64_t>(left_ms / 1000));
      draw_warning_banner(renderer, "W A R N I N G  !", "An Ancient Presence Stirs",
                          "Appears in " + boss.upcoming_place + "  -  " + countdown, kWarningBand,
                          kWhite, kWhite, banner_pulse(now, 1100), 220.0f);
    }
  }

  // A negative value means that there is no awakening banner to draw. The clock is cut to 32 bits
  // for world_boss_banner_elapsed, as it is in the medal banner.
  const std::int32_t elapsed =
      boss.awakened != 0
          ? world_boss_banner_elapsed(boss.awakened_ms, static_cast<std::uint32_t>(now))
          : -1;
  if (elapsed >= 0) {
    if (medal) {
      draw_world_boss_medal_banner();
    } else {
      float c = banner_pulse(now, 1400);
      if (elapsed > static_cast<std::int32_t>(kFullBannerMs)) {
        // At 10,750 ms the factor is 1 - 750/1500 = 0.5. The subtraction is done unsigned and
        // cannot wrap because of the test above; the max keeps the opacity from going negative
        // after 11,500 ms.
        c *= std::max(0.0f, 1.0f - static_cast<float>(elapsed - kFullBannerMs) / kFadeOutMs);
      }
      // Every boss is named by its own name here, not only the Slime King.
      draw_warning_banner(
          renderer, "B O S S   S P A W N E D", "The World Boss Has Awakened",
          std::string(world_boss_name(boss.kind)) + " is alive in " + boss.awakened_place,
          kWarningBand, kWhite, kWhite, c, 220.0f);
    }
  }

  // The defeat has the lowest rank: an active warning or awakening suppresses it. The first test
  // also keeps the unsigned subtraction below from wrapping.
  if (now < boss.defeat_end_ms && boss.upcoming == 0 && boss.awakened == 0 && !medal) {
    const std::uint64_t left = boss.defeat_end_ms - now;
    // Full strength until the last second, then linear: 250 ms left gives 0.25.
    const float fade =
        left < kDefeatFadeMs ? static_cast<float>(left) / static_cast<float>(kDefeatFadeMs) : 1.0f;
    draw_warning_banner(renderer, "", boss.defeat_text, "", kWarningBand, kWhite, kWhite, fade,
                        200.0f);
  }

  draw_sandstorm_banner(renderer);
}

void Screen_OnGame::draw_world_boss_medal_banner() {
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  WorldBossFields boss = world_boss_fields(*this);
  const std::int32_t elapsed =
      world_boss_banner_elapsed(boss.awakened_ms, static_cast<std::uint32_t>(now));
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  // The ribbon and its edges are drawn through the renderer pointer directly, so a null one has to
  // stop the method here.
  if (elapsed < 0 || renderer == nullptr) return;
  const auto t = static_cast<float>(elapsed);

  // Pops in over 420 ms with an overshoot, slides its lines out from the
  // medal, holds, and fades over the last 1.5 s.
  const float o = elapsed <= static_cast<std::int32_t>(kFullBannerMs)
                      ? 1.0f
                      : 1.0f - (t - static_cast<float>(kFullBannerMs)) / kFadeOutMs;
  // Overall opacity: a rise over the first 250 ms, multiplied by the closing fade. At 125 ms it is
  // 0.5.
  const float l = std::min(t / 250.0f, 1.0f) * o;
  const float p = std::clamp(t / 420.0f, 0.0f, 1.0f);
  const float u = p - 1.0f;
  // Medal scale as a cubic in u, which runs from -1 to 0: it starts at 0, peaks near 1.10 at about
  // 244 ms and settles on exactly 1.
  const float k = 1.0f + 2.7f * u * u * u + 1.7f * u * u;
  const float slide_in = 1.0f - std::clamp((t - 220.0f) / 520.0f, 0.0f, 1.0f);
  // Slide progress with a soft landing: 0 until 220 ms, 0.875 at 480 ms and 1 from 740 ms on. It
  // drives the ribbon width, the text gap and the text opacity together.
  const float s = 1.0f - slide_in * slide_in * slide_in;
  const float m = std::cos(kTwoPi * static_cast<float>(now % 1400) / 1400.0f) * 0.5f + 0.5f;

  const HighlightParts left =
      split_format_one(translated_text("A {} has"), translated_text(world_boss_name(boss.kind)));
  char place[32]{};
  // Without an owner the buffer keeps its zeros and the place is an empty string.
  if (CGame* game = owner()) game->get_map_display_name(boss.awakened_place.c_str(), place);
  const std::string place_name = translated_text(place);
  // "in" and the place are translated as one phrase, so the place has to be found again in the
  // finished text before it can get its own colour.
  const std::string right_text = joined(split_format_one(
      translated_text("appeared {}"), translated_text("in " + std::string(place))));
  const HighlightParts right = split_at_highlight(right_text, place_name);
  const int font = cc::loaded_font_or_default(-3);
  // The sizes 14 and 12 must match those in the draw_highlight_line calls below, or the left
  // line's end and the ribbon's length no longer fit the text.
  const int left_width = text_advance_width(font, joined(left), 14);
  const int right_width = text_advance_width(font, right_text, 12);

  const RgbaColor accent = world_boss_accent(boss.kind);
  const float cx = static_cast<float>(qm::shared::render::get_screen_layout().logical_width) / 2.0f;
  const float cy = kMedalCentreY;
  RecolorScope recolour(true);

  const float glow_side = 2.0f * (m * 0.25f + 1.55f) * 23.5f;
  draw_centred_picture(renderer, ribbon_look::kGlowPath, cx, cy, glow_side, 128,
                       banner_alpha(accent, l * 0.55f * 0.45f * (m * 0.3f + 0.7f)));

  // Half the ribbon's length. The wider of the two lines sets it for both sides, which keeps the
  // medal in the middle.
  const float r = static_cast<float>(std::max(left_width, right_width)) * s + 44.0f * s +
                  ribbon_look::kCentreGap;
  const RgbaColor ribbon = banner_alpha(kRibbonRed, 0.63f * l);
  // 82.5 plus half of 26 is 95.5, the value of kMedalCentreY. The ribbon and edge rows are written
  // as numbers, so they must be changed along with that constant.
  renderer->draw_image(ribbon_look::kRibbonPath, cx - r, 82.5f, 2.0f * r, 26.0f, 0, 0, 32, 256,
                       &ribbon, false, false, nullptr, 0.0f, 0.0f);
  const RgbaColor edge = banner_alpha(ribbon_look::kEdgeGold, 0.567f * l);
  const int edge_x = static_cast<int>(cx - 0.92f * r);
  const int edge_w = static_cast<int>(1.84f * r);
  renderer->fill_rect(edge_x, 82, edge_w, 1, &edge);
  renderer->fill_rect(edge_x, 107, edge_w, 1, &edge);

  // The lines start 18 pixels nearer the medal and move outwards as s reaches 1.
  const float gap = ribbon_look::kCentreGap - 18.0f * (1.0f - s);
  draw_highlight_line(font, left, {ribbon_look::kParchment, accent, ribbon_look::kParchment},
                      cx - gap - static_cast<float>(left_width), 14, s * l);
  draw_highlight_line(font, right,
                      {ribbon_look::kParchment, ribbon_look::kPlaceGold, ribbon_look::kParchment},
                      cx + gap, 12, s * l);

  const std::string medal = std::string("sprites/interface/wb_medal_") +
                            (boss.kind == 'I'   ? "fire"
                             : boss.kind == 'e' ? "mystic"
                                                : "wyvern") +
                            ".png";
  // Drawn last so that the medal covers the glow and the inner end of the ribbon.
  draw_centred_picture(renderer, medal.c_str(), cx, cy, 59.818f * k, 168, banner_alpha(kWhite, l));
}
