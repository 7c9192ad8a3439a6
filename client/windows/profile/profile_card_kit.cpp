// The profile card's drawing kit over the renderer and the text functions.
#include "client/windows/profile/profile_card_kit.h"

#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/text_fit.h"
#include "client/ui/title_text.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace card_kit {
namespace {

constexpr std::uint8_t kLeftMiddle = 4;
constexpr RgbaColor kHatch{255, 255, 255, 0x12};
constexpr RgbaColor kBannerTint{0xBA, 0xAD, 0x8B, 255};
constexpr RgbaColor kBannerGlow{255, 255, 255, 0x5A};
constexpr RgbaColor kBannerEdge{0xD6, 0xC4, 0xA0, 255};
constexpr RgbaColor kOuterRing{0, 0, 0, 0xE6};
constexpr RgbaColor kHighlight{0x2A, 0x2F, 0x37, 255};
constexpr RgbaColor kHeaderBand{0x06, 0x08, 0x0C, 255};
constexpr RgbaColor kHeaderTitle{0xD9, 0xCC, 0xB4, 255};
constexpr RgbaColor kTooltipFill{0, 0, 0, 0xEB};
constexpr RgbaColor kTooltipOutline{0x43, 0x31, 0x25, 255};
constexpr RgbaColor kKeyhole{0, 0, 0, 0xC8};
constexpr std::uint8_t kNotchAlpha = 0xCC;
constexpr int kHeaderHeight = 18;
constexpr int kTooltipLine = 15;
constexpr RgbaColor kButtonRing{0xE2, 0xD6, 0xBE, 0xD9};
constexpr RgbaColor kLabelHovered{0xF4, 0xDC, 0x9E, 255};
constexpr RgbaColor kLabelPlain{0xD6, 0xE4, 0xEC, 255};
constexpr int kCheckboxSize = 11;
constexpr int kButtonRow = 20;
// Horizontal distance between neighbouring diagonal hatch lines on a banner bar.
constexpr int kHatchStep = 5;
// Widest strip that draw_fade_columns paints with a single fill.
constexpr int kFadeRun = 16;
// Share of the panel width over which the opacity only eases down. The rest of the width fades to
// nothing.
constexpr float kFadeFlatShare = 0.88f;

qm::shared::text::TextStyle style_of(RgbaColor colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  return style;
}

// Draws the picture's (sx, sy, sw, sh) region, kept within the picture, into
// the rectangle; a picture that cannot be read draws nothing.
void draw_picture(IRenderer& r, const char* image, float x, float y, float w, float h, int sx, int sy, int sw, int sh,
                  RgbaColor colour) {
  std::int32_t iw = 0;
  std::int32_t ih = 0;
  // The negated comparisons also turn away a width or height that is not a number.
  if (!(w > 0) || !(h > 0) || !r.get_image_size(image, &iw, &ih) || iw <= 0 || ih <= 0) return;
  // The origin is clamped before the size, so at least one pixel is left for the size clamps. A
  // region at 128 in a picture 100 wide becomes the single column 99, stretched over the whole
  // target.
  sx = std::clamp(sx, 0, iw - 1);
  sy = std::clamp(sy, 0, ih - 1);
  sw = std::clamp(sw, 1, iw - sx);
  sh = std::clamp(sh, 1, ih - sy);
  r.draw_image(image, x, y, w, h, sx, sy, sw, sh, &colour, false, false, nullptr, 0.0f, 0.0f);
}

// `covered` counts the sub-samples, 0 to 16, that lie outside the circle. At opacity 0.918261 a
// fully covered pixel gets 234 and a half covered one 117.
std::uint8_t mask_alpha(float opacity, int covered) {
  const long a = std::lround(opacity * 255.0f * static_cast<float>(covered) / 16.0f);
  return static_cast<std::uint8_t>(std::clamp<long>(a, 0, 255));
}

// Sub-samples of the pixel outside the circle inscribed in the square.
int samples_outside(int size, int row, int column) {
  static constexpr float kSub[] = {0.125f, 0.375f, 0.625f, 0.875f};
  const float c = static_cast<float>(size) / 2.0f;
  int n = 0;
  for (float v : kSub) {
    for (float u : kSub) {
      const float dx = static_cast<float>(column) + u - c;
      const float dy = static_cast<float>(row) + v - c;
      if (dx * dx + dy * dy >= c * c) ++n;
    }
  }
  return n;
}

// Rows run from the top, four bytes a pixel. Pixels wholly inside the circle keep their zeros, so
// what lies beneath shows through. `opacity_of` is asked by column alone, which is enough because
// the panel's fade runs only sideways. A zero or negative size gives an empty vector.
template <class OpacityOfColumn>
std::vector<std::uint8_t> build_mask(int size, OpacityOfColumn opacity_of) {
  size = std::max(size, 0);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const int n = samples_outside(size, row, column);
      if (n == 0) continue;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size) + column) * 4];
      p[0] = kPanelDark.r;
      p[1] = kPanelDark.g;
      p[2] = kPanelDark.b;
      p[3] = mask_alpha(opacity_of(column), n);
    }
  }
  return pixels;
}

}  // namespace

