// The portal map and the anchored bubble. Everything here is rebuilt each
// frame; the rectangles the clicks need are published into the guide's state
// as they are drawn, so a click always meets what the player last saw.
#include "client/windows/tutorial/portal_map.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/minimap/minimap3d/minimap_draw.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/options/tr.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::navi {

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kInk{232, 230, 221, 255};
constexpr RgbaColor kPointerDark{60, 44, 12, 220};
constexpr RgbaColor kPointerLight{255, 226, 140, 245};
constexpr RgbaColor kPlayerMark{246, 244, 236, 255};
constexpr RgbaColor kCaption{185, 179, 171, 255};
constexpr RgbaColor kShade{0, 0, 0, 140};

constexpr int kBodyFont = 0;
constexpr int kTitleFont = -3;
constexpr int kTitleSize = 15;
constexpr const char* kTitle = "Navi";
constexpr std::uint8_t kCentredAcross = 1;
constexpr std::uint8_t kCentred = 5;
constexpr int kOutlinedText = 3;

constexpr int kBubbleW = 200;
// Text starts 27 pixels into the bubble, past the portrait, so 27 + 166 = 193 leaves 7 pixels of
// the 200 free on the right. Changing the bubble's width or the text's start means changing this
// too.
constexpr int kBubbleTextW = 166;
constexpr int kBubbleMargin = 3;
// Room for the pointer: a bubble placed without clamping has 13 rows less the bob between its edge
// and the anchor's frame, above kMinPointerGap for a bob of up to 3.
constexpr int kAnchorGap = 15;
// The pointer needs this much room between the bubble and the anchor.
constexpr int kMinPointerGap = 6;
constexpr int kMaxPointerRows = 11;

// Half sizes in pixels: a frame spans 2 * half + 1, so 19 across for the chosen portal before its
// pulse and 13 for the others, with the tile's pixel in the exact middle.
constexpr int kChosenHalf = 9;
constexpr int kOtherHalf = 6;
constexpr int kLabelHalfW = 96;

// The callers build a std::string from the result, which must not be null, so a missing
// translation falls back to the key itself.
const char* tr_or_english(const char* english) {
  const char* t = tr(english);
  return t != nullptr ? t : english;
}

struct Size {
  int w = 0;
  int h = 0;
};

// The text service packs both sizes into one 64-bit value: the width in the low half, the height
// in the high half.
Size measure(int font, const char* s, int size) {
  const std::uint64_t m = text::measure_text(font, s, size, false);
  return {static_cast<std::int32_t>(m & 0xFFFFFFFFu), static_cast<std::int32_t>(m >> 32)};
}

// Measured on a sample with a capital and a descender, so the height suits lines with either.
int line_height() { return measure(kBodyFont, "Wg", 0).h; }

text::TextStyle style_of(RgbaColor colour, int alpha, int size = 0) {
  text::TextStyle style;
  colour.a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
  style.color = colour;
  style.opacity = static_cast<float>(colour.a) / 255.0f;
  style.size = size;
  return style;
}

// Upper bound after lower bound, yet the lower one wins an empty range: the
// bubble's left and top edges stay on screen however small the area.
int clamp_low_wins(int v, int lo, int hi) { return std::max(std::min(v, hi), lo); }

// True when the bubble meets the square of half size r + 2 around the anchor; sharing an edge
// counts. With the anchor at x 100 and r 9 the square runs from 89 to 111, so a bubble whose left
// edge is at 112 is clear.
bool touches_anchor(int x, int y, int bh, int ax, int ay, int r) {
  return x + kBubbleW >= ax - r - 2 && x <= ax + r + 2 && y + bh >= ay - r - 2 && y <= ay + r + 2;
}

// Draws a triangle as one-pixel rows that narrow away from y; `step` 1 makes it point down, -1 up.
// With top_w 15 and 11 rows the widths run from 15 to 15 - 150 / 11 = 2. A row narrower than 2
// ends the drawing.
void draw_pointer(IRenderer* renderer, int x, int y, int top_w, int rows, RgbaColor colour, int step) {
  if (renderer == nullptr || rows <= 0) return;
  for (int i = 0; i < rows; ++i) {
    const int d = top_w - top_w * i / rows;
    if (d < 2) break;
    renderer->fill_rect(x - d / 2, y + step * i, d, 1, &colour);
  }
}

struct Point {
  int x = 0;
  int y = 0;
};

// A tile of a map w x h tiles in the s x s square at (mx, my); each axis
// stretches on its own.
Point tile_point(int mx, int my, int s, int w, int h, int tx, int ty) {
  // The share of the map is taken in floating point, since whole numbers would give 0 for each
  // tile inside the map: tile 50 of 200 in a square of 700 lands 175 pixels in. The map's size
  // must not be 0; draw_portal_map turns such maps away first.
  const float fs = static_cast<float>(s);
  return {mx + static_cast<int>(std::trunc(static_cast<float>(tx) / static_cast<float>(w) * fs)),
          my + static_cast<int>(std::trunc(static_cast<float>(ty) / static_cast<float>(h) * fs))};
}

}  // namespace

