/*
 * Measures, splits and paints the text and bands of the big banners. Bands are built from thin
 * strips whose alpha follows a smooth curve, and text goes through one styled helper that sets the
 * shadow and the fade. The warning banner stacks bands and text by fixed offsets from the top of
 * the screen. The three-part line takes a HighlightParts, as the two splitters return, and moves a
 * pen by measured widths, so blanks at the edges of a part must survive both splitting and
 * measuring.
 */
#include "client/world/render/banner_text.h"

#include <algorithm>
#include <cmath>

#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/world/hud/hud_draw.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kStrips = 100;
constexpr int kWarningWidth = 560;
constexpr int kTitleBandHeight = 22;
constexpr RgbaColor kTitleBand{200, 140, 40, 255};
constexpr RgbaColor kTitleText{255, 248, 208, 255};
constexpr int kShadowBelowRight = 5;
// The medal ribbon's row: its centre line minus half the row height.
constexpr float kRibbonRowTop = 95.5f - 13.0f;
constexpr int kRibbonRowHeight = 26;

// The clamp comes before the cast because a float outside the byte range has no defined
// conversion. The product is truncated, so 0.5 gives 127.
std::uint8_t alpha_byte(float alpha) {
  return static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

RgbaColor banner_alpha(RgbaColor colour, float alpha) {
  colour.a = alpha_byte(alpha);
  return colour;
}

void draw_centred_picture(qm::shared::render::IRenderer* renderer, const char* path, float cx,
                          float cy, float side, int source_side, RgbaColor colour) {
  if (renderer == nullptr) return;
  renderer->draw_image(path, cx - side / 2.0f, cy - side / 2.0f, side, side, 0, 0, source_side,
                       source_side, &colour, false, false, nullptr, 0.0f, 0.0f);
}

// A null answer from the translation hook leaves the text as it was.
std::string translated_text(const std::string& text) {
  const char* out = qm::shared::text::translate_text(text.c_str());
  return out != nullptr ? std::string(out) : text;
}

// "Wave {} begins" with "3" gives "Wave ", "3" and " begins". Later "{}" pairs stay in the last
// part as plain text.
HighlightParts split_format_one(const std::string& pattern, const std::string& argument) {
  const std::size_t at = pattern.size() < 2 ? std::string::npos : pattern.find("{}");
  if (at == std::string::npos) return {pattern, {}, {}};
  return {pattern.substr(0, at), argument, pattern.substr(at + 2)};
}

HighlightParts split_at_highlight(const std::string& text, const std::string& highlight) {
  // An empty highlight would be found at position 0 and give an empty middle part, so it counts as
  // not found and the split at the first space is used.
  const std::size_t at = highlight.empty() ? std::string::npos : text.find(highlight);
  if (at != std::string::npos) {
    return {text.substr(0, at), highlight, text.substr(at + highlight.size())};
  }
  const std::size_t space = text.find(' ');
  if (space == std::string::npos || space + 1 == text.size()) return {text, {}, {}};
  // The space stays with the first part: "Red Dragon" becomes "Red " and "Dragon", and the pen
  // then counts the gap when the first part is measured.
  return {text.substr(0, space + 1), text.substr(space + 1), {}};
}

// Measuring with a closing bar keeps the blanks at the end, which a plain
// measure drops.
int text_advance_width(int font, const std::string& text, int size) {
  if (text.empty()) return 0;
  const auto width = [&](const std::string& t) {
    // Only the low 32 bits of the measured result are used as the width. Bold is fixed on,
    // matching the bold text draw_highlight_line draws with these widths.
    return static_cast<int>(qm::shared::text::measure_text(font, t.c_str(), size, true) &
                            0xFFFFFFFFu);
  };
  return width(text + "|") - width("|");
}

void draw_banner_text(int font, int x, int y, int width, int height, const std::string& text,
                      RgbaColor colour, int size, bool bold, float alpha, std::uint8_t align) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  // The fade replaces whatever alpha the caller's colour carried.
  style.color.a = alpha_byte(alpha);
  style.opacity = alpha;
  style.effect = kShadowBelowRight;
  style.size = size;
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text_in_rect(font, x, y, width, height, text.c_str(), &style, align);
}