// The font is judged by the translated string, or by the text itself when the translation is null.
// Measuring and drawing both come through here, so a width is taken in the same font the text is
// drawn in.
int card_font_for(int font, const std::string& text) {
  const char* translated = qm::shared::text::translate_text(text.c_str());
  return font_for_text(font, translated != nullptr ? translated : text.c_str());
}

// The width is read from the low 32 bits of what measure_text returns.
int measure_card_text(int font, int size, const std::string& text) {
  return static_cast<int>(
      qm::shared::text::measure_text(card_font_for(font, text), text.c_str(), size, false) & 0xFFFFFFFFu);
}

// The font is picked anew for each string the cutter asks to have measured, so a shortened text is
// judged on its own characters.
std::string fit_text_ellipsis(int font, int size, const std::string& text, int width) {
  return cut_to_width_with_ellipsis(text, width, 0,
                                    [&](const std::string& t) { return measure_card_text(font, size, t); });
}

// Greedy: each word joins the line while the joined text still fits. If "one two" fits but "one
// two three" does not, the result is "one two" and "three". Leading spaces are dropped, while a
// run of spaces inside a line yields empty words that keep the spaces as long as they fit.
std::vector<std::string> wrap_text_words(int font, int size, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (line.empty()) {
      line = word;
    } else if (const std::string candidate = line + " " + word; measure_card_text(font, size, candidate) <= width) {
      line = candidate;
    } else {
      lines.push_back(line);
      line = word;
    }
    // Steps over the space. After the last word this is one past the text's size, which ends the
    // loop.
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Draws one character at a time, `spacing` extra pixels apart. The font is chosen once from the
// whole text, so single characters cannot fall into different fonts.
void draw_spaced_text(int font, int size, int x, int y, int height, const std::string& text, RgbaColor colour,
                      int spacing) {
  const int shown_font = card_font_for(font, text);
  const qm::shared::text::TextStyle style = style_of(colour, size);
  std::size_t at = 0;
  for (int i = 0; at < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte tells the length of a UTF-8 character: 0xC3 starts two bytes, 0xE2 three, 0xF0
    // four. Anything else, a stray continuation byte included, counts as one, so the loop moves on
    // in every case.
    const std::size_t span = (lead & 0xE0u) == 0xC0u ? 2 : (lead & 0xF0u) == 0xE0u ? 3 : (lead & 0xF8u) == 0xF0u ? 4 : 1;
    const std::string character = text.substr(at, span);
    // The whole text before the character is measured, not a sum of single widths, so rounding
    // does not build up along the line. With spacing 1 the third character sits 2 px further right
    // than in plain text.
    const int before = static_cast<int>(
        qm::shared::text::measure_text(shown_font, text.substr(0, at).c_str(), size, false) & 0xFFFFFFFFu);
    qm::shared::text::draw_text_in_rect(shown_font, x + before + i * spacing, y, 64, height, character.c_str(), &style,
                                        kLeftMiddle);
    at += span;
  }
}

// Passing kIconInk itself gives 255 in each colour channel, which leaves the picture as it is. A
// red of 120 becomes 120 * 255 / 239 = 128, and a red of 255 would be 272 and is capped. Alpha
// goes through unchanged.
RgbaColor tinted_icon_colour(RgbaColor colour) {
  const auto divide = [](int channel, int ink) { return static_cast<std::uint8_t>(std::min(255, channel * 255 / ink)); };
  return {divide(colour.r, kIconInk.r), divide(colour.g, kIconInk.g), divide(colour.b, kIconInk.b), colour.a};
}

// Paints from back to front: hatch, gradient, the glow if asked for, then the one-pixel edges,
// which must come last to stay visible along the top and bottom rows.
void draw_banner_bar(IRenderer& r, int x, int y, int w, int h, bool glow) {
  if (w < 1 || h < 1) return;
  // Each hatch line rises at 45 degrees from (s, y + h), and `n` stays equal to x - s. `a` and `b`
  // are the steps at which it enters and leaves the bar, so no clipping is needed. With x = 0, h =
  // 14 and a wide bar, s = -9 gives a = 9 and b = 14: a line from (0, y + 5) to (5, y).
  for (int s = x - h, n = h; s < x + w; s += kHatchStep, n -= kHatchStep) {
    const int a = std::max(n, 0);
    const int b = std::min(n + w, h);
    if (a < b) r.draw_line(s + a, y + h - a, s + b, y + h - b, &kHatch, false);
  }
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  const auto fw = static_cast<float>(w);
  draw_picture(r, kBannerGradImage, fx, fy, fw, static_cast<float>(h), 85, 0, 158, 32, kBannerTint);
  if (glow) draw_picture(r, kTabGlowImage, fx, fy, fw, static_cast<float>(h), 128, 0, 128, 100, kBannerGlow);
  draw_picture(r, kTabGlowImage, fx, fy, fw, 1, 128, 50, 128, 1, kBannerEdge);
  draw_picture(r, kTabGlowImage, fx, static_cast<float>(y + h - 1), fw, 1, 128, 50, 128, 1, kBannerEdge);
}

void draw_disc(IRenderer& r, float centre_x, float centre_y, float size, RgbaColor colour) {
  draw_picture(r, kDiscImage, centre_x - size / 2, centre_y - size / 2, size, size, 0, 0, 256, 256, colour);
}

// Rings are made by stacking ever smaller discs, so the order matters: each disc leaves only its
// rim showing. With size 20 and the default widths the discs are 24, 22 and 20 px across.
void draw_disc_button(IRenderer& r, float centre_x, float centre_y, float size, const DiscButtonLook& look) {
  const auto glow_at = [&](float s, float cy, RgbaColor colour) {
    draw_picture(r, kBannerGlowImage, centre_x - s / 2, cy - s / 2, s, s, 0, 0, 226, 226, colour);
  };
  if (look.hovered) {
    // Under the mouse the glow takes the place of the dark outer ring. It is drawn twice to
    // strengthen it; at size 20 and the default width it is 36 px across.
    for (int i = 0; i < 2; ++i) glow_at(size + 2 * look.glow_width, centre_y, look.glow);
  } else if (look.outer_width > 0) {
    draw_disc(r, centre_x, centre_y, size + 2 * look.outer_width, kOuterRing);
  }
  draw_disc(r, centre_x, centre_y, size + 2 * look.ring_width, look.ring);
  draw_disc(r, centre_x, centre_y, size, kDiscFace);
  // A soft highlight 0.8 of the disc wide, raised by a tenth of its size, so the face looks lit
  // from above.
  for (int i = 0; i < 2; ++i) glow_at(0.8f * size, centre_y - 0.1f * size, kHighlight);
}

void draw_tinted_icon(IRenderer& r, const char* image, float centre_x, float centre_y, float size, RgbaColor colour) {
  draw_picture(r, image, centre_x - size / 2, centre_y - size / 2, size, size, 0, 0, 64, 64,
               tinted_icon_colour(colour));
}

void draw_icon_lines(IRenderer& r, const std::vector<IconPoint>& points, RgbaColor colour, bool offset_y) {
  const float dx = offset_y ? 0.0f : 0.5f;
  const float dy = offset_y ? 0.5f : 0.0f;
  // Points are taken two at a time. A last point without a partner is ignored, and an empty list
  // draws nothing.
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    r.draw_line_f(points[i].x + dx, points[i].y + dy, points[i + 1].x + dx, points[i + 1].y + dy, &colour, false);
  }
}