// Centres the panel on the logical screen and stacks header, map square and caption. The square
// has 8 pixels on either side, and the caption starts on the row where the square ends, since
// caption_y equals map_y + side.
MapPanelRect map_panel_rect(int side) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int lh = line_height();
  MapPanelRect p;
  p.panel_w = side + 16;
  p.panel_h = side + lh + 48;
  p.panel_x = (screen.logical_width - p.panel_w) / 2;
  p.panel_y = (screen.logical_height - p.panel_h) / 2;
  p.map_x = p.panel_x + 8;
  p.map_y = p.panel_y + kMapPanelHeaderHeight + 2;
  p.caption_y = p.panel_y + side + kMapPanelHeaderHeight + 2;
  p.caption_h = lh + 8;
  return p;
}

NaviRect draw_map_panel_header(IRenderer* renderer, int x, int y, int w, const std::string& title) {
  // The button's rectangle comes relative to the header, so it is moved by x and y before the
  // mouse test. It is returned without a renderer too.
  const qm::shared::render::IntRect c =
      window_close_button_rect(static_cast<float>(w), static_cast<float>(kMapPanelHeaderHeight));
  const NaviRect close{x + c.x, y + c.y, c.width, c.height};
  const bool hovered = close.contains(scaled_mouse_x(), scaled_mouse_y());
  if (renderer != nullptr) {
    draw_window_header(renderer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), title.c_str(),
                       hovered, static_cast<float>(kMapPanelHeaderHeight), true, nullptr);
  }
  return close;
}

std::string map_display_name(const CGame& game, const std::string& key) {
  // The lookup writes at most 20 characters; an unknown key comes back as itself.
  std::array<char, 32> shown{};
  game.get_map_display_name(key.c_str(), shown.data());
  shown.back() = '\0';
  const std::string name = shown.data();
  // Because of that cut, an unknown key longer than 20 characters comes back as its own beginning,
  // not as an equal string. A result that merely starts the key is therefore no name either, and
  // the key with a capital first letter is shown.
  if (!name.empty() && name != key && key.compare(0, name.size(), name) != 0) return name;
  std::string fallback = key;
  // toupper is undefined for negative values, which a plain char above 127 may be, hence the cast
  // to unsigned char.
  if (!fallback.empty()) fallback[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fallback[0])));
  return fallback;
}

void draw_text_button(int mouse_x, int mouse_y, IRenderer* renderer, const NaviRect& rect, const std::string& label) {
  // A hidden button is passed as an all-zero rectangle, as draw_anchored_bubble does with Next,
  // and is skipped here.
  if (renderer == nullptr || rect.w <= 0) return;
  const bool hovered = rect.contains(mouse_x, mouse_y);
  const bool pressed = hovered && ui_left_mouse_down();
  // The skin picks the label's colour to go with the button's state, so the background has to be
  // drawn before the text.
  const RgbaColor colour = draw_skin_button_bg(renderer, rect.x, rect.y, rect.w, rect.h, hovered, pressed, true, false);
  text::TextStyle style;
  style.color = colour;
  text::draw_text_in_rect(kBodyFont, rect.x, rect.y, rect.w, rect.h, label.c_str(), &style, kCentred);
}

void draw_pointer_down(IRenderer* renderer, int x, int y, int top_w, int rows, RgbaColor colour) {
  draw_pointer(renderer, x, y, top_w, rows, colour, 1);
}

void draw_pointer_up(IRenderer* renderer, int x, int y, int top_w, int rows, RgbaColor colour) {
  draw_pointer(renderer, x, y, top_w, rows, colour, -1);
}

