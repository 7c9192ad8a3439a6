/*
 * Draws a timed banner at the top of the screen from the notice kept in the game object. Each
 * frame the draw call works out the notice's age, derives fade and scale from it, and has
 * content_of turn the notice's kind into texts, colour and icon. The emblem is then painted from
 * back to front, followed by title, name and detail. The notice itself is the only state: setting
 * its kind to 0 ends it, which happens when its time is up or when content_of rejects it.
 */
#include "client/windows/talents/talent_notice_banner.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/windows/talents/class_talent_tables.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_altar_kit.h"
#include "client/windows/talents/talent_defs.h"
#include "client/windows/talents/talent_hud_texts.h"
#include "client/windows/talents/talent_texts.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr int kClassSheet = 100;
constexpr int kTreeSheet = 101;
// The fade-out in draw_talent_notice writes this same end time as 3400.0f, so the two must change
// together or the banner vanishes early or lingers invisible.
constexpr std::int64_t kRunMs = 3400;
constexpr std::uint32_t kDefaultColour = 0xA688FF;
constexpr std::uint32_t kGold = 0xD4A64A;
constexpr std::uint32_t kTitleColour = 0xFFF6D8;
constexpr std::uint32_t kPointsLine = 0xF0D18A;
constexpr std::uint32_t kDetailColour = 0xD6D6D6;
constexpr float kEmblemY = 104.0f;
constexpr int kShadowStyle = 5;

// Takes 0xRRGGBB; the casts keep the low byte of each shift, so 0xD4A64A gives 212, 166, 74. Alpha
// is clamped first, since a value above 1 would overflow the byte; 0.5 becomes 128.
RgbaColor rgb_at(std::uint32_t rgb, float alpha) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
          static_cast<std::uint8_t>(std::lround(a * 255.0f))};
}

namespace ht = talent_hud_text;
std::string pick(const ht::Pair& p) { return pick_language_text(p.en, p.es); }

// Changes a to z only; other bytes, such as those of accented letters, pass through as they are.
std::string upper_ascii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The measurement comes packed in one integer; the mask keeps the low 32 bits, which hold the
// width.
int text_width(const std::string& s, int font, int size) {
  return static_cast<int>(text::measure_text(font, s.c_str(), size, false) & 0xFFFFFFFFu);
}

void text_in(int x, int y, int w, int h, const std::string& s, const RgbaColor& colour, int font, int size,
             int effect = 0) {
  text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.effect = effect;
  text::draw_text_in_rect(font, x, y, w, h, s.c_str(), &style, 1);
}

// Draws from a given left edge without a rectangle, for text whose position the caller has already
// measured.
void text_at(int x, int y, const std::string& s, const RgbaColor& colour, int font, int size, int effect) {
  text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.effect = effect;
  text::draw_text(font, x, y, s.c_str(), &style);
}

// The defaults suit a points notice; content_of overwrites what differs for the other kinds.
struct BannerContent {
  std::uint32_t colour = kDefaultColour;
  std::string title;
  std::string numeral;
  bool has_numeral = false;
  std::string name;
  std::string detail;
  int sheet = kClassSheet;
  int icon = 0;
  float icon_scale = 1.0f;
  bool gold_ring = false;
};

// The gains of a level read without their leading "III: ".
std::string without_numeral(const std::string& gains) {
  // "III: +5% damage" becomes "+5% damage". If fewer than five bytes would remain, or there is no
  // ": ", the whole string is kept.
  const std::size_t colon = gains.find(": ");
  if (colon == std::string::npos) return gains;
  std::string rest = gains.substr(colon + 2);
  return rest.size() >= 5 ? rest : gains;
}

// False when the notice names a talent outside its table.
bool content_of(const CGame& game, const ClassTalentNotice& notice, float scale, BannerContent& out) {
  const int t = notice.talent;
  switch (notice.kind) {
    case 1: {
      const int n = notice.points;
      out.title = "+" + std::to_string(n) + " " + pick(n < 2 ? ht::kPoint : ht::kPoints);
      out.name = pick(n < 2 ? ht::kSpendIt : ht::kSpendThem);
      // The total is read from the live class talent state, not from the notice, so it can change
      // while the banner is up.
      out.detail = pick(ht::kUnspent) + std::to_string(game.class_talent.unspent_points);
      out.icon = 158;
      return true;
    }
    case 2:
    case 3: {
      const ClassTalentDef* def = class_talent_def(t);
      if (def == nullptr) return false;
      out.colour = def->colour;
      out.name = upper_ascii(def->name);
      if (notice.kind == 2) {
        const int level = notice.level;
        out.title = pick(ht::kLevel);
        out.has_numeral = true;
        out.numeral = roman_numeral(level);
        out.detail = without_numeral(talent_level_gains(game.class_talent, t, level - 1));
        // Four icons are set aside per talent: levels 1 and 2 use the first, 3 and 4 the second, 5
        // the third. Talent 2 at level 4 gives 4 + 1 = 5.
        out.icon = 4 * (t - 1) + (level < 3 ? 0 : level < 5 ? 1 : 2);
      } else {
        out.title = pick(ht::kMastery);
        out.detail = talent_mastery_text(t);
        out.icon = 4 * (t - 1) + 2;
        out.gold_ring = true;
      }
      return true;
    }
    case 4: {
      const TalentDef* def = tree_talent_def(t);
      if (def == nullptr) return false;
      out.colour = def->colour;
      out.name = upper_ascii(def->name);
      out.title = pick(ht::kMastery);
      // Mastery in the tree means level 5, so the name and description of that level are used
      // whatever level the notice carries.
      out.detail = talent_level_name(t, 5) + ": " + talent_level_description(game.talent_tree, t, 5);
      out.sheet = kTreeSheet;
      out.icon = 3 * t - 1;
      // Icons from the tree sheet are drawn at 50/64 of the emblem's scale, and this replaces the
      // scale set by the caller.
      out.icon_scale = scale * 50.0f / 64.0f;
      out.gold_ring = true;
      return true;
    }
    default: return false;
  }
}

}  // namespace

