// The crusade role windows' shared pieces: tab layout and strip, help
// overlay, buttons, foot lines and picture cards.
#include "client/windows/crusade/role_window_kit.h"

#include <algorithm>
#include <cmath>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/crusade/crusade_role_texts.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/traps/fallback_font_text.h"

namespace {

namespace text = qm::shared::text;
using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

constexpr int kTabFont = -3;
constexpr int kBodyFont = -4;
// The strip runs from x 15 to 317, the same left and right edges as kRoleMapRect, so the tabs line
// up with the map area below. kStripSpan has to stay kStripEnd minus kStripStart.
constexpr int kStripStart = 15;
constexpr int kStripEnd = 317;
constexpr int kStripSpan = 302;
// Past this the labels shrink; 8 is as small as they get.
constexpr int kStripFitWidth = 294;
constexpr int kLabelStartSize = 11;
// The last size that may still shrink, not the smallest in use: the step from 9 gives 8, and there
// the loop in layout_role_tabs stops.
constexpr int kLabelSmallestShrinkFrom = 9;
// 13 pixels of icon and 4 of space before the text. The layout adds it to each label's width and
// the strip offsets the text by it, so both have to use this one value.
constexpr int kIconGap = 17;
constexpr std::uint8_t kAlignLeftMiddle = 4;
constexpr std::uint8_t kAlignCentre = 5;
constexpr int kShadowEffect = 3;

constexpr std::uint32_t kTabSelected = 0xFFF0D089;
constexpr std::uint32_t kTabHovered = 0xFFE6DFD2;
constexpr std::uint32_t kTabIdle = 0xFFA59E90;
constexpr std::uint32_t kTabRule = 0x4DD4A64A;
constexpr std::uint32_t kHelpFill = 0xD606080C;
constexpr std::uint32_t kHelpBorder = 0x73D4A64A;
constexpr std::uint32_t kGold = 0xFFF0D089;
constexpr std::uint32_t kBodyText = 0xFFD9D1C2;
constexpr std::uint32_t kHoverText = 0xFFF4DC9E;
constexpr std::uint32_t kHintText = 0xFFBDB5A6;
constexpr int kHelpEntryTop = 108;
constexpr int kHelpEntryStep = 64;

constexpr const char* kHelpIcon = "sprites/effects/cmdr_help.png";
constexpr const char* kGlowImage = "sprites/effects/cmdr_glow.png";
constexpr const char* kEllipseImage = "sprites/effects/cmdr_ellipse.png";

int measure_with_text_functions(const std::string& label, int size) {
  // The font is chosen from the label itself, so the width belongs to the font picked for these
  // characters; only the low 32 bits of the result are taken as the width.
  const int font = font_for_text(kTabFont, label.c_str());
  return static_cast<int>(text::measure_text(font, label.c_str(), size, false) & 0xFFFFFFFFu);
}

int measure_body(const char* shown, int size) {
  const int font = font_for_text(kBodyFont, shown);
  return static_cast<int>(text::measure_text(font, shown, size, false) & 0xFFFFFFFFu);
}

// Falls back to the raw text when there is no translation, so a caller that has checked its line
// for null can measure the result directly.
const char* shown_text(const char* raw) {
  const char* shown = text::translate_text(raw);
  return shown != nullptr ? shown : raw;
}

text::TextStyle style_of(const RgbaColor& colour, int effect, int size) {
  text::TextStyle style;
  style.color = colour;
  style.effect = effect;
  style.size = size;
  return style;
}

void fill(IRenderer* r, int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = rgba_of_argb(argb);
  r->fill_rect(x, y, w, h, &c);
}

void outline(IRenderer* r, int x, int y, int w, int h, std::uint32_t argb) {
  const RgbaColor c = rgba_of_argb(argb);
  r->draw_rect(x, y, w, h, &c, 1);
}

// Draws through the global renderer without opening the RecolorScope that draw_image_tinted uses.
// The colour still multiplies in as ARGB, which is how the card's shadow gets its transparency.
void plain_image(const char* path, float x, float y, float w, float h, int sw, int sh,
                 std::uint32_t argb) {
  IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const RgbaColor c = rgba_of_argb(argb);
  r->draw_image(path, x, y, w, h, 0, 0, sw, sh, &c, false, false, nullptr, 0.0f, 0.0f);
}

// Left and top edges count, right and bottom do not, so a pixel on the border of two tabs belongs
// to the right one only. The index has to be below layout.count.
bool in_tab(const RoleTabLayout& layout, int i, int wx, int wy, int mx, int my) {
  const int left = wx + layout.tab_x[static_cast<std::size_t>(i)];
  return mx >= left && mx < left + layout.tab_w[static_cast<std::size_t>(i)] &&
         my >= wy + kRoleTabRowTop && my < wy + kRoleTabRowTop + kRoleTabRowHeight;
}

}  // namespace