// Sizes the bubble from its text, picks a place near the anchor inside `area`, fills the three
// click rectangles and then draws. `r` is the half size of the anchor's frame, which the bubble
// tries not to cover.
BubblePlacement draw_anchored_bubble(CGame& game, const NaviRect& area, int ax, int ay, int r,
                                     const std::string& body, bool show_next, NaviRect& bubble, NaviRect& next,
                                     NaviRect& skip) {
  const int th = std::max(14, text::measure_wrapped_height(kBodyFont, body.c_str(), kBubbleTextW));
  const int tt = measure(kTitleFont, kTitle, kTitleSize).h + 6;
  const std::string next_label = tr_or_english("Next");
  const std::string skip_label = tr_or_english("Skip tutorial");
  const Size nxt = measure(kBodyFont, next_label.c_str(), 0);
  const Size skp = measure(kBodyFont, skip_label.c_str(), 0);
  const int bt = nxt.h + 6;
  // The inner height is at least the portrait's 29; the 14 is 7 pixels of padding above and below.
  // With tt 24, th 40 and bt 20 the bubble is 88 + 14 = 102 high.
  const int bh = std::max(29, tt + th + bt + 4) + 14;

  const int x_lo = area.x + kBubbleMargin;
  const int x_hi = area.x + area.w - kBubbleW - kBubbleMargin;
  const int y_lo = area.y + kBubbleMargin;
  const int y_hi = area.y + area.h - bh - kBubbleMargin;
  struct Candidate {
    int x;
    int y;
    BubblePlacement kind;
  };
  // In order of preference: above, below, left, right.
  const std::array<Candidate, 4> candidates{{
      {ax - kBubbleW / 2, ay - bh - r - kAnchorGap, BubblePlacement::above},
      {ax - kBubbleW / 2, ay + r + kAnchorGap, BubblePlacement::below},
      {ax - r - kBubbleW - kAnchorGap, ay - bh / 2, BubblePlacement::beside},
      {ax + r + kAnchorGap, ay - bh / 2, BubblePlacement::beside},
  }};
  Candidate chosen{};
  bool found = false;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Candidate c = candidates[i];
    // Clamping comes before the test, as it can push a bubble back over its anchor. In an area
    // starting at 0 with the anchor at y 40, r 9 and bh 102, "above" gives -86, is clamped to 3
    // and covers the anchor; "below" gives 64 and is taken.
    c.x = clamp_low_wins(c.x, x_lo, x_hi);
    c.y = clamp_low_wins(c.y, y_lo, y_hi);
    if (i == 0) chosen = c;
    if (!touches_anchor(c.x, c.y, bh, ax, ay, r)) {
      chosen = c;
      found = true;
      break;
    }
  }
  (void)found;  // all four touching keeps the first
  const int x = chosen.x;
  const int y = chosen.y;

  bubble = {x, y, kBubbleW, bh};
  // Puts the buttons' bottom 7 pixels above the bubble's: with the heights 24, 40 and 20 they
  // start at 75 and end at 95 of 102.
  const int by = y + tt + th + 11;
  if (show_next) {
    next = {x + 27, by, nxt.w + 14, bt};
    // Next ends at x + nxt.w + 41, which leaves 6 pixels between the buttons. Without Next, Skip
    // takes its place at the left.
    skip = {x + nxt.w + 47, by, skp.w + 12, bt};
  } else {
    next = {};
    skip = {x + 27, by, skp.w + 12, bt};
  }

  IRenderer* renderer = game.renderer;
  // The rectangles and the placement are already set here, so the caller gets them even when
  // nothing can be drawn.
  if (renderer == nullptr) return chosen.kind;
  draw_window_body(renderer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(kBubbleW),
                   static_cast<float>(bh), true);
  draw_portrait(game, x + 7, y + (bh - 29) / 2, 0.9f, 15, 29);
  const text::TextStyle title = style_of(kGold, 255, kTitleSize);
  text::draw_text(kTitleFont, x + 27, y + 7, kTitle, &title);
  const text::TextStyle ink = style_of(kInk, 255);
  text::draw_text_wrapped(kBodyFont, x + 27, y + tt + 7, kBubbleTextW, th, body.c_str(), &ink, 0);

  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_text_button(mx, my, renderer, next, next_label);
  draw_text_button(mx, my, renderer, skip, skip_label);

  const int bob = triangle_wave(3, 850);
  // The pointer is drawn at ax, not at the bubble's middle, so it still aims at the anchor after a
  // sideways clamp. A bubble beside the anchor gets none, and one lying over it has a negative gap
  // and gets none either.
  if (chosen.kind == BubblePlacement::below) {
    const int start = y - bob - 1;
    const int gap = start - ay - r - 1;
    if (gap >= kMinPointerGap) {
      // For y 64, ay 40, r 9 and no bob, start is 63 and the gap 13, cut to 11 rows. The dark
      // triangle is wider and two rows longer and goes first, so it shows as a rim around the
      // light one.
      const int k = std::min(gap, kMaxPointerRows);
      draw_pointer_up(renderer, ax, start, 19, k + 2, kPointerDark);
      draw_pointer_up(renderer, ax, start - 1, 15, k, kPointerLight);
    }
  } else if (chosen.kind == BubblePlacement::above) {
    const int start = y + bh + bob + 1;
    const int gap = ay - start - r - 1;
    if (gap >= kMinPointerGap) {
      const int k = std::min(gap, kMaxPointerRows);
      draw_pointer_down(renderer, ax, start, 19, k + 2, kPointerDark);
      draw_pointer_down(renderer, ax, start + 1, 15, k, kPointerLight);
    }
  }
  return chosen.kind;
}