// Shapes are laid out on a 24 x 24 grid whose top left corner is (f, e). `g` is the size of one
// grid unit, so at size 12 the point at(4, 8) lies 2 px right of that corner and 4 px below it.
// The picture icons skip the grid and are only tinted.
void draw_card_icon(IRenderer& r, int kind, float centre_x, float centre_y, float size, RgbaColor colour) {
  const float g = size / 24.0f;
  const float f = centre_x - size / 2;
  const float e = centre_y - size / 2;
  const auto at = [&](float u, float v) { return IconPoint{f + u * g, e + v * g}; };
  switch (kind) {
    case kIconInfo:
      draw_tinted_icon(r, kInfoIcon, centre_x, centre_y, size, colour);
      return;
    case kIconTalk:
      draw_tinted_icon(r, kTalkIcon, centre_x, centre_y, size, colour);
      return;
    case kIconClose:
      draw_tinted_icon(r, kCloseIcon, centre_x, centre_y, size, colour);
      return;
    case kIconExchange:
      draw_icon_lines(r,
                      {at(4, 8), at(19.4f, 8), at(19.6f, 8), at(15.2f, 3.6f), at(19.6f, 8), at(15.2f, 12.4f),
                       at(20, 16), at(4.6f, 16), at(4.4f, 16), at(8.8f, 11.6f), at(4.4f, 16), at(8.8f, 20.4f)},
                      colour, true);
      return;
    case kIconPadlock: {
      const float c = f + 12 * g;
      const float t = 3.9f * g;
      const float bottom = e + 10.5f * g;
      const float top = e + 7 * g;
      std::vector<IconPoint> shackle = {{c - t, bottom}, {c - t, top}};
      constexpr float kPi = 3.14159265358979f;
      IconPoint last{c - t, top};
      // The shackle's arch is a half circle in eight steps, from the left end (angle pi) over the
      // top to the right end (angle 0). Each step stores its start and its end, because
      // draw_icon_lines reads separate pairs and not a joined path.
      for (int i = 1; i <= 8; ++i) {
        const float q = (1.0f - static_cast<float>(i) / 8.0f) * kPi;
        const IconPoint next{c + t * std::cos(q), top - t * std::sin(q)};
        shackle.push_back(last);
        shackle.push_back(next);
        last = next;
      }
      shackle.push_back({c + t, top});
      shackle.push_back({c + t, bottom});
      draw_icon_lines(r, shackle, colour, false);
      // The body is rounded to whole pixels for fill_rect and drawn after the shackle. It starts
      // at 10 units while the shackle's legs reach 10.5, so it covers their ends and leaves no
      // gap.
      const int bx = static_cast<int>(std::lround(5.4f * g + f));
      const int by = static_cast<int>(std::lround(10 * g + e));
      const int bw = static_cast<int>(std::lround(13.2f * g));
      const int bh = static_cast<int>(std::lround(11 * g));
      r.fill_rect(bx, by, bw, bh, &colour);
      // The height is kept at one pixel or more, so the keyhole does not vanish at small sizes.
      r.fill_rect(bx + bw / 2, by + bh / 3, 1, std::max(1, bh / 3), &kKeyhole);
      return;
    }
    default:
      return;
  }
}

