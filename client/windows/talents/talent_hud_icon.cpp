// The equipped class talent on the HUD: a small box with its icon, cooldown,
// level and EXP, and the summary tooltip beside the mouse.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/windows/talents/class_talent_tables.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_altar_kit.h"
#include "client/windows/talents/talent_hud_texts.h"
#include "client/windows/talents/talent_notice_banner.h"
#include "client/windows/talents/talent_texts.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr int kClassSheet = 100;
constexpr int kTitleFont = -3;
// The box colours and kGold hold no alpha byte; they go through rgb_a, which takes the alpha
// separately so the icon can fade.
constexpr std::uint32_t kBoxFill = 0x08080A;
constexpr std::uint32_t kBoxBorder = 0x6B5428;
constexpr std::uint32_t kGold = 0xD4A64A;
// The tooltip colours carry their alpha in the top byte (FF is opaque) and go through argb, not
// rgb_a, which would drop that byte.
constexpr std::uint32_t kTipText = 0xFFDDD3BF;
constexpr std::uint32_t kTipLabel = 0xFFC9A252;
constexpr std::uint32_t kTipPoints = 0xFFC9B6FF;
constexpr std::uint32_t kTipDormant = 0xFFE68C78;
constexpr std::uint32_t kTipReady = 0xFF7FE08B;
constexpr std::uint32_t kTipToday = 0xFF9B8F7A;

namespace ht = talent_hud_text;
// English goes first here, the reverse of the Spanish-then-English field order in the talent
// tables; swapping the two would show each player the other language.
std::string pick(const ht::Pair& p) { return pick_language_text(p.en, p.es); }

// The casts keep the low byte of each shift, so 0xD4A64A splits into D4, A6 and 4A. Alpha is
// clamped first, because a plain cast would wrap 300 round to 44.
RgbaColor rgb_a(std::uint32_t rgb, int alpha) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
          static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))};
}

// measure_text packs more than the width into its result; the mask keeps the low 32 bits, which
// are used here as the width.
int text_width(const std::string& s, int font, int size) {
  return static_cast<int>(text::measure_text(font, s.c_str(), size, false) & 0xFFFFFFFFu);
}

void text_in(int x, int y, int w, int h, const std::string& s, const RgbaColor& colour, int font, int size) {
  text::TextStyle style;
  style.color = colour;
  style.size = size;
  text::draw_text_in_rect(font, x, y, w, h, s.c_str(), &style, 5);
}

// Takes over the checks for a missing renderer and for empty or negative sizes, so callers can
// pass computed sizes, such as an EXP bar of height 0, without testing them.
void fill(qm::shared::render::IRenderer* r, int x, int y, int w, int h, const RgbaColor& c) {
  if (r != nullptr && w > 0 && h > 0) r->fill_rect(x, y, w, h, &c);
}

// Stacks five one-pixel rows, 1, 3, 5, 3 and 1 wide, from cy - 2 to cy + 2, so (cx, cy) is the
// exact centre.
void diamond(qm::shared::render::IRenderer* r, int cx, int cy, const RgbaColor& c) {
  static constexpr int kHalf[5] = {0, 1, 2, 1, 0};
  for (int row = 0; row < 5; ++row) fill(r, cx - kHalf[row], cy - 2 + row, 2 * kHalf[row] + 1, 1, c);
}

// Null covers both a missing game and an id without a definition. Both draw functions stop on it
// before they call shown_level or read the game.
const ClassTalentDef* equipped_def(const CGame* game) {
  return game != nullptr ? class_talent_def(game->talent_id) : nullptr;
}

// Call it after equipped_def has succeeded, since talent_id indexes the levels directly. A stored
// level of 0 is shown as 1, so an equipped talent still gets a numeral and one lit diamond.
int shown_level(const CGame& game) {
  return std::max<int>(1, game.class_talent.levels[static_cast<std::size_t>(game.talent_id)]);
}

// The cooldown as the icon writes it.
std::string cooldown_text(double seconds) {
  char buffer[32];
  // From a minute up the seconds are cut to a whole number, so 125.9 gives 2:05; from ten seconds
  // up they are rounded, so 42.4 gives 42s; below that one decimal remains, so 3.46 gives 3.5s.
  // The largest threshold has to be tested first.
  if (seconds >= 60.0) {
    const auto whole = static_cast<long long>(seconds);
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
  } else if (seconds >= 10.0) {
    std::snprintf(buffer, sizeof buffer, "%llds", static_cast<long long>(std::lround(seconds)));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.1fs", seconds);
  }
  return buffer;
}