bool draw_portal_map(CGame& game, int portal) {
  NaviState& st = state();
  // Cleared before the early returns, so a frame that draws no map leaves no old rectangles for
  // the clicks to hit.
  st.portal_map = {};
  st.portal_bubble = {};
  st.portal_next = {};
  st.portal_skip = {};
  st.portal_close = {};
  IRenderer* renderer = game.renderer;
  if (renderer == nullptr || game.map_data == nullptr) return false;
  const int mw = game.map_data->map_size_x;
  const int mh = game.map_data->map_size_y;
  if (mw <= 0 || mh <= 0 || !qm::client::minimap3d::has_minimap_texture(game)) return false;

  const auto& screen = qm::shared::render::get_screen_layout();
  const int W = screen.logical_width;
  const int H = screen.logical_height;
  // The square takes 70 percent of the shorter screen side: 504 pixels at 1280 x 720.
  const int s = std::min(W, H) * 70 / 100;
  const std::string title = map_display_name(game, game.map_key);
  const MapPanelRect p = map_panel_rect(s);
  const int lh = line_height();
  // Guards the indexing by `portal` below. With -1 the map and its dimmed portals still show, but
  // no caption and no bubble.
  const bool chosen_shown = portal == 0 || portal == 1;

  renderer->fill_rect(0, 0, W, H, &kShade);
  draw_window_body(renderer, static_cast<float>(p.panel_x), static_cast<float>(p.panel_y),
                   static_cast<float>(p.panel_w), static_cast<float>(p.panel_h), true);
  st.portal_close = draw_map_panel_header(renderer, p.panel_x, p.panel_y, p.panel_w, title);

  qm::client::minimap3d::begin_minimap_preview(game, p.map_x, p.map_y, s);
  if (game.player != nullptr) {
    const Point me = tile_point(p.map_x, p.map_y, s, mw, mh, game.player->tile_x, game.player->tile_y);
    renderer->fill_rect(me.x - 3, me.y - 3, 7, 7, &kPlayerMark);
  }
  const int k = triangle_wave(4, 1300);
  std::array<Point, kPortalRows.size()> points{};
  std::array<int, kPortalRows.size()> halves{};
  for (std::size_t i = 0; i < kPortalRows.size(); ++i) {
    const bool chosen = static_cast<int>(i) == portal;
    points[i] = tile_point(p.map_x, p.map_y, s, mw, mh, kPortalRows[i].tile_x, kPortalRows[i].tile_y);
    // The chosen frame pulses with k. The half size is kept for the second loop, so the label
    // below moves with the frame's lower edge.
    halves[i] = chosen ? kChosenHalf + k : kOtherHalf;
    const int n = halves[i];
    RgbaColor frame = kGold;
    frame.a = chosen ? 255 : 110;
    renderer->draw_rect(points[i].x - n, points[i].y - n, 2 * n + 1, 2 * n + 1, &frame, chosen ? 2 : 1);
  }
  qm::client::minimap3d::end_minimap_preview(game, p.map_x, p.map_y, s, s);

  for (std::size_t i = 0; i < kPortalRows.size(); ++i) {
    const bool chosen = static_cast<int>(i) == portal;
    const std::string label = std::string(tr_or_english(kPortalRows[i].label)) + " (" +
                              tr_or_english(kPortalRows[i].destination) + ")";
    text::TextStyle style = style_of(kGold, chosen ? 255 : 130);
    style.effect = kOutlinedText;
    text::draw_text_in_rect(kBodyFont, points[i].x - kLabelHalfW, points[i].y + halves[i] + 2, 2 * kLabelHalfW,
                            lh + 2, label.c_str(), &style, kCentredAcross);
  }
  if (chosen_shown) {
    const PortalRow& row = kPortalRows[static_cast<std::size_t>(portal)];
    const std::string caption = std::string(tr_or_english(row.label)) + "  ->  " + tr_or_english(row.destination);
    const text::TextStyle style = style_of(kCaption, 255);
    text::draw_text_in_rect(kBodyFont, p.panel_x, p.caption_y, p.panel_w, p.caption_h, caption.c_str(), &style,
                            kCentred);
  }
  st.portal_map = {p.panel_x, p.panel_y, p.panel_w, p.panel_h};

  if (chosen_shown) {
    const Point at = points[static_cast<std::size_t>(portal)];
    // A step that waits for something else, such as a map change, offers only Skip.
    const bool show_next = current_step().advance == NaviAdvance::next;
    // The bubble is kept to the map square, not the whole panel, and goes last so it lies over the
    // labels. bubble_text's pointer lasts only until its next call; the std::string parameter
    // copies it for the whole drawing.
    draw_anchored_bubble(game, {p.map_x, p.map_y, s, s}, at.x, at.y, kChosenHalf + k, bubble_text(game), show_next,
                         st.portal_bubble, st.portal_next, st.portal_skip);
  }
  return true;
}

}  // namespace qm::client::navi