// Only draws and reports: `checked` is not changed here, so acting on a click is left to the
// caller.
bool draw_card_checkbox(IRenderer& r, int x, int y, bool checked, int mouse_x, int mouse_y) {
  const bool hovered = mouse_x >= x && mouse_x < x + kCheckboxSize && mouse_y >= y && mouse_y < y + kCheckboxSize;
  draw_skin_checkbox(&r, x, y, kCheckboxSize, checked, hovered, ui_left_mouse_down());
  return hovered;
}

// The whole row reacts to the mouse, disc included. The hover glow is 36 px across around a centre
// at y + 10, so it spreads 8 px above and below the 20 px row.
bool draw_card_button(IRenderer& r, int x, int y, int w, int icon, const std::string& label, int label_offset,
                      int mouse_x, int mouse_y, RgbaColor accent) {
  const bool hovered = mouse_x >= x && mouse_x < x + w && mouse_y >= y && mouse_y < y + kButtonRow;
  // The bar starts under the disc's centre and is drawn first, so the disc hides its left end. A
  // width of 10 or less leaves no bar.
  draw_banner_bar(r, x + 10, y + 3, w - 10, 14, hovered);
  DiscButtonLook look;
  look.ring = kButtonRing;
  look.hovered = hovered;
  look.glow = accent;
  const auto cx = static_cast<float>(x + 10);
  const auto cy = static_cast<float>(y + 10);
  draw_disc_button(r, cx, cy, 20, look);
  // The icon's own ink is passed as its colour, so a picture icon shows untinted.
  draw_card_icon(r, icon, cx, cy, 11, kIconInk);
  const qm::shared::text::TextStyle style = style_of(hovered ? kLabelHovered : kLabelPlain, 11);
  qm::shared::text::draw_text_in_rect(card_font_for(kCardFont, label), x + label_offset, y, w - label_offset,
                                      kButtonRow, label.c_str(), &style, kLeftMiddle);
  return hovered;
}

