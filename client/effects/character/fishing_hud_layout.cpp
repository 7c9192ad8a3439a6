/*
 * Maps a fishing phase and its times to display values, keeping nothing between calls. hud_for
 * covers the running phases and takes its colours from tier_colour and chance_colour; result_for
 * covers the closing text. Values that could leave their range are clamped before they become
 * colours or fills.
 */
#include "client/effects/character/fishing_hud_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fishing {
namespace {

using qm::shared::render::RgbaColor;

constexpr RgbaColor kTierColours[] = {
    {235, 235, 235, 255}, {110, 220, 110, 255}, {74, 144, 224, 255}, {238, 95, 182, 255}, {255, 185, 59, 255},
};
constexpr RgbaColor kProgressColour{74, 144, 224, 255};
constexpr int kCastState = 1;
constexpr int kBiteState = 2;
constexpr int kCaughtState = 3;
// Shown 300 ms, hidden 300 ms.
constexpr std::uint32_t kMarkerBlinkMs = 300;
constexpr float kResultRise = 12.0f;
// The result fades over the last 30 % of its time.
constexpr float kFadeFrom = 0.7f;

std::uint8_t channel(long value) { return static_cast<std::uint8_t>(std::clamp(value, 0L, 255L)); }

}  // namespace

// Tiers outside 0..4 take the nearest colour, which keeps the index inside the table.
RgbaColor tier_colour(int tier) { return kTierColours[std::clamp(tier, 0, 4)]; }

// Green climbs up to 50, then red falls, and both halves meet at (220, 220, 60). A chance of 25
// gives green 140; 100 gives (80, 220, 60).
RgbaColor chance_colour(int chance) {
  const float x = static_cast<float>(chance) / 100.0f;
  if (x < 0.5f) return {220, channel(std::lround(x * 2.0f * 160.0f + 60.0f)), 60, 255};
  return {channel(std::lround(220.0f - (x - 0.5f) * 2.0f * 140.0f)), 220, 60, 255};
}

// The first matching case wins: a cast fills the ring whether or not `active` is set, a timed bite
// drains it, and any other active state, an untimed bite included, shows the chance.
hud_view hud_for(int state, std::uint32_t elapsed, std::uint32_t duration_ms, int tier, std::uint32_t now,
                 bool active, int chance) {
  hud_view v;
  char text[48];
  if (state == kCastState) {
    // Keeps a zero duration from dividing by zero.
    const std::uint32_t d1 = std::max<std::uint32_t>(duration_ms, 1);
    v.ring = true;
    v.fill = std::min(static_cast<float>(elapsed) / static_cast<float>(d1), 1.0f);
    v.fill_colour = kProgressColour;
    // Subtracted as floats, since the unsigned difference would wrap once elapsed passes the
    // duration. At 1500 of 4000 ms the ring is 0.375 full and the text says 2.5s.
    const float left = std::max((static_cast<float>(d1) - static_cast<float>(elapsed)) / 1000.0f, 0.0f);
    std::snprintf(text, sizeof text, "Fishing... %.1fs", static_cast<double>(left));
    v.text = text;
  } else if (active && state == kBiteState && duration_ms != 0) {
    v.ring = true;
    v.fill = std::max(1.0f - static_cast<float>(elapsed) / static_cast<float>(duration_ms), 0.0f);
    v.fill_colour = tier_colour(tier);
    v.text = "Click!";
  } else if (active) {
    v.ring = true;
    v.fill = static_cast<float>(chance) / 100.0f;
    v.fill_colour = chance_colour(chance);
    std::snprintf(text, sizeof text, "%d%%", chance);
    v.text = text;
  }
  // Blinks by the clock and not by the phase's age, so it may begin hidden.
  v.marker = state == kBiteState && active && (now / kMarkerBlinkMs) % 2 == 0;
  return v;
}

result_view result_for(int state, std::uint32_t elapsed) {
  // Held at 1 after kResultMs, so a late call keeps the final rise and fade. At 1360 ms x is 0.85,
  // which gives alpha 127 and a rise of 10.
  const float x = std::min(static_cast<float>(elapsed) / static_cast<float>(kResultMs), 1.0f);
  const std::uint8_t alpha =
      x < kFadeFrom ? 255 : channel(static_cast<long>(std::trunc((1.0f - (x - kFadeFrom) / 0.3f) * 255.0f)));
  result_view r;
  if (state == kCaughtState) {
    r.text = "Success!";
    r.colour = {110, 211, 110, alpha};
  } else {
    r.text = "Try again";
    r.colour = {230, 70, 70, alpha};
  }
  r.rise = static_cast<int>(std::trunc(x * kResultRise));
  return r;
}

}  // namespace fishing