// Fits the labels first, then shares out the spare width. With text widths 60, 70 and 80 the label
// widths are 77, 87 and 97, sum 261; each tab gains (302 - 261) / 3 = 13, giving widths 90, 100
// and 110 at x 15, 105 and 205. The last tab is then stretched to 317 and becomes 112 wide.
RoleTabLayout layout_role_tabs(const RoleTab* tabs, int count, const RoleTextMeasure& measure) {
  RoleTabLayout layout;
  layout.count = tabs == nullptr ? 0 : std::clamp(count, 0, kRoleMaxTabs);
  // An empty std::function would throw when called, so the default measure steps in; the const
  // reference keeps the chosen object alive until the function returns.
  const RoleTextMeasure& width_of = measure ? measure : RoleTextMeasure(measure_with_text_functions);
  // The upper-case labels are stored in the layout so that the strip later draws exactly the
  // strings measured here.
  for (int i = 0; i < layout.count; ++i) layout.labels[static_cast<std::size_t>(i)] = to_upper_title(tabs[i].label);
  int size = kLabelStartSize;
  int sum = 0;
  // Every pass measures all labels again at the new size, so label_w, sum and size agree when the
  // loop ends. No tabs give a sum of 0 and leave on the first pass at size 11.
  for (;;) {
    sum = 0;
    for (int i = 0; i < layout.count; ++i) {
      const auto at = static_cast<std::size_t>(i);
      layout.label_w[at] = width_of(layout.labels[at], size) + kIconGap;
      sum += layout.label_w[at];
    }
    // At size 8 the loop ends even if the labels are still too wide, which keeps it finite.
    if (sum <= kStripFitWidth || size < kLabelSmallestShrinkFrom) break;
    --size;
  }
  layout.font_size = size;
  // The inner max keeps the share from going negative when the labels exceed the span; the outer
  // one avoids a division by zero without tabs.
  const int extra = std::max(kStripSpan - sum, 0) / std::max(layout.count, 1);
  int at_x = kStripStart;
  for (int i = 0; i < layout.count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    layout.tab_x[at] = at_x;
    layout.tab_w[at] = extra + layout.label_w[at];
    at_x += layout.tab_w[at];
  }
  // The integer division can leave a few pixels over; the last tab takes them so the row ends
  // exactly at kStripEnd.
  if (layout.count > 0) {
    const auto last = static_cast<std::size_t>(layout.count - 1);
    layout.tab_w[last] = kStripEnd - layout.tab_x[last];
  }
  return layout;
}

int hit_role_tab_at(int window_x, int window_y, const RoleTabLayout& layout, int mouse_x, int mouse_y) {
  for (int i = 0; i < layout.count; ++i) {
    if (in_tab(layout, i, window_x, window_y, mouse_x, mouse_y)) return i;
  }
  return -1;
}

int hit_role_tab(int window_x, int window_y, const RoleTabLayout& layout) {
  return hit_role_tab_at(window_x, window_y, layout, scaled_mouse_x(), scaled_mouse_y());
}