void draw_talent_notice(CGame* game) {
  if (game == nullptr) return;
  ClassTalentNotice& notice = game->talent_notice;
  if (notice.kind == 0) return;
  const std::int64_t now = qm::shared::get_time_ms();
  // A notice may be given a start time in the future; it then waits untouched.
  if (now < notice.start_time) return;
  const std::int64_t elapsed = now - notice.start_time;
  if (elapsed >= kRunMs) {
    notice.kind = 0;
    return;
  }
  const auto e = static_cast<float>(elapsed);
  // Fades in over 300 ms, holds until 2800 and fades out over the last 600: age 150 gives 0.5, age
  // 3100 gives 300 / 600 = 0.5.
  const float a = std::clamp(e < 300.0f ? e / 300.0f : e <= 2800.0f ? 1.0f : (3400.0f - e) / 600.0f, 0.0f, 1.0f);
  const float rise = 1.0f - std::min(1.0f, e / 320.0f);
  // The emblem starts at 1.25 times its size and settles to 1 at 320 ms. The cube makes it shrink
  // fast at first: at 160 ms rise is 0.5 and the scale about 1.03.
  const float s = 1.0f + 0.25f * rise * rise * rise;
  BannerContent c;
  // Must be set before content_of, which replaces it for tree talents.
  c.icon_scale = s;
  if (!content_of(*game, notice, s, c)) {
    // Dropping an unusable notice here keeps it from being looked up again every frame.
    notice.kind = 0;
    return;
  }
  const float cx = static_cast<float>(qm::shared::render::get_screen_layout().logical_width) / 2.0f;
  const int icx = static_cast<int>(cx);
  qm::shared::sprite::ISprite* sheet = game->sprites.get(kClassSheet);

  // The emblem: glow, turning rays, dark disc, icon, ring and a wheel of dots.
  draw_sprite_scaled(sheet, 156, cx, kEmblemY, rgb_at(c.colour, 0.30f * a), s);
  // Picks one of 60 ray frames by age: at 1000 ms the product is 14.3, so frame 174. A full turn
  // would take about 4.2 seconds, longer than the banner runs.
  const int ray = 160 + static_cast<int>(std::floor(e * 0.0143239f)) % 60;
  draw_sprite_scaled(sheet, ray, cx, kEmblemY, rgb_at(c.colour, 0.55f * a), s);
  draw_sprite_scaled(sheet, 157, cx, kEmblemY, rgb_at(0x08080A, 0.95f * a), s);
  draw_sprite_scaled(game->sprites.get(c.sheet), c.icon, cx, kEmblemY, rgb_at(0xFFFFFF, a), c.icon_scale);
  draw_sprite_scaled(sheet, 149, cx, kEmblemY, rgb_at(c.gold_ring ? kGold : c.colour, a), s);
  for (int j = 0; j < 18; ++j) {
    // The 18 dots sit 20 degrees apart and turn together with age. Their radius follows the
    // emblem's scale, while their own size stays fixed.
    const float angle = static_cast<float>(j) * std::numbers::pi_v<float> / 9.0f - e / 2200.0f;
    draw_sprite_scaled(sheet, 152, cx + 37.0f * s * std::cos(angle), kEmblemY + 37.0f * s * std::sin(angle),
                       rgb_at(c.colour, 0.9f * a), 1.0f);
  }

  const RgbaColor title = rgb_at(kTitleColour, a);
  if (c.has_numeral) {
    const int title_w = text_width(c.title, -1, 36);
    const int numeral_w = text_width(c.numeral, -3, 29);
    // Title, 9 pixel gap and numeral are centred as one line: widths 90 and 21 make 120, so the
    // line starts 60 left of centre. The fonts and sizes measured must match those drawn.
    const int left = icx - (title_w + 9 + numeral_w) / 2;
    text_at(left, 142, c.title, title, -1, 36, kShadowStyle);
    text_at(left + title_w + 9, 144, c.numeral, title, -3, 29, kShadowStyle);
  } else {
    text_in(icx - 220, 142, 440, 44, c.title, title, -1, 36, kShadowStyle);
  }
  draw_sprite_scaled(sheet, 159, cx, 182.5f, rgb_at(0xFFFFFF, a), 1.0f);

  if (notice.kind == 1) {
    text_in(icx - 250, 186, 500, 16, c.name, rgb_at(kPointsLine, a), -2, 15);
  } else {
    static constexpr int kOutline[5][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}};
    // Five shifted black copies form the outline and must be drawn before the coloured name, which
    // covers their middle.
    for (const auto& o : kOutline) text_in(icx - 200 + o[0], 186 + o[1], 400, 16, c.name, rgb_at(0, a), -3, 15);
    text_in(icx - 200, 186, 400, 16, c.name, rgb_at(c.colour, a), -3, 15);
  }
  if (c.detail.empty()) return;
  const RgbaColor detail = rgb_at(kDetailColour, a);
  // The tree's detail joins a level name and its description, so it gets a wrapped box; the others
  // get a single line.
  if (notice.kind == 4) {
    text::TextStyle style;
    style.color = detail;
    text::draw_text_wrapped(0, icx - 230, 206, 460, 48, c.detail.c_str(), &style, 0);
  } else {
    text_in(icx - 300, 206, 600, 16, c.detail, detail, 0, 0);
  }
}