// A run of text in one colour. A line is split into several of these because each draw call takes
// a single colour.
struct Segment {
  std::string text;
  std::uint32_t argb = 0;
};
struct TipLine {
  bool separator = false;
  std::vector<Segment> segments;
};

// Touches A to Z and nothing else. The bytes of accented UTF-8 letters lie outside that range, so
// Spanish labels keep them intact.
std::string lower_ascii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Builds the content without measuring or drawing, so draw_talent_tooltip can size the box from
// the same lines it later paints. The order of the push_back calls is the order on screen.
std::vector<TipLine> tooltip_lines(const CGame& game, const ClassTalentDef& def, int level) {
  const ClassTalentState& state = game.class_talent;
  const bool es = is_spanish_ui();
  std::vector<TipLine> lines;
  TipLine progress;
  // Zero needed EXP selects the text for a finished talent in place of a progress count.
  if (state.exp_needed != 0) {
    progress.segments.push_back({pick(ht::kNextPoint) + " " +
                                     group_digits(state.exp_progress, es) + " / " + group_digits(state.exp_needed, es),
                                 kTipText});
  } else {
    progress.segments.push_back({pick(ht::kAllAtV), kTipLabel});
  }
  if (state.unspent_points != 0) {
    const std::string n = std::to_string(state.unspent_points);
    // The same "s" serves both languages and sits between the two halves of the phrase, so
    // kUnspentPoint must end in the noun that takes it.
    const std::string plural = state.unspent_points >= 2 ? "s" : "";
    progress.segments.push_back({" · ", kTipText});
    progress.segments.push_back({n + pick(ht::kUnspentPoint) + plural + pick(ht::kUnspentTail), kTipPoints});
  }
  lines.push_back(progress);
  if (state.dormant != 0) {
    lines.push_back({false, {{pick(ht::kNotYourClass), kTipDormant}}});
  }
  lines.push_back({true, {}});
  TipLine passive;
  passive.segments.push_back({pick(ht::kPassive), kTipLabel});
  // The talent's name is in English in both languages; the parameter label after it follows the UI
  // language.
  std::string passive_text = std::string(" ") + def.passive.name_en;
  // Shows the first parameter alone, and the count check keeps params[0] from being read for a
  // passive without one.
  if (def.passive.param_count > 0) {
    const ClassTalentParam& p = def.passive.params[0];
    passive_text += ": " + lower_ascii(es ? p.label_es : p.label_en) + " " +
                    talent_value_text(state, game.talent_id, 0, 0, level);
  }
  passive.segments.push_back({passive_text, kTipText});
  lines.push_back(passive);
  TipLine active;
  active.segments.push_back({pick(ht::kActive), kTipLabel});
  active.segments.push_back({std::string(" ") + def.active.name_en + ": ", kTipText});
  // The end time must be in milliseconds on the get_time_ms clock. Once it is reached, left is
  // zero or less and the line says ready.
  const std::int64_t left = static_cast<std::int64_t>(game.talent_cooldown_end) - qm::shared::get_time_ms();
  if (left > 0) {
    char clock[32];
    // Adding 999 rounds up to the next whole second, so the clock does not show 0:00 while time
    // remains: 1 ms gives 0:01, and 59001 ms gives 1:00. Minutes and seconds both use the rounded
    // value, which keeps them in step.
    std::snprintf(clock, sizeof clock, "%lld:%02lld", static_cast<long long>((left + 999) / 60000),
                  static_cast<long long>((left + 999) / 1000 % 60));
    active.segments.push_back({pick(ht::kReadyIn) + " " + clock, kTipText});
  } else {
    active.segments.push_back({pick(ht::kReady), kTipReady});
  }
  lines.push_back(active);
  lines.push_back({true, {}});
  const std::string today = pick(ht::kToday);
  const std::string exp = pick(ht::kTalentExp);
  // A daily cap of 0 means there is no limit to show, so the line gives today's EXP without the
  // slash and second number.
  std::string today_line = state.exp_daily_cap != 0
                               ? today + " " + group_digits(state.exp_today, es) + " / " +
                                     group_digits(state.exp_daily_cap, es) + " " + exp
                               : today + " " + group_digits(state.exp_today, es) + " " + exp;
  today_line += pick(ht::kRightClick);
  lines.push_back({false, {{today_line, kTipToday}}});
  return lines;
}