void draw_fade_band(qm::shared::render::IRenderer* renderer, int x, int y, int width, int height,
                    RgbaColor colour, float fade, float peak_alpha) {
  for (int i = 0; i < kStrips; ++i) {
    // Both edges are rounded from the full width, so the right edge of one strip is the left edge
    // of the next, with no gap or overlap. At width 560 the first strips run 0 to 6 and 6 to 11.
    const int left = x + static_cast<int>(std::lround(static_cast<double>(i) * width / kStrips));
    const int right =
        x + static_cast<int>(std::lround(static_cast<double>(i + 1) * width / kStrips));
    // e runs from 0.01 in the outermost strips to 0.99 in the two middle ones. The cubic below
    // eases it at both ends: e = 0.5 gives half of the peak, 110 of 220 at full fade.
    const float e = 1.0f - std::fabs((static_cast<float>(i) + 0.5f) / kStrips * 2.0f - 1.0f);
    const int a = static_cast<int>((3.0f - 2.0f * e) * e * e * fade * peak_alpha);
    // The outermost strips round down to nothing: at peak 220 and full fade the first two on
    // either side are skipped.
    if (a <= 0) continue;
    RgbaColor strip = colour;
    // The cap keeps a peak above 255 from wrapping round to a faint strip.
    strip.a = static_cast<std::uint8_t>(std::min(a, 255));
    hud_draw::fill(renderer, left, y, right - left, height, strip);
  }
}

void draw_warning_banner(qm::shared::render::IRenderer* renderer, const std::string& title,
                         const std::string& main_text, const std::string& line,
                         RgbaColor band_colour, RgbaColor main_colour, RgbaColor line_colour,
                         float fade, float peak_alpha) {
  const int x0 = (qm::shared::render::get_screen_layout().logical_width - 561) / 2;
  // The title's height pushes everything below it down. With a title the main band covers y 44 to
  // 108 and the extra line starts at 82; without one they move up to 22 to 86 and 60.
  const int e = title.empty() ? 0 : kTitleBandHeight;
  if (!title.empty()) {
    draw_fade_band(renderer, x0, 22, kWarningWidth, kTitleBandHeight, kTitleBand, fade, 220.0f);
    draw_banner_text(0, x0, 26, kWarningWidth, 18, title, kTitleText, 13, false, fade,
                     hud_draw::kCentre);
  }
  draw_fade_band(renderer, x0, 22 + e, kWarningWidth, 64, band_colour, fade, peak_alpha);
  draw_banner_text(-1, x0, e + 26, kWarningWidth, 32, main_text, main_colour, 22, false, fade,
                   hud_draw::kCentreBoth);
  if (!line.empty()) {
    draw_banner_text(0, x0, e + 60, kWarningWidth, 18, line, line_colour, 13, false, fade,
                     hud_draw::kCentre);
  }
}

void draw_highlight_line(int font, const HighlightParts& parts,
                         const std::array<RgbaColor, 3>& colours, float x, int size, float alpha) {
  const std::string* texts[3] = {&parts.before, &parts.highlight, &parts.after};
  // The pen counts whole pixels from x and runs on through all three parts, so each part starts
  // where the one before it ended.
  int pen = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string& part = *texts[i];
    if (part.empty()) continue;
    // For a part made of blanks alone the search finds nothing and returns npos; the min turns
    // that into the part's length.
    const std::size_t blanks = std::min(part.find_first_not_of(' '), part.size());
    pen += text_advance_width(font, part.substr(0, blanks), size);
    // The pen has already moved, so a blank part still leaves its gap in the line.
    if (blanks == part.size()) continue;
    const std::string rest = part.substr(blanks);
    const int width = text_advance_width(font, rest, size);
    // The box is 4 pixels wider than the measured text, but the pen moves on by the bare width, so
    // the slack does not spread the parts apart. Trailing blanks are in that width and keep the
    // next part at its distance.
    draw_banner_text(font, static_cast<int>(x + static_cast<float>(pen)),
                     static_cast<int>(kRibbonRowTop), width + 4, kRibbonRowHeight, rest, colours[i],
                     size, true, alpha, hud_draw::kMiddle);
    pen += width;
  }
}
