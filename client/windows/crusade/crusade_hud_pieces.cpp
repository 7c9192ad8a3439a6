// The war bar's pieces for one city: the grand magic generator's glow, the
// mana bar, the city label, the kill and meteor counters, the shield
// generators, and the meteors flying between the two generators.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/title_text.h"
#include "client/windows/crusade/crusade_hud.h"

using qm::shared::render::RgbaColor;

namespace {

// Half a sine wave over pi radians gives the meteor's arc, which leaves and returns to the
// straight line at its ends.
constexpr float kPi = 3.14159265f;
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr int kGlowIcon = 14;
constexpr int kMeteorIcon = 13;
constexpr std::uint32_t kManaBackground = 0xCC040408;
constexpr std::uint32_t kEmptySegment = 0x8C282834;
constexpr std::uint32_t kShineStrip = 0xFFFFFADC;
constexpr std::uint32_t kFullOutline = 0xFFFFE6A0;
constexpr std::uint32_t kReadyText = 0xFFFFE28C;
constexpr std::uint32_t kCounterText = 0xFFF4EAD6;
constexpr std::uint32_t kImpactOuter = 0xFFFFA03C;
constexpr std::uint32_t kImpactInner = 0xFFFFF0C8;
constexpr char kMeteorReady[] = "Meteor ready!";
constexpr int kShineStrips = 12;
constexpr float kShinePeriodMs = 1100.0f;
constexpr float kFlightMs = 1100.0f;
// Counted from launch, not from landing: the flight takes the first 1100 ms and the impact the
// remaining 600.
constexpr float kImpactEndMs = 1700.0f;
constexpr float kShakeMs = 700.0f;
constexpr float kFallenFadeFromMs = 260.0f;
constexpr float kBurstMs = 420.0f;
constexpr int kTrailCopies = 6;

// Clamping first keeps the cast in range when a computed opacity overshoots; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t alpha_byte(float a) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

// Scales the alpha the colour already has instead of replacing it, so for an opaque colour `a` is
// the final opacity.
RgbaColor with_alpha(RgbaColor c, float a) {
  c.a = alpha_byte(a * static_cast<float>(c.a) / 255.0f);
  return c;
}

int rounded(float v) { return static_cast<int>(std::lround(v)); }

// Milliseconds since `stamp`, or a negative value when it is unset or ahead.
float age_of(std::uint64_t stamp, std::uint64_t now) {
  // The test for a stamp ahead of `now` must precede the subtraction, which is unsigned and would
  // wrap to a huge age.
  if (stamp == 0 || stamp > now) return -1.0f;
  return static_cast<float>(now - stamp);
}

// Exponential decay: 1 at the moment of the stamp, about 0.37 after one `period`, and 0 when the
// stamp is unset.
float fade(std::uint64_t stamp, std::uint64_t now, float period) {
  const float age = age_of(stamp, now);
  return age < 0.0f ? 0.0f : std::exp(-age / period);
}

const CrusadeIcon& icon_of(int icon) { return kCrusadeIcons[static_cast<std::size_t>(icon)]; }

bool full_charge(const CrusadeHudView& v, int city) {
  return v.mana[static_cast<std::size_t>(city)] >= v.mana_needed;
}

// Only the low 32 bits of the measurement are used, as the width.
int text_width(int font, const std::string& text, int size) {
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, false) &
                          0xFFFFFFFFu);
}

}  // namespace