void draw_card_section_header(IRenderer& r, int x, int y, int w, const std::string& title, RgbaColor colour) {
  const auto fx = static_cast<float>(x);
  draw_picture(r, kTabGlowImage, fx, static_cast<float>(y), static_cast<float>(w), kHeaderHeight, 128, 0, 128, 100,
               kHeaderBand);
  // Drawn twice so the soft strip reads stronger. It lies on the band's last row and stops at nine
  // tenths of the width.
  for (int i = 0; i < 2; ++i) {
    draw_picture(r, kTabGlowImage, fx, static_cast<float>(y + 17), 0.9f * static_cast<float>(w), 1, 128, 50, 128, 1,
                 colour);
  }
  RgbaColor notch = colour;
  notch.a = kNotchAlpha;
  const int n = x + 2 * w / 5;
  // Four rows 8, 6, 4 and 2 px wide form a small triangle pointing down, starting two fifths along
  // the width. They hang below the band, so the header really takes up 22 px of height.
  for (int k = 0; k < 4; ++k) r.fill_rect(n + k, y + kHeaderHeight + k, 8 - 2 * k, 1, &notch);
  draw_spaced_text(kTitleFont, 10, x + 4, y + 4, 10, to_upper_title(title.c_str()), kHeaderTitle, 1);
}

void draw_text_tooltip(IRenderer& r, const std::vector<TooltipLine>& lines, int mouse_x, int mouse_y) {
  if (lines.empty()) return;
  int widest = 0;
  // Lines are measured with font 0 and size 0, the same values they are drawn with below. Changing
  // one without the other would make the box misfit its text.
  for (const TooltipLine& line : lines) {
    widest = std::max(widest, static_cast<int>(qm::shared::text::measure_text(0, line.text.c_str(), 0, false) &
                                               0xFFFFFFFFu));
  }
  const int w = widest + 14;
  const int h = kTooltipLine * static_cast<int>(lines.size()) + 8;
  // Normally right of and below the mouse, but pulled back at the far edges. On a screen 800 wide,
  // a box of 100 with the mouse at 780 goes to 697, not 792.
  const int x = std::min(r.get_width() - w - 3, mouse_x + 12);
  const int y = std::min(r.get_height() - h - 3, mouse_y + 14);
  r.fill_rect(x, y, w, h, &kTooltipFill);
  r.draw_rect(x, y, w, h, &kTooltipOutline, 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const qm::shared::text::TextStyle style = style_of(lines[i].colour, 0);
    qm::shared::text::draw_text(0, x + 7, y + 4 + kTooltipLine * static_cast<int>(i), lines[i].text.c_str(), &style);
  }
}

// Five one-pixel columns, 1 to 9 px high, centred on row `y`. The tip is at x when pointing left
// and at x + 4 when pointing right.
void draw_side_arrow(IRenderer& r, int x, int y, bool pointing_left, RgbaColor colour) {
  for (int k = 0; k < 5; ++k) {
    const int half = pointing_left ? k : 4 - k;
    r.fill_rect(x + k, y - half, 1, 2 * half + 1, &colour);
  }
}

float fade_opacity(float m, float panel_width) {
  const float flat = kFadeFlatShare * panel_width;
  if (m < flat) return 0.94f - 0.08f * m / flat;
  const float tail = panel_width - flat;
  if (!(tail > 0)) return 0.0f;
  return std::max(0.0f, 0.86f * (1.0f - (m - flat) / tail));
}