RgbaColor argb(std::uint32_t c) { return argb_colour(c); }

}  // namespace

// Paints from back to front: box, icon, cooldown shade, then the corner tags and diamonds, so a
// later step covers an earlier one. Returns the box it was given, or an empty rectangle when no
// talent is equipped. The EXP bar lies to the right of the box and is not part of that rectangle.
TalentHudRect draw_talent_icon(CGame* game, int x, int y, int width, int height, float alpha) {
  const ClassTalentDef* def = equipped_def(game);
  if (def == nullptr) return {};
  // Turns the 0 to 1 opacity into a byte: 0.5 gives 127.5, which rounds to 128.
  const int a = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  const int level = shown_level(*game);
  qm::shared::render::IRenderer* r = game->renderer;
  fill(r, x, y, width, height, rgb_a(kBoxFill, static_cast<int>(std::lround(0.92 * a))));
  if (r != nullptr) {
    const RgbaColor border = rgb_a(kBoxBorder, a);
    r->draw_rect(x, y, width, height, &border, 1);
  }

  // The icon is a square that leaves 11 pixels of height for the top gap and the diamond row, and
  // 4 of width. A 46 by 46 box gives min(35, 42) = 35. The floor of 10 wins in very small boxes,
  // even if the icon then overlaps the edges.
  const int n = std::max(10, std::min(height - 11, width - 4));
  const int icon_x = x + (width - n) / 2;
  const int icon_y = y + 2;
  // Levels 1 and 2 use the first picture, 3 and 4 the second, and 5 the third.
  const int tier = level < 3 ? 0 : level < 5 ? 1 : 2;
  const bool dormant = game->class_talent.dormant != 0;
  const float half = static_cast<float>(n) / 2.0f;
  // Each talent id owns three consecutive frames, one per tier: id 1 at level 5 is 93 + 3 + 2 =
  // 98. The position passed is the icon's centre, and a side of 35 draws at scale 1. A dormant
  // talent is tinted grey.
  draw_sprite_scaled(game->sprites.get(kClassSheet), 93 + 3 * game->talent_id + tier, icon_x + half, icon_y + half,
                     rgb_a(dormant ? 0x707070 : 0xFFFFFF, a), static_cast<float>(n) / 35.0f);

  const std::int64_t left = static_cast<std::int64_t>(game->talent_cooldown_end) - qm::shared::get_time_ms();
  if (left > 0) {
    // The shade has to follow the sprite and precede the countdown, so that it darkens the icon
    // but not the digits.
    fill(r, icon_x, icon_y, n, n, argb(0x96000000));
    text_in(icon_x, icon_y, n, n, cooldown_text(static_cast<double>(left) / 1000.0), rgb_a(0xFFF0A0, a), 0, 12);
  }

  const std::string numeral = roman_numeral(level);
  if (!numeral.empty()) {
    // The tag is sized from its text and placed back from the right edge, so a wider numeral grows
    // to the left and stays inside the corner.
    const int tag_w = text_width(numeral, kTitleFont, 9) + 4;
    fill(r, x + width - tag_w, y, tag_w, 10, rgb_a(kGold, a));
    text_in(x + width - tag_w, y, tag_w, 10, numeral, rgb_a(0x1A1208, a), kTitleFont, 9);
  }
  // The points tag takes the left corner and grows to the right, away from the level tag.
  if (game->class_talent.unspent_points != 0) {
    const std::string points = "+" + std::to_string(game->class_talent.unspent_points);
    const int pill_w = text_width(points, 0, 10) + 4;
    fill(r, x, y, pill_w, 11, rgb_a(0x7A52E0, a));
    text_in(x, y, pill_w, 11, points, rgb_a(0xFFFFFF, a), 0, 10);
  }
  // Centres lie at -12, -6, 0, 6 and 12 from the middle. Each diamond is 5 wide, so a step of 6
  // leaves one pixel between neighbours. Those up to the level take the talent's colour.
  for (int i = 1; i <= 5; ++i) {
    diamond(r, x + width / 2 - 12 + 6 * (i - 1), y + height - 5, rgb_a(i <= level ? def->colour : 0x3C342C, a));
  }
  const ClassTalentState& state = game->class_talent;
  // Hides the bar when no further EXP is needed, and also keeps the division below from dividing
  // by zero.
  if (state.exp_needed != 0) {
    fill(r, x + width + 1, y, 4, height, rgb_a(kBoxFill, a));
    // The cast comes before the division, so whole-number EXP still yields a fraction; the clamp
    // keeps the bar inside its frame.
    const double part = std::clamp(static_cast<double>(state.exp_progress) / state.exp_needed, 0.0, 1.0);
    // The bar fills from the bottom up inside a one-pixel margin. With height 46 and a quarter of
    // the EXP, 44 * 0.25 gives 11 pixels, starting at y + 34 and ending just above the bottom
    // margin.
    const int bar = static_cast<int>((height - 2) * part);
    fill(r, x + width + 2, y + height - 1 - bar, 2, bar, rgb_a(0xA688FF, a));
  }
  return {x, y, width, height};
}