// The layout has to come from the same tabs array, since layout.count bounds the reads of tabs and
// the labels come from the layout while the icons come from tabs.
void draw_role_tab_strip(IRenderer* renderer, int x, int y, const RoleTab* tabs,
                         const RoleTabLayout& layout, int selected) {
  if (renderer == nullptr || tabs == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int row = y + kRoleTabRowTop;
  for (int i = 0; i < layout.count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool hovered = in_tab(layout, i, x, y, mx, my);
    const bool is_selected = i == selected;
    const std::uint32_t colour = is_selected ? kTabSelected : (hovered ? kTabHovered : kTabIdle);
    const float centre = static_cast<float>(x + layout.tab_x[at]) + layout.tab_w[at] / 2.0f;
    // The glow goes down before the icon and label so that it lies behind them. A selected tab
    // keeps its selected look under the mouse, as selection is tested first.
    if (is_selected || hovered) {
      draw_tab_glow(renderer, centre, static_cast<float>(layout.label_w[at]), static_cast<float>(row),
                    static_cast<float>(kRoleTabRowHeight), !is_selected);
    }
    // Icon and text are centred as one block of label_w. A tab at 15, 90 wide with label_w 77, has
    // its centre at 60, its icon at 21.5 and its text at 21 + 17 = 38, relative to the window.
    const float icon_x = centre - layout.label_w[at] / 2.0f;
    draw_image_tinted(tabs[i].icon, icon_x, static_cast<float>(y + 44), 13.0f, 13.0f, 0, 0, 128, 128, colour);
    const text::TextStyle style = argb_text_style(colour, 0, layout.font_size);
    draw_text_with_fallback_font(kTabFont, static_cast<int>(icon_x) + kIconGap, y + 39, layout.label_w[at] + 4,
                                 kRoleTabRowHeight, layout.labels[at].c_str(), style, kAlignLeftMiddle);
    if (is_selected) draw_tab_arrow(renderer, centre, static_cast<float>(row), static_cast<float>(kRoleTabRowHeight));
  }
  const RgbaColor rule = rgba_of_argb(kTabRule);
  renderer->draw_line(x + 12, y + 65, x + 12 + 308, y + 65, &rule, false);
}

// Fills the map area, so it has to be drawn after whatever the window shows there. The title
// appears even when tabs is null.
void draw_role_help_panel(IRenderer* renderer, int x, int y, const RoleTab* tabs, int count) {
  if (renderer == nullptr) return;
  const RoleRect& m = kRoleMapRect;
  fill(renderer, x + m.x, y + m.y, m.w, m.h, kHelpFill);
  outline(renderer, x + m.x, y + m.y, m.w, m.h, kHelpBorder);
  const std::string title = to_upper_title(crusade_text::kHelp);
  draw_text_with_fallback_font(kTabFont, x + m.x, y + 78, m.w, 16, title.c_str(), argb_text_style(kGold, 0, 12),
                               kAlignCentre);
  if (tabs == nullptr) return;
  const int shown = std::clamp(count, 0, kRoleMaxTabs);
  for (int i = 0; i < shown; ++i) {
    // Four entries are the most that fit: the last starts at 108 + 3 * 64 = 300 and its help text
    // ends at 300 + 18 + 42 = 360, inside the area's lower edge at 372.
    const int entry_y = y + kHelpEntryTop + i * kHelpEntryStep;
    draw_image_tinted(tabs[i].icon, static_cast<float>(x + 29), static_cast<float>(entry_y), 16.0f, 16.0f, 0, 0,
                      128, 128, kGold);
    const std::string label = to_upper_title(tabs[i].label);
    draw_text_with_fallback_font(kTabFont, x + 53, entry_y, 252, 16, label.c_str(), argb_text_style(kGold, 0, 11),
                                 kAlignLeftMiddle);
    draw_wrapped_text_with_fallback_font(kBodyFont, x + 53, entry_y + 18, 250, 42, tabs[i].help,
                                         argb_text_style(kBodyText, kShadowEffect, 11));
  }
}

void draw_role_help_button(IRenderer* renderer, int x, int y, bool open) {
  if (renderer == nullptr) return;
  const RoleRect& b = kRoleHelpButton;
  const bool hovered = mouse_in_window_rect(x, y, b);
  // The skin's background call also returns the label colour for the button's state, used below
  // when the button is neither open nor hovered.
  const RgbaColor normal =
      draw_skin_button_bg(renderer, x + b.x, y + b.y, b.w, b.h, hovered, hovered && ui_left_mouse_down(), true, false);
  plain_image(kHelpIcon, x + 248.5f, y + 387.5f, 13.0f, 13.0f, 96, 96, 0xFFFFFFFF);
  // The open state wins over hover, so the label stays gold while the help is showing, even under
  // the mouse.
  const text::TextStyle style =
      open ? argb_text_style(kGold, 0, 11) : (hovered ? argb_text_style(kHoverText, 0, 11) : style_of(normal, 0, 11));
  draw_text_with_fallback_font(kBodyFont, x + 257, y + b.y, 40, b.h, crusade_text::kHelp, style, kAlignCentre);
}

void draw_role_action_button(IRenderer* renderer, int x, int y, const RoleRect& r, const char* icon,
                             const char* label, bool enabled) {
  if (renderer == nullptr) return;
  // A disabled button never counts as hovered, so it shows neither the hover colour nor the
  // pressed look. The click itself is not handled here.
  const bool hovered = enabled && mouse_in_window_rect(x, y, r);
  const int bx = x + r.x;
  const int by = y + r.y;
  const RgbaColor normal =
      draw_skin_button_bg(renderer, bx, by, r.w, r.h, hovered, hovered && ui_left_mouse_down(), enabled, false);
  const RgbaColor colour = hovered ? rgba_of_argb(kHoverText) : normal;
  // Packed back to ARGB because draw_image_tinted takes that form; icon and label thus share one
  // colour in every state.
  const std::uint32_t argb = static_cast<std::uint32_t>(colour.a) << 24 | static_cast<std::uint32_t>(colour.r) << 16 |
                             static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
  if (icon != nullptr) {
    draw_image_tinted(icon, bx + 10.0f, by + r.h / 2.0f - 7.5f, 15.0f, 15.0f, 0, 0, 128, 128, argb);
  }
  // The text starts at 31 whether or not there is an icon, so labels line up between buttons, and
  // 5 pixels stay free on the right.
  draw_text_with_fallback_font(kBodyFont, bx + 31, by, r.w - 36, r.h, label, style_of(colour, 0, 11),
                               kAlignLeftMiddle);
}

void draw_role_status_line(IRenderer* renderer, int x, int y, const char* line, std::uint32_t argb) {
  if (renderer == nullptr || line == nullptr) return;
  const char* shown = shown_text(line);
  // The size is fitted on the translated text and drops from 12 to 10 at most; a longer line stays
  // at 10. The 216 pixels end at x 231, 8 before the help button.
  int size = 12;
  while (size > 10 && measure_body(shown, size) > 216) --size;
  draw_text_with_fallback_font(kBodyFont, x + 15, y + 386, 216, 16, line, argb_text_style(argb, kShadowEffect, size),
                               kAlignLeftMiddle);
}

void draw_role_hint_line(IRenderer* renderer, int x, int y, const char* line) {
  if (renderer == nullptr || line == nullptr) return;
  draw_text_with_fallback_font(kBodyFont, x, y + 412, 332, 16, line, argb_text_style(kHintText, kShadowEffect, 11),
                               kAlignCentre);
}

// Here x and y are the card's own corner, not the window's. Layers go from back to front: button
// background, glow, shadow, picture.
void draw_role_card(IRenderer* renderer, int x, int y, int width, int height, int picture_height,
                    const RoleCardPicture& picture, int scale_percent, int glow_mode, bool from_vuzariv,
                    bool hovered, bool enabled) {
  if (renderer == nullptr) return;
  draw_skin_button_bg(renderer, x, y, width, height, hovered, hovered && ui_left_mouse_down(), enabled, false);
  // Confines the layers to the inside of the one pixel border. The glow needs it: at picture
  // height 100 it is 150 high and starts 15 above the card. No return may come between this and
  // pop_scissor.
  renderer->push_scissor(x + 1, y + 1, width - 2, height - 2);
  if (glow_mode == 1 || glow_mode == 2) {
    const std::uint32_t rgb = glow_mode == 2 ? 0xF0D089u : (from_vuzariv ? 0xD64036u : 0x4078E6u);
    // Disabled is tested first, so a disabled card keeps the faintest glow even when hovered.
    const std::uint32_t alpha = !enabled ? 26u : (hovered ? 107u : 71u);
    const float side = 1.5f * picture_height;
    const float cx = x + width / 2.0f;
    const float cy = y + 5 + 0.55f * picture_height;
    plain_image(kGlowImage, cx - side / 2.0f, cy - side / 2.0f, side, side, 128, 128, alpha << 24 | rgb);
  }
  // The size checks also guard the divisions below against zero.
  if (picture.path != nullptr && picture.source_w > 0 && picture.source_h > 0) {
    // The smaller ratio keeps the proportions. A 200 x 125 picture on a card 112 wide with picture
    // height 100 gets min(0.8, 0.5) = 0.5, so 100 x 62.5 at 100 percent.
    const float k = std::min(static_cast<float>(picture_height) / picture.source_h,
                             static_cast<float>(width - 12) / picture.source_w) *
                    scale_percent / 100.0f;
    const float pw = picture.source_w * k;
    const float ph = picture.source_h * k;
    // The shadow follows the picture's width but is never narrower than 20 pixels.
    const float shadow_w = 2.0f * std::max(10.0f, 0.42f * pw);
    plain_image(kEllipseImage, x + width / 2.0f - shadow_w / 2.0f, static_cast<float>(y + picture_height), shadow_w,
                8.0f, 128, 32, 0x66000000);
    if (IRenderer* images = qm::shared::render::get_renderer()) {
      const RgbaColor white{255, 255, 255, static_cast<std::uint8_t>(enabled ? 255 : 128)};
      // Pictures stand on a common ground line at y + 5 + picture_height whatever their height, so
      // scale_percent makes them grow upwards.
      images->draw_image(picture.path, x + (width - pw) / 2.0f, y + 5 + picture_height - ph, pw, ph, picture.source_x,
                         picture.source_y, picture.source_w, picture.source_h, &white, false, false, nullptr, 0.0f,
                         0.0f);
    }
  }
  renderer->pop_scissor();
}

void draw_role_card_label(IRenderer* renderer, int x, int y, int width, const char* line, std::uint32_t argb) {
  if (renderer == nullptr || line == nullptr) return;
  const char* shown = shown_text(line);
  // Shrinks from 11 to 9 at most, aiming to leave 3 pixels free on each side.
  int size = 11;
  while (size > 9 && measure_body(shown, size) > width - 6) --size;
  draw_text_with_fallback_font(kBodyFont, x, y, width, 14, line, argb_text_style(argb, kShadowEffect, size),
                               kAlignCentre);
}

void draw_image_tinted(const char* path, float x, float y, float width, float height, int source_x, int source_y,
                       int source_w, int source_h, std::uint32_t argb) {
  IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr || path == nullptr) return;
  // Has to live until the draw is done, so it is a named object covering both the colour
  // conversion and the draw call.
  RecolorScope themed(true);
  const RgbaColor c = rgba_of_argb(argb);
  r->draw_image(path, x, y, width, height, source_x, source_y, source_w, source_h, &c, false, false, nullptr, 0.0f,
                0.0f);
}

bool mouse_in_window_rect(int window_x, int window_y, const RoleRect& r) {
  // The mouse is read in scaled coordinates, so window_x and window_y have to be in that same
  // space.
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  return mx >= window_x + r.x && mx < window_x + r.x + r.w && my >= window_y + r.y && my < window_y + r.y + r.h;
}