// Paints the columns x0 up to but not including x1, which lets a caller draw just part of the
// panel. The fade is still reckoned from the whole panel's edge, so separately drawn parts line
// up.
void draw_fade_columns(IRenderer& r, bool anchored_right, int panel_x, int panel_width, int x0, int x1, int y0,
                       int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  const float flat = kFadeFlatShare * static_cast<float>(panel_width);
  // Measured at the column's centre: the column next to the screen-side edge is at 0.5 whichever
  // side the panel is anchored to.
  const auto distance = [&](int c) {
    return static_cast<float>(anchored_right ? panel_x + panel_width - c - 1 : c - panel_x) + 0.5f;
  };
  for (int c = x0; c < x1;) {
    int run = 1;
    // The flat part changes so slowly that up to 16 columns share one fill, which saves draw
    // calls. In the steep tail each column is filled alone, as strips would show as bands.
    if (distance(c) < flat) {
      while (run < kFadeRun && c + run < x1 && distance(c + run) < flat) ++run;
    }
    // The strip takes the opacity at its middle. The first 16 columns of a panel 100 wide give m =
    // 8 and an alpha of 238.
    const float m = (distance(c) + distance(c + run - 1)) / 2.0f;
    RgbaColor colour = kPanelDark;
    colour.a = static_cast<std::uint8_t>(
        std::clamp<long>(std::lround(fade_opacity(m, static_cast<float>(panel_width)) * 255.0f), 0, 255));
    r.fill_rect(c, y0, run, y1 - y0, &colour);
    c += run;
  }
}

std::vector<std::uint8_t> build_disc_mask(int size, float opacity) {
  return build_mask(size, [opacity](int) { return opacity; });
}

// Each column takes the opacity the fading panel has behind it, so the mask's corners blend into
// the panel. `portrait_offset` runs from the panel's left edge to the mask's left edge on either
// anchoring.
std::vector<std::uint8_t> build_medallion_mask(int size, int portrait_offset, int panel_width, bool anchored_right) {
  return build_mask(size, [&](int c) {
    // Must stay in step with `distance` in draw_fade_columns. With offset 10 and a panel of 100,
    // column 0 is at 10.5 when anchored left and at 89.5 when anchored right.
    const int d = anchored_right ? panel_width - portrait_offset - c - 1 : c + portrait_offset;
    return fade_opacity(static_cast<float>(d) + 0.5f, static_cast<float>(panel_width));
  });
}

// Keeps only the latest mask, so asking for two sizes in turn rebuilds it on each call. The
// returned reference is to that kept mask, and its pixels are replaced by the next call with other
// inputs.
const std::vector<std::uint8_t>& CardMaskCache::disc(int size, float opacity) {
  if (size != disc_size_ || opacity != disc_opacity_) {
    disc_ = build_disc_mask(size, opacity);
    disc_size_ = size;
    disc_opacity_ = opacity;
    ++builds_;
  }
  return disc_;
}

const std::vector<std::uint8_t>& CardMaskCache::medallion(int size, int portrait_offset, int panel_width,
                                                          bool anchored_right) {
  // Every input of the mask has to be compared here and stored below, or a stale mask would be
  // handed out. The starting size of -1 makes the first real request build.
  if (size != medallion_size_ || portrait_offset != medallion_offset_ || panel_width != medallion_panel_ ||
      anchored_right != medallion_right_) {
    medallion_ = build_medallion_mask(size, portrait_offset, panel_width, anchored_right);
    medallion_size_ = size;
    medallion_offset_ = portrait_offset;
    medallion_panel_ = panel_width;
    medallion_right_ = anchored_right;
    ++builds_;
  }
  return medallion_;
}

void draw_card_text(int font, int size, int x, int y, int w, int h, const std::string& text, RgbaColor colour,
                    std::uint8_t flags, bool bold) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text_in_rect(card_font_for(font, text), x, y, w, h, text.c_str(), &style, flags);
}

bool has_frame(const qm::shared::sprite::ISprite* sheet, int frame) {
  return sheet != nullptr && frame >= 0 && frame < sheet->frame_count();
}

}  // namespace card_kit