// Works in two passes over the same lines: the first finds the box size, the second draws. Row
// heights, fonts and text sizes must match in both, or text runs out of the box. Returns the top
// left corner, or a default point when no talent is equipped.
TalentHudPoint draw_talent_tooltip(CGame* game, int mouse_x, int mouse_y) {
  const ClassTalentDef* def = equipped_def(game);
  if (def == nullptr) return {};
  const int level = shown_level(*game);
  const std::string title = std::string(def->name) + " · " + pick(ht::kLevel) + " " + roman_numeral(level) +
                            " · " + pick(game->class_talent.dormant != 0 ? ht::kDormant : ht::kEquipped);
  const std::vector<TipLine> lines = tooltip_lines(*game, *def, level);
  const int h = std::max(text::get_line_height(0, 0), 13) + 2;
  // Covers the 25 pixels from the top to the first line, title included, and 7 below the last one.
  int height = 32;
  int widest = text_width(title, kTitleFont, 13);
  for (const TipLine& line : lines) {
    if (line.separator) {
      height += 9;
      continue;
    }
    height += h;
    int w = 0;
    for (const Segment& s : line.segments) w += text_width(s.text, 0, 0);
    widest = std::max(widest, w);
  }
  // The 18 is the 9-pixel margin on both sides, the same one the drawing pass uses for text and
  // rules.
  const int width = std::max(230, 18 + widest);
  const int screen_w = qm::shared::render::get_screen_layout().logical_width;
  // Centres the box on the mouse, then pulls it back inside a 2-pixel border. On a screen 800 wide
  // with the mouse at 790 and a width of 230, x starts at 675, would end at 905, and becomes 568.
  int x = std::max(2, mouse_x - width / 2);
  if (x + width > screen_w - 2) x = screen_w - width - 2;
  // Prefers a place 8 pixels above the mouse. A box 150 high with the mouse at 100 would start at
  // -58, so it goes below instead, at 140.
  int y = mouse_y - height - 8;
  if (y < 2) y = mouse_y + 40;

  qm::shared::render::IRenderer* r = game->renderer;
  fill(r, x, y, width, height, argb(0xF008070B));
  if (r != nullptr) {
    const RgbaColor border = argb(0xFF6B5428);
    r->draw_rect(x, y, width, height, &border, 1);
  }
  text::TextStyle title_style;
  title_style.color = rgb_a(def->colour, 255);
  title_style.size = 13;
  title_style.effect = 5;
  text::draw_text(kTitleFont, x + 9, y + 7, title.c_str(), &title_style);
  int line_y = y + 25;
  for (const TipLine& line : lines) {
    if (line.separator) {
      fill(r, x + 9, line_y + 4, width - 18, 1, argb(0xFF33293B));
      line_y += 9;
      continue;
    }
    // Segments follow one another with no gap, each starting where the measured width of the last
    // one ends, so spaces between them must be part of their text.
    int seg_x = x + 9;
    for (const Segment& s : line.segments) {
      text::TextStyle style;
      style.color = argb(s.argb);
      text::draw_text(0, seg_x, line_y, s.text.c_str(), &style);
      seg_x += text_width(s.text, 0, 0);
    }
    line_y += h;
  }
  return {x, y};
}