namespace CrusadeHud {

// Draws the generator, then a tinted halo and a smaller white core over it. Both grow and brighten
// with the charge and jump briefly when mana rises.
void draw_magic_generator(CrusadeHudState& s, const CrusadeHudView& v, int city, int icon,
                          float x, float y) {
  const CrusadeIcon& i = icon_of(icon);
  draw_crusade_icon(v.renderer, icon, x, y, i.width, i.height, kWhite);
  const auto c_index = static_cast<std::size_t>(city);
  const float charge =
      std::clamp(static_cast<float>(v.mana[c_index]) / static_cast<float>(v.mana_needed), 0.0f, 1.0f);
  const float now = static_cast<float>(v.now);
  // Below full charge the glow is steady, for example 0.5 x 0.7 + 0.15 = 0.5 at half charge. At
  // full charge it pulses between 0.6 and 1.0.
  const float strength = charge < 1.0f ? charge * 0.7f + 0.15f
                                       : (std::sin(now / 140.0f) * 0.5f + 0.5f) * 0.4f + 0.6f;
  const float flash = fade(s.mana_rose_ms[c_index], v.now, 220.0f);
  // Half the halo's side. At half charge without a flash it is 0.22 of the icon's height, so the
  // halo is drawn 0.44 of the height across.
  const float a = (charge * 0.12f + 0.16f + flash * 0.1f) * i.height;
  const float cx = x + i.width * 0.5f;
  const float cy = y + i.height * 0.335f;
  const RgbaColor main = argb(kCrusadeCityTable[c_index].main_colour);
  draw_crusade_icon_centred(v.renderer, kGlowIcon, cx, cy, 2.0f * a,
                            with_alpha(lerp_color(main, kWhite, 0.35f, 255),
                                       std::min(1.0f, strength * 0.9f + flash)));
  draw_crusade_icon_centred(v.renderer, kGlowIcon, cx, cy, 0.9f * a,
                            with_alpha(kWhite, std::min(1.0f, strength * 0.8f + flash)));
  // draw_meteor_flights uses these centres as its end points. One flag serves both cities, so both
  // generators have to be drawn before the flights.
  s.generator_x[c_index] = cx;
  s.generator_y[c_index] = cy;
  s.generator_drawn = true;
}

void draw_mana_bar(const CrusadeHudState& s, const CrusadeHudView& v, int city, float x, float y,
                   float width, float height) {
  auto* r = v.renderer;
  // Written as negated comparisons so that a NaN size is rejected along with zero and negative
  // ones.
  if (r == nullptr || !(width > 0.0f) || !(height > 0.0f)) return;
  const int ix = rounded(x);
  const int iy = rounded(y);
  const int iw = rounded(width);
  const int ih = std::max(1, rounded(height));
  RgbaColor back = argb(kManaBackground);
  // One pixel larger on each side, matching the rectangle of the full bar's outline below.
  r->fill_rect(ix - 1, iy - 1, iw + 2, ih + 2, &back);

  const int n = std::max(1, v.mana_needed);
  const int filled = std::clamp(v.mana[static_cast<std::size_t>(city)], 0, n);
  // Gaps lie only between segments, hence n - 1 of them. A width of 200 with 5 segments gives gaps
  // of 2.4 and segments of (200 - 9.6) / 5 = 38.08.
  const float gap = std::max(width * 0.012f, 0.5f);
  const float segment = (width - static_cast<float>(n - 1) * gap) / static_cast<float>(n);
  std::vector<ManaSpan> spans;
  spans.reserve(static_cast<std::size_t>(filled));
  RgbaColor empty = argb(kEmptySegment);
  for (int j = 0; j < n; ++j) {
    const float sx = x + static_cast<float>(j) * (segment + gap);
    if (j < filled) {
      // Filled segments are collected so that fill_mana_rows can draw their gradient in one go;
      // empty ones are flat and filled at once.
      spans.push_back({sx, segment});
    } else {
      // Both edges are rounded from the exact position, so rounding errors don't add up along the
      // bar. A segment that rounds to no width is skipped.
      const int x0 = rounded(sx);
      const int x1 = rounded(sx + segment);
      if (x1 > x0) r->fill_rect(x0, iy, x1 - x0, ih, &empty);
    }
  }
  fill_mana_rows(r, spans.data(), spans.size(), iy, ih, city);
  const float flash = 0.75f * fade(s.mana_rose_ms[static_cast<std::size_t>(city)], v.now, 260.0f);
  // Only the last filled segment flashes. The cut-off ends the decay after roughly 940 ms, and the
  // `filled` test keeps back() off an empty vector.
  if (filled > 0 && flash > 0.02f) {
    const ManaSpan& last = spans.back();
    RgbaColor white = with_alpha(kWhite, flash);
    const int x0 = rounded(last.x);
    r->fill_rect(x0, iy, std::max(1, rounded(last.x + last.w) - x0), ih, &white);
  }

  // A bar that is not full gets the frame here and is done; everything after this runs at full
  // charge only.
  if (filled < n) {
    draw_crusade_progress_bar(r, ix, iy, iw, ih);
    return;
  }
  // Full: a shine sweeps across, and the outline pulses.
  const float now = static_cast<float>(v.now);
  const float shine_w = width / 2.0f;
  const float strip_w = shine_w / static_cast<float>(kShineStrips);
  const float phase = std::fmod(now, kShinePeriodMs) / kShinePeriodMs;
  // The shine starts wholly left of the bar and ends wholly right of it, so the loop restarts
  // unseen. At phase 0.5 it covers the middle half.
  const float shine_x = x - shine_w + phase * (width + shine_w);
  for (int k = 0; k < kShineStrips; ++k) {
    // Each strip is clipped to the bar; one lying wholly outside ends up with its right edge at or
    // before its left and is skipped.
    const float left = std::max(x, shine_x + static_cast<float>(k) * strip_w);
    const float right = std::min(x + width, shine_x + static_cast<float>(k + 1) * strip_w);
    const int x0 = rounded(left);
    const int x1 = rounded(right);
    if (x1 <= x0) continue;
    // Strip centres run from -11/12 to 11/12, so opacity peaks in the middle: about 0.50 for
    // strips 5 and 6, 0.05 for the outermost.
    const float t = 2.0f * (static_cast<float>(k) + 0.5f) / kShineStrips - 1.0f;
    RgbaColor strip = with_alpha(argb(kShineStrip), (1.0f - std::fabs(t)) * 0.55f);
    r->fill_rect(x0, iy, x1 - x0, ih, &strip);
  }
  // Uses the same 140 ms divisor as the full generator's glow, so the two pulse in step.
  RgbaColor outline = with_alpha(argb(kFullOutline), std::sin(now / 140.0f) * 0.4f + 0.6f);
  r->draw_rect(ix - 1, iy - 1, iw + 2, ih + 2, &outline, 1);
}

// Shows the city's name until its mana is full, then the ready text in its place, pulsing between
// 0.1 and 1.0 opacity.
void draw_city_label(const CrusadeHudView& v, int city, float x, float y, float size, int anchor) {
  const CrusadeCity& c = kCrusadeCityTable[static_cast<std::size_t>(city)];
  if (!full_charge(v, city)) {
    draw_anchored_text(0, c.upper_name, x, y, rounded(size) + 2,
                       lerp_color(argb(c.main_colour), kWhite, 0.15f, 255), anchor, false);
    return;
  }
  const float pulse = std::sin(static_cast<float>(v.now) / 120.0f) * 0.45f + 0.55f;
  draw_anchored_text(0, to_upper_title(kMeteorReady), x, y, rounded(size * 0.9f + 2.0f),
                     with_alpha(argb(kReadyText), pulse), anchor, true);
}

// Lays out kills, then meteors, as one row whose total width is measured first so that it can be
// anchored left, right or centre.
void draw_counters(const CrusadeHudState& s, const CrusadeHudView& v, int city, float x, float y,
                   float size, int anchor, int kills_icon, int meteors_icon) {
  const auto c = static_cast<std::size_t>(city);
  const std::string numbers[2] = {std::to_string(v.kills[c]), std::to_string(v.meteors[c])};
  const std::uint64_t changed[2] = {s.kills_rose_ms[c], s.meteor_cast_ms[c]};
  const int icons[2] = {kills_icon, meteors_icon};
  float widths[2];
  for (int k = 0; k < 2; ++k) {
    // Measured at the resting text size, so the layout holds still while a number pulses. The
    // extra 1.15 x size is room for the icon.
    widths[k] = static_cast<float>(text_width(0, numbers[k], rounded(size) + 2)) + size * 1.15f;
  }
  const float total = widths[0] + size * 0.8f + widths[1];
  float item_x = x;
  if (anchor == kAnchorRight) item_x -= total;
  if (anchor == kAnchorCentre) item_x -= total / 2.0f;
  for (int k = 0; k < 2; ++k) {
    const CrusadeIcon& i = icon_of(icons[k]);
    const float nudge = k == 1 ? 0.05f * size : 0.0f;
    draw_crusade_icon(v.renderer, icons[k], item_x + size * 0.45f - i.anchor_x + nudge,
                      y - i.anchor_y + nudge, i.width, i.height, kWhite);
    // A number that just rose starts 35% larger and shrinks back: at size 20 the text goes from 29
    // to 22.
    const float p = fade(changed[k], v.now, 110.0f);
    draw_anchored_text(0, numbers[k], item_x + size * 1.05f, y,
                       rounded((1.0f + 0.35f * p) * size) + 2, argb(kCounterText), kAnchorLeft,
                       true);
    item_x += widths[k] + size * 0.8f;
  }
}

void draw_shield_generators(const CrusadeHudState& s, const CrusadeHudView& v, int city,
                            int standing_icon, int fallen_icon, float x, float y, float gap,
                            bool mirrored) {
  const CrusadeIcon& i = icon_of(standing_icon);
  const auto c = static_cast<std::size_t>(city);
  for (int n = 0; n < kShieldSlots; ++n) {
    // Standing shields fill the slots from 0 up, so losses show from the right end, or from the
    // left when mirrored.
    const int slot = mirrored ? kShieldSlots - 1 - n : n;
    const float sx = x + static_cast<float>(n) * (i.width + gap);
    const bool stands = slot < v.shields[c];
    // A negative age sends both standing shields and those with no recorded fall to the plain
    // icon; only a recent fall is animated.
    const float w = stands ? -1.0f : age_of(s.shield_fell_ms[c][static_cast<std::size_t>(slot)], v.now);
    if (w < 0.0f || w >= kShakeMs) {
      draw_crusade_icon(v.renderer, stands ? standing_icon : fallen_icon, sx, y, i.width, i.height,
                        kWhite);
      continue;
    }
    // The sideways shake starts at 6% of the icon's height and dies out at 700 ms, when the plain
    // fallen icon takes over.
    const float shake = std::sin(w / 18.0f) * i.height * 0.06f * (1.0f - w / kShakeMs);
    draw_crusade_icon(v.renderer, standing_icon, sx + shake, y, i.width, i.height, kWhite);
    if (w > kFallenFadeFromMs) {
      // 440 is the time left from 260 to 700 ms, so the fallen icon is half visible at 480 ms and
      // opaque just as the animation ends.
      draw_crusade_icon(v.renderer, fallen_icon, sx, y, i.width, i.height,
                        with_alpha(kWhite, (w - kFallenFadeFromMs) / 440.0f));
    }
    const float burst = (1.0f - w / kBurstMs) * 0.9f;
    if (burst > 0.0f) {
      draw_crusade_icon_centred(v.renderer, kGlowIcon, sx + i.width / 2.0f, y + i.height * 0.45f,
                                i.height * 0.8f * 2.0f, with_alpha(kWhite, burst));
    }
  }
}

void draw_timer(const CrusadeHudView& v, float x, float y, int size, RgbaColor colour,
                bool shadow) {
  draw_anchored_text(0, crusade_clock_text(v.clock_seconds), x, y, size, colour, kAnchorCentre,
                     shadow);
}

void draw_meteor_flights(const CrusadeHudState& s, const CrusadeHudView& v, float top_limit,
                         float base) {
  // Until a generator has been drawn there are no stored centres to fly between.
  if (!s.generator_drawn) return;
  for (int city = 0; city < kCrusadeCities; ++city) {
    const float t = age_of(s.meteor_flight_ms[static_cast<std::size_t>(city)], v.now);
    if (t < 0.0f || t > kImpactEndMs) continue;
    const auto from = static_cast<std::size_t>(city);
    // The target is the other city, which relies on there being exactly two.
    const auto to = static_cast<std::size_t>(1 - city);
    const float fx = s.generator_x[from], fy = s.generator_y[from];
    const float tx = s.generator_x[to], ty = s.generator_y[to];
    if (t < kFlightMs) {
      // The arc stays 3 units below the top limit but is at most 15% of the horizontal distance.
      // With generators at y 60, a limit of 30 and 200 between them, it is min(27, 30) = 27.
      const float arc = std::min(std::max(4.0f, std::min(fy, ty) - top_limit - 3.0f),
                                 std::fabs(tx - fx) * 0.15f);
      const float head = base * 0.02625f * 16.0f;
      const float p = t / kFlightMs;
      // Counts down so that the faint tail is drawn first and the head, k = 0, lands on top.
      for (int k = kTrailCopies; k >= 0; --k) {
        // Each copy trails the one ahead by 0.035 of the flight, about 38 ms; copies that would
        // not have left yet are skipped.
        const float pk = p - static_cast<float>(k) * 0.035f;
        if (pk < 0.0f) continue;
        const float px = fx + (tx - fx) * pk;
        // Y grows downwards, so subtracting the sine lifts the path, by the full arc at the
        // halfway point.
        const float py = fy + (ty - fy) * pk - std::sin(pk * kPi) * arc;
        const float size = head * std::pow(0.9f, static_cast<float>(k));
        const float alpha = k == 0 ? 1.0f : (1.0f - static_cast<float>(k) / 7.0f) * 0.55f;
        draw_crusade_icon_centred(v.renderer, kMeteorIcon, px, py, size, with_alpha(kWhite, alpha));
      }
      continue;
    }
    // Runs from 0 to 1 over the impact. Both glows grow as they fade: the outer from 0.8 to 3.2
    // times `base` across, the inner from 0.4 to 1.6.
    const float q = (t - kFlightMs) / (kImpactEndMs - kFlightMs);
    draw_crusade_icon_centred(v.renderer, kGlowIcon, tx, ty, 2.0f * base * (q * 1.2f + 0.4f),
                              with_alpha(argb(kImpactOuter), (1.0f - q) * 0.9f));
    draw_crusade_icon_centred(v.renderer, kGlowIcon, tx, ty, 2.0f * base * (q * 0.6f + 0.2f),
                              with_alpha(argb(kImpactInner), (1.0f - q) * 0.95f));
  }
}

}  // namespace CrusadeHud
