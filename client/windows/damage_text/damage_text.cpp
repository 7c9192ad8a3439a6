/*
 * Draws one object's floating hit texts as animated sprites. draw_damage_text refreshes the glyph
 * drawer's sheet, turns each entry's start time into an age, drops the expired ones and passes the
 * rest to the motion function of the chosen style. Those functions derive place, size and opacity
 * from the age, lane and start time and store nothing between frames, so the same entries and
 * clock give the same picture. Effects are drawn before the number they belong to, and older
 * entries before newer ones, so the newest text ends on top.
 */
#include "client/windows/damage_text/damage_text.h"

#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/title_text.h"
#include "client/windows/damage_text/damage_style_sprites.h"

namespace qm::hud {
namespace {

namespace sprite = qm::shared::sprite;
namespace text = qm::shared::text;

// At rest, entry 5 sits at level 5 with an opacity factor of 1 - 0.17 * 5 = 0.15; a seventh entry
// would settle at 0 and be invisible.
constexpr int kStackShown = 6;
constexpr int kLabelFont = -4;
constexpr std::uint32_t kUnknownStyleMs = 1000;
// Style 5's glyph heights by glyph set.
constexpr int kStyle5Heights[7] = {30, 42, 30, 22, 30, 22, 42};

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kCrushBurst{255, 70, 50};
constexpr Rgb kDeadBurst{255, 60, 30};
constexpr Rgb kCrushLabel{255, 90, 70};
constexpr Rgb kMagicLabel{138, 200, 255};
constexpr char kCrushWord[] = "Crush";
constexpr char kMagicWord[] = "Magic";

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
// Cubic ease-out, quick at first and slow at the end: 0.5 gives 0.875. Above 1 it overshoots, so
// callers clamp the input first.
double out3(double x) {
  const double m = 1.0 - x;
  return 1.0 - m * m * m;
}
// Floor rather than truncation keeps negative input in 0..1 too: -0.25 gives 0.75. The sine hashes
// below rely on that.
double fract(double x) { return x - std::floor(x); }

// 0 for lane 0, +1, -1, +2, -2 ... for lanes 1, 2, 3, 4 ...
double lane_offset(std::uint8_t lane) {
  if (lane == 0) return 0.0;
  const int half = (lane + 1) / 2;
  return (lane % 2 == 1) ? half : -half;
}

// Full opacity for the fraction c of the life d, then a straight fall to 0 at d. With d = 1150 and
// c = 0.55 the fall starts at 632.5 ms and is half done at 891.25 ms.
double fade(double t, double d, double c) {
  if (t < d * c) return 1.0;
  return clamp01(1.0 - (t - d * c) / ((1.0 - c) * d));
}

// These two kinds get the bursts, sparks, streaks and larger motion, and their own duration
// column.
bool heavy(std::uint8_t kind) { return kind == kDamageKindCrush || kind == kDamageKindDead; }

// Styles count from 1 here but from 0 in the glyph drawer, hence style - 1.
void glyphs(int style, const DamageTextEntry& e, const std::string& s, double x, double y,
            double k, double size, double opacity) {
  qm::mounts::draw_damage_glyph_string(style - 1, e.kind, s.c_str(), static_cast<float>(x),
                                       static_cast<float>(y), static_cast<float>(k),
                                       static_cast<float>(size), static_cast<float>(opacity));
}

void frame(int f, double x, double y, double scale, double opacity, const Rgb* tint = nullptr) {
  draw_damage_sprite_frame(f, static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(scale), static_cast<float>(opacity), tint != nullptr,
                           tint ? tint->r : 0, tint ? tint->g : 0, tint ? tint->b : 0);
}

// The number shrinks from triple size to normal in 90 ms, shakes until 230 ms and lifts by 28
// units from 550 ms on.
void draw_pop(const DamageTextEntry& e, double t, double d, double ax, double ay, double k) {
  const double u = clamp01(t / 90.0);
  // The amplitude decays from 4 to 0 across the 140 ms, so the shake ends without a jump; at 160
  // ms it is 2.
  const double shake = (t > 90.0 && t < 230.0) ? std::sin(t * 1.3) * 4.0 * (1.0 - (t - 90.0) / 140.0) : 0.0;
  const double lift = t >= 550.0 ? out3(clamp01((t - 550.0) / 600.0)) * 28.0 : 0.0;
  // Lanes above 3 share the third height step and are told apart by their sideways offset alone.
  const double v = std::min<int>(e.lane, 3);
  const double x = (lane_offset(e.lane) * 46.0 + shake) * k + ax;
  const double y = (10.0 - v * 14.0 - lift) * k + ay;
  const double since = t - 90.0;
  // The burst waits for the moment the number reaches normal size, 90 ms in.
  if (heavy(e.kind) && since >= 0.0 && since <= 260.0) {
    const double p = since / 260.0;
    // Grows from 18/64 to 88/64 of k. The offsets on the next line are multiplied by the same
    // factor, so they grow with the frame.
    const double f = (out3(clamp01(p)) * 70.0 + 18.0) / 64.0 * k;
    frame(kDamageBurstFrame, x - 64.0 * f, y - 48.0 * f, f, (1.0 - p) * 0.85,
          e.kind == kDamageKindCrush ? &kCrushBurst : &kDeadBurst);
  }
  if (e.kind == kDamageKindCrush && since >= 0.0 && since < 210.0) {
    frame(kDamageFlashFrame, x - 85.0 * k, y - 31.0 * k, k, 1.0 - since / 210.0);
  }
  const double s = 3.0 - 2.0 * u * u;
  const std::string str = damage_text_string(e);
  // Three fading echoes, largest and faintest first: n = 3 is 1.84 times the size at opacity
  // 0.073, n = 1 is 1.28 times at 0.22. They are gone when the block stops at 150 ms.
  if (t < 150.0) {
    for (int n = 3; n >= 1; --n) {
      glyphs(1, e, str, x, y, k, (1.0 + 0.28 * n) * s, 0.22 / n * (1.0 - t / 150.0));
    }
  }
  glyphs(1, e, str, x, y, k, s, fade(t, d, 0.55));
}

// The number climbs over its whole life, 46 units or 60 for heavy kinds, slowing as it goes.
void draw_rise(const DamageTextEntry& e, double t, double d, double ax, double ay, double k) {
  const double p = t / d;
  const double v = std::min<int>(e.lane, 3);
  const double x = lane_offset(e.lane) * 40.0 * k + ax;
  const double h = heavy(e.kind) ? 60.0 : 46.0;
  const double y = (6.0 - v * 14.0 - out3(clamp01(p)) * h) * k + ay;
  // The sparks get the number's current position, so the whole cloud rises with it.
  if (heavy(e.kind)) {
    draw_damage_sparks(e, static_cast<float>(x), static_cast<float>(y), static_cast<std::uint32_t>(t),
                       static_cast<float>(k), e.kind == kDamageKindCrush ? kCrushSparks : kDeadSparks);
  }
  // Fade-in over 80 ms times a fade-out over the last 40% of life: with d = 1300 it starts at 780
  // ms and is half done at 1040 ms.
  const double opacity =
      clamp01(t / 80.0) * (t < 0.6 * d ? 1.0 : clamp01(1.0 - (t - 0.6 * d) / (0.4 * d)));
  const double size = 1.2 - out3(clamp01(t / 140.0)) * 0.2;
  glyphs(2, e, damage_text_string(e), x, y, k, size, opacity);
}

void draw_stacked(const DamageTextEntry& e, int i, double a0, double t, double d, double ax,
                  double ay, double k) {
  // a0 is the age of the newest entry, not of this one: its arrival pushes the others up one level
  // within 140 ms. For i = 2 and a0 = 70 the level is 1 + 0.875 = 1.875, which puts y at 18.75
  // units above the anchor.
  const double level = i == 0 ? 0.0 : (i - 1) + out3(clamp01(a0 / 140.0));
  const double p = clamp01(t / 120.0);
  double pop = 1.0;
  if (heavy(e.kind)) {
    const double m = 1.0 - clamp01(t / 220.0);
    pop = 1.0 + 0.3 * m * m * m;
  }
  const double m = 1.0 - p;
  const double x = ax + m * m * m * 14.0 * k;
  const double y = ay + (30.0 - 26.0 * level) * k;
  // The floor of 0.6 is reached at level 4; the pop multiplies afterwards, so a heavy hit still
  // swells there.
  const double size = std::max(1.0 - 0.1 * level, 0.6) * pop;
  const double opacity = fade(t, d, 0.8) * std::max(1.0 - 0.17 * level, 0.0) * p;
  glyphs(3, e, damage_text_string(e), x, y, k, size, opacity);
}

void draw_scatter(const DamageTextEntry& e, double t, double d, double ax, double ay, double k) {
  // Seeding from the start time keeps the random spot fixed from frame to frame without storing
  // it. Entries with equal start times share the spot and differ by lane only. The modulo keeps
  // the sine's argument below about 1.3 million.
  const double seed = static_cast<double>(e.start % 100000u) * 12.9898;
  const double rx = fract(std::sin(seed + 234.699) * 43758.5453);
  const double ry = fract(std::sin(seed + 312.932) * 43758.5453);
  const double x = ((rx - 0.5) * 60.0 + lane_offset(e.lane) * 22.0) * k + ax;
  const double y = ((ry - 0.5) * 20.0 + 26.0 - out3(clamp01(t / d)) * 24.0) * k + ay;
  double size;
  if (heavy(e.kind)) {
    size = 1.7 - out3(clamp01(t / 140.0)) * 0.7;
    // The streak spreads for 150 ms at constant opacity, then fades over 270 ms, reaching 0 just
    // as this block ends.
    if (t < 420.0) {
      const double g = out3(clamp01(t / 150.0)) * 0.9444444 * k;
      const std::uint8_t c = e.kind == kDamageKindDead ? 90 : 130;
      const Rgb tint{255, c, static_cast<std::uint8_t>(c - 20)};
      frame(kDamageStreakFrame, x - 90.0 * g, y - 4.0 * g, g,
            (t < 150.0 ? 1.0 : 1.0 - (t - 150.0) / 270.0) * 0.95, &tint);
    }
  } else {
    size = 1.2 - out3(clamp01(t / 90.0)) * 0.2;
  }
  glyphs(4, e, damage_text_string(e), x, y, k, size, fade(t, d, 0.55));
}

void draw_slide(const DamageTextEntry& e, double t, double d, double ax, double ay, double k) {
  const double g = out3(clamp01(t / 120.0));
  const double v = std::min<int>(e.lane, 3);
  const double x = ((1.0 - g) * 24.0 + lane_offset(e.lane) * 42.0) * k + ax;
  const double lift = t > 500.0 ? out3(clamp01((t - 500.0) / 600.0)) * 24.0 : 0.0;
  const double y = (20.0 - v * 12.0 - lift) * k + ay;
  const double o = fade(t, d, 0.6);
  const std::string str = damage_text_string(e);
  // Trailing copies 33, 22 and 11 units to the right close in on the number; at 80 ms the gaps are
  // half that, at 160 ms none is left.
  if (t < 160.0) {
    for (int n = 3; n >= 1; --n) {
      glyphs(5, e, str, x + 11.0 * n * (1.0 - t / 160.0) * k, y, k, 1.0, 0.25 / n * (1.0 - t / 160.0));
    }
  }
  glyphs(5, e, str, x, y, k, 1.0, o);
  const char* word = e.kind == kDamageKindCrush ? kCrushWord : e.kind == kDamageKindMagic ? kMagicWord : nullptr;
  if (word == nullptr) return;
  const Rgb c = e.kind == kDamageKindCrush ? kCrushLabel : kMagicLabel;
  // Lifts the label clear of the digits: a glyph height of 42 puts it 42 * 0.62 + 8 = 34.04 units
  // above y, before scaling.
  const double ly = y - (damage_glyph_height_style5(damage_glyph_set(e.kind)) * 0.62 + 8.0) * k;
  draw_damage_label(word, static_cast<float>(x), static_cast<float>(ly), static_cast<float>(k),
                    static_cast<float>(o * g), c.r, c.g, c.b);
}

}  // namespace

std::string damage_text_string(const DamageTextEntry& entry) {
  switch (entry.kind) {
    case kDamageKindOnPlayer: return "-" + std::to_string(entry.value);
    case kDamageKindImmune: return "Immune";
    case kDamageKindDead: return "Dead!";
    case kDamageKindFailed: return "Failed!";
    default: return std::to_string(entry.value);
  }
}

// The result is both the cut-off in draw_damage_text and the length the fades are stretched over,
// so changing a value alters the motion's pace too.
std::uint32_t damage_text_duration(int style, std::uint8_t kind) {
  // Columns: kinds 1 and 6, kinds 5 and 7, other kinds.
  static constexpr std::uint32_t kTable[5][3] = {
      {1150, 900, 1150}, {1500, 1000, 1300}, {1700, 1700, 1700}, {1100, 800, 900}, {1150, 800, 1150}};
  // Must come before the table lookup, which uses style - 1 as its row.
  if (style < 1 || style > 5) return kUnknownStyleMs;
  const int column = heavy(kind) ? 0 : (kind == kDamageKindImmune || kind == kDamageKindFailed) ? 1 : 2;
  return kTable[style - 1][column];
}

int damage_glyph_height_style5(int glyph_set) {
  if (glyph_set < 0 || glyph_set > 6) return 0;
  return kStyle5Heights[glyph_set];
}

void draw_damage_text(int style, const DamageTextEntry* entries, int count, float anchor_x,
                      float anchor_y, float k, std::uint32_t now) {
  // The glyph drawer's sheet follows each call, so a reload or an unloaded
  // sheet is seen at once.
  sprite::ISprite* sheet = damage_text_sprite();
  qm::mounts::set_damage_glyph_sheet(sheet);
  if (sheet == nullptr) return;
  // Checked after the sheet is set, so an empty list still refreshes the drawer's sheet.
  if (entries == nullptr || count <= 0 || style < 1 || style > 5) return;
  const double ax = anchor_x;
  const double ay = anchor_y;
  const double kk = k;
  if (style == 3) {
    const int shown = std::min(count, kStackShown);
    // Unsigned subtraction survives a wrap of the clock: start 0xFFFFFFF0 and now 0x10 give 32. A
    // start later than now gives a huge age and counts as expired below.
    const double a0 = static_cast<double>(now - entries[0].start);
    for (int i = shown - 1; i >= 0; --i) {
      const DamageTextEntry& e = entries[i];
      const std::uint32_t age = now - e.start;
      const std::uint32_t d = damage_text_duration(style, e.kind);
      // A skipped entry still uses up its index, so the others keep their levels.
      if (age >= d) continue;
      draw_stacked(e, i, a0, age, d, ax, ay, kk);
    }
    return;
  }
  for (int i = count - 1; i >= 0; --i) {
    const DamageTextEntry& e = entries[i];
    const std::uint32_t age = now - e.start;
    const std::uint32_t d = damage_text_duration(style, e.kind);
    // Also keeps t / d below 1 in the motion functions.
    if (age >= d) continue;
    const double t = age;
    switch (style) {
      case 1: draw_pop(e, t, d, ax, ay, kk); break;
      case 2: draw_rise(e, t, d, ax, ay, kk); break;
      case 4: draw_scatter(e, t, d, ax, ay, kk); break;
      default: draw_slide(e, t, d, ax, ay, kk); break;
    }
  }
}

void draw_damage_text_preview(float x, float y, float scale) {
  sprite::ISprite* sheet = damage_text_sprite();
  // The preview sets the sheet itself, as it may run without any damage text drawn before it.
  qm::mounts::set_damage_glyph_sheet(sheet);
  if (sheet == nullptr) return;
  draw_damage_sprite_frame(kDamagePreviewFrame, x, y, scale, 1.0f, false, 0, 0, 0);
}

void draw_damage_label(const char* word, float x, float y, float scale, float opacity,
                       std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (word == nullptr || opacity <= 0.02f) return;
  const std::string upper = to_upper_title(word);
  // Scale 1 gives 13 + 2 = 15; small scales stop at 8.
  const int size = std::max(static_cast<int>(std::lround(13.0f * scale)) + 2, 8);
  // The measured box is packed into one number, width in the low 32 bits and height in the high
  // 32.
  const std::uint64_t box = text::measure_text(kLabelFont, upper.c_str(), size, false);
  const int w = static_cast<int>(box & 0xFFFFFFFFu);
  const int h = static_cast<int>(box >> 32);
  text::TextStyle style;
  style.color = {r, g, b, 255};
  style.opacity = std::min(opacity, 1.0f);
  style.effect = 3;
  style.size = size;
  text::draw_text(kLabelFont, static_cast<int>(std::lround(x - w / 2.0f)),
                  static_cast<int>(std::lround(y - h / 2.0f)), upper.c_str(), &style);
}

void draw_damage_sparks(const DamageTextEntry& entry, float cx, float cy, std::uint32_t age,
                        float scale, const SparkColours& colours) {
  const double seed = static_cast<double>(entry.start % 100000u) * 12.9898;
  // Repeatable noise in 0..1: the same n and start time give the same value, so each spark keeps
  // its path between frames.
  const auto rnd = [seed](double n) { return fract(std::sin(n * 78.233 + seed) * 43758.5453); };
  const double t = age;
  const double k = scale;
  for (int e = 0; e < 14; ++e) {
    const double n = e + 7;
    // Sparks start up to 200 ms late and live 600 to 1200 ms, so they are over by 1400 ms, within
    // the 1500 ms a heavy entry lasts in style 2.
    const double a = t - rnd(n + 33) * 200.0;
    if (a < 0.0) continue;
    const double life = rnd(e) * 600.0 + 600.0;
    if (a > life) continue;
    const double q = (rnd(n + 4) * 1.8 + 1.2) * 0.25 * k;
    const double x = ((rnd(n + 2) - 0.5) * 30.0 * a / 1000.0 + (rnd(n) - 0.5) * 70.0) * k + cx - 5.0 * q;
    const double y =
        ((rnd(n - 4) - 0.3) * 14.0 - a / 1000.0 * (rnd(n - 2) * 50.0 + 40.0)) * k + cy - 5.0 * q;
    const std::uint8_t* c = colours.rgb[e % 3];
    const Rgb tint{c[0], c[1], c[2]};
    // The flicker swings between 0.1 and 1.0, shifted in phase by e, and is multiplied by the life
    // left.
    frame(kDamageSparkFrame, x, y, q, (std::sin(a * 0.03 + e) * 0.45 + 0.55) * (1.0 - a / life), &tint);
  }
}

}  // namespace qm::hud
