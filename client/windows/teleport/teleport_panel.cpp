// The panel reads the destination store on every draw and click, so a list
// the server refills shows at once; only selection, scroll and the confirm
// box are kept between frames.
#include "client/windows/teleport/teleport_panel.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <vector>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/chat/format_translated.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/mounts/mount_window.h"
#include "client/windows/teleport/teleport_map_facts.h"
#include "client/windows/teleport/teleport_previews.h"
#include "client/windows/options/tr.h"
#include "client/windows/stores/server_list_stores.h"

namespace qm::client::teleport_panel {

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::text::TextStyle;
namespace text = teleport_text;

constexpr int kContentHeight = 339;
// Counted from the panel's top edge and shared by the row boxes, the list's hit area and the
// scroll bar, which keeps the three aligned.
constexpr int kRowsTop = 66;
constexpr int kRowWidth = 150;
constexpr int kRowBoxHeight = 46;
constexpr int kDetailsX = 378;
constexpr int kDetailsW = 122;
constexpr int kConfirmW = 300;
constexpr int kConfirmH = 128;
constexpr int kTitleFont = -3;
constexpr int kShadowEffect = 5;
// Alignment bits: 4 sets text at mid-height, and adding 1 centres it across as well.
constexpr std::uint8_t kLeftMiddle = 4;
constexpr std::uint8_t kCentreMiddle = 1 | 4;

constexpr RgbaColor kBright{234, 228, 216, 255};
constexpr RgbaColor kNormal{200, 192, 178, 255};
constexpr RgbaColor kDim{150, 144, 134, 255};
constexpr RgbaColor kLabel{185, 179, 171, 255};
constexpr RgbaColor kCostColour{200, 168, 55, 255};
constexpr RgbaColor kFreeColour{130, 205, 120, 255};
constexpr RgbaColor kShort{226, 92, 72, 255};
constexpr RgbaColor kHint{105, 100, 94, 255};

// Drops the whole state, selection and scroll included, whereas reset_teleport_panel only closes
// the confirm box and resets the preview transition.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { teleport_panel_state() = TeleportPanelState{}; });

// A reference into the live store. Don't keep it, or an entry taken from it, across anything that
// can refill the list.
const std::vector<TeleportDestinationEntry>& destinations() { return teleport_destination_store().entries; }

// Null for an index outside the list, so that a stale row number can be tested before use.
const TeleportDestinationEntry* destination(int index) {
  const auto& all = destinations();
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return nullptr;
  return &all[static_cast<std::size_t>(index)];
}

// Drawing, the gold checks and the confirm box share this one conversion, so the price shown and
// the price compared agree.
std::uint32_t cost_of(const TeleportDestinationEntry& d) { return static_cast<std::uint32_t>(d.value); }

// Searches by id rather than position, since a refill can move a destination to another row.
bool id_in_store(std::uint16_t id) {
  const auto& all = destinations();
  return std::any_of(all.begin(), all.end(), [id](const TeleportDestinationEntry& d) { return d.index == id; });
}

// Turns a share of 0 to 1 into a byte, clamping first: 0.05 gives 13 and 1.5 gives 255.
std::uint8_t alpha_of(float a) { return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)); }

std::string upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The text cut into whole characters, so that a name in another script is
// never split inside one.
std::vector<std::string> utf8_letters(const std::string& t) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < t.size();) {
    // Starting at one byte keeps the loop moving even over a stray continuation byte. Following
    // bytes of the form 10xxxxxx are then added, so "Ñ", two bytes in UTF-8, comes out as one
    // piece.
    std::size_t n = 1;
    while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(t.substr(i, n));
    i += n;
  }
  return out;
}

TextStyle style_of(const RgbaColor& c, int size, bool shadow) {
  TextStyle s;
  s.color = c;
  s.size = size;
  s.effect = shadow ? kShadowEffect : 0;
  return s;
}

// Measures with the font that font_for_text gives for this very text, the same choice text_in
// makes, so a width tested here fits what is drawn there.
int width_of(int font, const std::string& t, int size) {
  return static_cast<int>(qm::shared::text::measure_text(font_for_text(font, t.c_str()), t.c_str(), size, false) &
                          0xFFFFFFFFu);
}

void text_in(int font, int x, int y, int w, int h, const std::string& t, const RgbaColor& c, int size, bool shadow,
             std::uint8_t align) {
  const TextStyle s = style_of(c, size, shadow);
  qm::shared::text::draw_text_in_rect(font_for_text(font, t.c_str()), x, y, w, h, t.c_str(), &s, align);
}

// One line whose vertical centre is y.
void text_line(int font, int x, int y, int w, const std::string& t, const RgbaColor& c, int size,
               std::uint8_t align, bool shadow) {
  // The box is size + 8 high and starts half of that above y: size 12 at y 100 covers 90 to 110.
  // Mid-height is or-ed in, so callers may pass just the horizontal part.
  text_in(font, x, y - (size + 8) / 2, w, size + 8, t, c, size, shadow, align | 4);
}

void section_label(int x, int y, const char* english) {
  // Translation comes before the capitals, so the untouched English text is what gets looked up.
  text_line(kTitleFont, x, y, 200, upper(tr_string(english)), kLabel, 11, kLeftMiddle, false);
}

std::vector<std::string> wrap(int font, const std::string& t, int size, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < t.size()) {
    const std::size_t space = t.find(' ', at);
    const std::string word = t.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? t.size() : space + 1;
    // Runs of spaces give empty words; dropping them reduces each gap to a single space.
    if (word.empty()) continue;
    const std::string joined = line.empty() ? word : line + " " + word;
    // The break needs something already on the line, so a word wider than the width gets a line of
    // its own and is never cut.
    if (!line.empty() && width_of(font, joined, size) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
  }
  // Empty or all-space text still yields one empty line. draw_details counts the lines to place
  // what comes below, so the space for one is kept.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void outline(qm::shared::render::IRenderer* r, int x, int y, int w, int h) {
  if (r == nullptr) return;
  constexpr RgbaColor kOuter{44, 48, 50, 255};
  constexpr RgbaColor kInner{255, 255, 255, 15};
  r->draw_rect(x, y, w, h, &kOuter, 1);
  r->draw_rect(x + 1, y + 1, w - 2, h - 2, &kInner, 1);
}

RgbaColor accent_with(float alpha_share) {
  const UiTheme::Colour a = theme_title_colour({30, 194, 255, 255});
  return {a.r, a.g, a.b, alpha_of(alpha_share * static_cast<float>(a.a) / 255.0f)};
}

// The gold text with its icon, the icon row's centre on `icon_y`; returns
// the width drawn.
int draw_gold(const CGame& game, int x, int icon_y, std::uint64_t amount, const RgbaColor& c, int size,
              bool measure_only = false) {
  const std::string t = teleport_gold_text(amount);
  const std::string word = tr_string(text::kGold);
  // Measuring uses the same amount, word and size as drawing, so the result can centre a later
  // call. It ignores the position and the colour.
  if (measure_only) return measure_marked_currency_text(&game, currency::kGold, 0, t.c_str(), word, size);
  // The text starts above the icon's centre by 0.54 of its size: size 14 gives 7.56, rounded to 8
  // pixels.
  const int top = icon_y - static_cast<int>(std::lround(0.54 * size));
  const CurrencyTextPlacement at{0, x, top, style_of(c, size, true)};
  return draw_marked_currency_text(&game, currency::kGold, 0, t.c_str(), word, size, at, {x, icon_y, 1.0f});
}

// A cost: "Free" for nothing, else the gold text.
void draw_cost(const CGame& game, int x, int icon_y, std::uint32_t cost, const RgbaColor& c, int size,
               int centre_width = 0) {
  if (cost == 0) {
    const std::string free_text = tr_string(text::kFree);
    // Without a centring width the box is fitted to the text with 4 pixels to spare; with one, the
    // text is centred in that width.
    const int w = centre_width > 0 ? centre_width : std::max(width_of(0, free_text, size), 1) + 4;
    text_line(0, x, icon_y, w, free_text, kFreeColour, size, centre_width > 0 ? 1 : 0, true);
    return;
  }
  int left = x;
  // Measures first, then shifts by half the room left: a text 120 wide in a width of 200 starts 40
  // pixels further right.
  if (centre_width > 0) left += (centre_width - draw_gold(game, 0, 0, cost, c, size, true)) / 2;
  draw_gold(game, left, icon_y, cost, c, size);
}

void draw_texture_in(sf::RenderTarget* target, const sf::Texture& tex, int x, int y, int w, int h) {
  if (target == nullptr) return;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float tw = static_cast<float>(tex.getSize().x);
  const float th = static_cast<float>(tex.getSize().y);
  const sf::Color white(255, 255, 255, 255);
  // The corners run top left, top right, bottom left, bottom right, the order in which a triangle
  // strip covers the rectangle. Texture coordinates are in pixels, so the whole picture is
  // stretched to w by h, whatever its proportions.
  const sf::Vertex quad[4] = {{{fx, fy}, white, {0, 0}},
                              {{fx + fw, fy}, white, {tw, 0}},
                              {{fx, fy + fh}, white, {0, th}},
                              {{fx + fw, fy + fh}, white, {tw, th}}};
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = &tex;
  target->draw(quad, 4, sf::TriangleStrip, states);
}

bool over_close(const TeleportPanelLayout& l, int mx, int my) { return l.close.holds(mx, my); }

void draw_confirm_box(CGame& game, const TeleportPanelLayout& l, int mx, int my) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r != nullptr) {
    constexpr RgbaColor kDimScreen{0, 0, 0, 89};
    const auto& screen = qm::shared::render::get_screen_layout();
    // Dims the whole logical screen, not just the panel, so it has to come before the box itself.
    r->fill_rect(0, 0, screen.logical_width, screen.logical_height, &kDimScreen);
  }
  const Box& b = l.confirm_box;
  draw_window_body(r, static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w),
                   static_cast<float>(b.h), true);
  const std::string title = tr_string(text::kTeleport);
  draw_window_header(r, static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w), title.c_str(),
                     l.confirm_close.holds(mx, my), kConfirmHeaderHeight, true, nullptr);
  const TeleportPanelState& s = teleport_panel_state();
  // Price and name come from the state set when the box opened, not from the store, so a refilled
  // list doesn't change the question while it waits for an answer.
  const std::string price = teleport_gold_text(s.confirm_cost);
  const std::string message = format_translated(text::kConfirmQuestion, s.confirm_name, price);
  const std::string word = tr_string(text::kGold);
  int size = 14;
  int w = measure_marked_currency_text(&game, currency::kGold, 0, message.c_str(), word, size);
  // Shrinks the question until it fits 260 pixels, but not below size 11, even if it is still too
  // wide. The box is 300 wide, which leaves 20 on each side; a question 200 wide is centred and
  // starts 50 pixels from the box's left edge.
  while (size > 11 && w > 260) {
    --size;
    w = measure_marked_currency_text(&game, currency::kGold, 0, message.c_str(), word, size);
  }
  const int left = b.x + 20 + (260 - w) / 2;
  const int icon_y = b.y + 52;
  const CurrencyTextPlacement at{0, left, icon_y - static_cast<int>(std::lround(0.54 * size)),
                                 style_of(kNormal, size, true)};
  draw_marked_currency_text(&game, currency::kGold, 0, message.c_str(), word, size, at, {left, icon_y, 1.0f});
  const std::string confirm = tr_string(text::kConfirm);
  const std::string cancel = tr_string(text::kCancel);
  draw_currency_button(&game, l.confirm.x, l.confirm.y, l.confirm.w, l.confirm.h, confirm.c_str(),
                       l.confirm.holds(mx, my), true, false);
  draw_currency_button(&game, l.cancel.x, l.cancel.y, l.cancel.w, l.cancel.h, cancel.c_str(),
                       l.cancel.holds(mx, my), true, false);
}

// The index isn't checked here: it must be a valid one, as the rows from first up to last of a
// fresh layout are.
void draw_row(CGame& game, const TeleportPanelLayout& l, int i, int hovered) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  sf::RenderTarget* target = get_current_target(game);
  const TeleportDestinationEntry& d = destinations()[static_cast<std::size_t>(i)];
  const TeleportPanelState& s = teleport_panel_state();
  const Box row = l.row(i);
  const int x = l.x;
  const int t = row.y + 5;
  const bool selected = i == s.selected;
  if (r != nullptr) {
    // Selection is tested before hover, so a selected row under the mouse keeps its accent colour.
    if (selected) {
      const RgbaColor fill = accent_with(0.18f);
      r->fill_rect(row.x, row.y, row.w, row.h, &fill);
      const RgbaColor bar = accent_with(0.95f);
      r->fill_rect(row.x, row.y, 2, row.h, &bar);
    } else if (i == hovered) {
      const RgbaColor veil{255, 255, 255, alpha_of(0.05f)};
      r->fill_rect(row.x, row.y, row.w, row.h, &veil);
    }
  }
  const sf::Texture* thumb = teleport_thumbnail(d.map_name);
  // Without a thumbnail, a gradient of the same size fills its place, so the outline and the texts
  // stay where they are.
  if (thumb != nullptr) {
    draw_texture_in(target, *thumb, x + 21, t, 54, 36);
  } else {
    fill_gradient_rect(target, static_cast<float>(x + 21), static_cast<float>(t), 54, 36, 0xFF1E1E22u,
                       0xFF0B0C0Eu);
  }
  outline(r, x + 21, t, 54, 36);
  // Goes down from 14 until the name fits 75 pixels, but stops at 10 and draws the name at that
  // size however long it is.
  int size = 14;
  while (size > 10 && width_of(0, d.name, size) > 75) --size;
  text_line(0, x + 83, t + 11, 79, d.name, selected ? kBright : kNormal, size, 0, true);
  const int cost_size = 12;
  // Adds the same 0.54 share that draw_gold takes off again, 6 pixels at size 12, so the gold text
  // starts exactly at t + 26.
  draw_cost(game, x + 83, t + 26 + static_cast<int>(std::lround(0.54 * cost_size)), cost_of(d), kDim, cost_size);
}

void draw_details(CGame& game, const TeleportPanelLayout& l, const TeleportDestinationEntry& d) {
  const int dx = l.x + kDetailsX;
  const int dy = l.y + 54;
  section_label(dx, dy, text::kDestination);
  const std::vector<std::string> lines = wrap(kTitleFont, upper(d.name), 15, kDetailsW);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    text_in(kTitleFont, dx, dy + 6 + 16 * static_cast<int>(k), 126, 23, lines[k], kBright, 15, true, kLeftMiddle);
  }
  // Everything below moves down with the number of name lines: one line puts the cost label at dy
  // + 43, two put it at dy + 59.
  int c = dy + 16 * static_cast<int>(lines.size()) + 27;
  section_label(dx, c, text::kCost);
  draw_cost(game, dx, c + 15 + static_cast<int>(std::lround(0.54 * 14)), cost_of(d), kCostColour, 14);
  section_label(dx, c + 38, text::kYourGold);
  const std::uint64_t gold = teleport_player_gold(game);
  // Exactly the cost is enough, as in request_teleport and in the test for the button.
  const bool short_of_gold = gold < cost_of(d);
  draw_gold(game, dx, c + 53, gold, short_of_gold ? kShort : kNormal, 14);
  if (short_of_gold) text_in(0, dx, c + 59, 126, 20, tr_string(text::kNotEnoughGold), kShort, 12, false, kLeftMiddle);
  const TeleportMapFacts* facts = teleport_map_facts(d.map_name);
  // The column ends here for a map without facts; name, cost and gold don't depend on them.
  if (facts == nullptr) return;
  // The short-of-gold line takes 12 pixels more, so the sections below it start lower.
  c += short_of_gold ? 88 : 76;
  // The width stays 0 when the file gives no usable size. The section is then skipped, and as c
  // only moves on inside this block, the arrival section takes its place.
  if (facts->width >= 1) {
    section_label(dx, c, text::kMap);
    text_in(0, dx, c + 5, 126, 21, format_translated(text::kMapSize, facts->width, facts->height),
            kNormal, 13, false, kLeftMiddle);
    c += 38;
  }
  if (facts->has_arrival) {
    section_label(dx, c, text::kArrival);
    const std::vector<std::string> words = wrap(0, tr_string(text::kRandomEntrance), 12, kDetailsW);
    for (std::size_t k = 0; k < words.size(); ++k) {
      text_in(0, dx, c + 5 + 13 * static_cast<int>(k), 126, 20, words[k], kDim, 12, false, kLeftMiddle);
    }
  }
}

void draw_banner(CGame& game, const TeleportPanelLayout& l, const TeleportDestinationEntry& d) {
  fill_gradient_rect(get_current_target(game), static_cast<float>(l.x + 166), static_cast<float>(l.y + 285), 206,
                     91, 0x00000000u, 0x8C000000u);
  const std::string name = upper(d.name);
  // The font is picked once from the whole name, so that its letters can't end up in different
  // fonts.
  const int font = font_for_text(kTitleFont, name.c_str());
  const std::vector<std::string> letters = utf8_letters(name);
  // Letters are measured one by one, as they are drawn below, with 3 pixels between them and none
  // after the last: five letters add 12 pixels. The max keeps an empty name from adding a negative
  // gap.
  auto spaced_width = [&](int size) {
    int w = 0;
    for (const std::string& letter : letters) w += qm::shared::text::measure_advance(font, letter.c_str(), size, false);
    return w + 3 * std::max(static_cast<int>(letters.size()) - 1, 0);
  };
  int size = 28;
  while (size > 16 && spaced_width(size) > 186) --size;
  // Centres the name on x + 269, using the same widths the pen moves by: a name 100 wide starts at
  // x + 219.
  int pen = l.x + 269 - spaced_width(size) / 2;
  const TextStyle st = style_of(kBright, size, true);
  const int top = l.y + 327 - (size + 8) / 2;
  for (const std::string& letter : letters) {
    const int w = qm::shared::text::measure_advance(font, letter.c_str(), size, false);
    // The box is 8 pixels wider than the letter's advance, but the pen moves on by the advance
    // plus 3, so the extra room doesn't affect the spacing.
    qm::shared::text::draw_text_in_rect(font, pen, top, w + 8, size + 8, letter.c_str(), &st, kLeftMiddle);
    pen += w + 3;
  }
  draw_cost(game, l.x + 169, l.y + 352, cost_of(d), kLabel, 15, 200);
}

}  // namespace

// Places rows relative to the first visible one: with first at 3, row 5 lies two row heights below
// the top of the list. An index outside the view gives a box outside the list, so callers keep to
// first up to last.
Box TeleportPanelLayout::row(int index) const {
  return {x + 14, y + kRowsTop + (index - first) * kTeleportRowHeight, kRowWidth, kRowBoxHeight};
}

TeleportPanelState& teleport_panel_state() {
  static TeleportPanelState s;
  return s;
}

void reset_teleport_panel() {
  // Selection and scroll are left alone, so the panel comes back at the same row.
  teleport_panel_state().confirm_index = -1;
  reset_teleport_preview_transition();
}

int teleport_panel_left(int screen_width) { return (screen_width - kTeleportPanelWidth) / 2; }

int teleport_panel_top(int screen_height) {
  // Taking 56 off the free height puts the panel 28 pixels above the true centre. On a low screen
  // the result can even be negative; anything below 5 becomes 4.
  const int top = (screen_height - kTeleportPanelHeight - 56) / 2;
  return top < 5 ? 4 : top;
}

// Works out the boxes and also brings the kept state into line with the store: scroll and
// selection are clamped, and the confirm box may be closed. Drawing and click handling call this
// before they pick a row, since the list can have shrunk since the last frame.
TeleportPanelLayout teleport_panel_layout(int x, int y) {
  TeleportPanelLayout l;
  l.x = x;
  l.y = y;
  l.panel = {x, y, kTeleportPanelWidth, kTeleportPanelHeight};
  l.content = {x + 8, y + 38, 504, kContentHeight};
  l.list_top = y + kRowsTop;
  // Only whole rows count, as the division drops a partly visible one. The max keeps at least one
  // row.
  l.visible_rows = std::max(1, (kContentHeight - 36) / kTeleportRowHeight);
  l.list = {x + 8, y + kRowsTop, 158, l.visible_rows * kTeleportRowHeight};
  const auto c = window_close_button_rect(static_cast<float>(kTeleportPanelWidth),
                                          static_cast<float>(kTeleportHeaderHeight));
  // The button's rectangle is worked out from the window's size alone, so the panel's position is
  // added here.
  l.close = {x + c.x, y + c.y, c.width, c.height};
  l.teleport = {x + kDetailsX, y + 340, kDetailsW, 25};
  l.confirm_box = {x + (kTeleportPanelWidth - kConfirmW) / 2, y + (kTeleportPanelHeight - kConfirmH) / 2, kConfirmW,
                   kConfirmH};
  l.confirm = {l.confirm_box.x + 12, l.confirm_box.y + 92, 132, 24};
  l.cancel = {l.confirm_box.x + 156, l.confirm_box.y + 92, 132, 24};
  const auto bc = window_close_button_rect(static_cast<float>(kConfirmW), static_cast<float>(kConfirmHeaderHeight));
  l.confirm_close = {l.confirm_box.x + bc.x, l.confirm_box.y + bc.y, bc.width, bc.height};

  const int n = static_cast<int>(destinations().size());
  l.count = n;
  TeleportPanelState& s = teleport_panel_state();
  // With 10 entries and 6 visible rows, scroll stays within 0 to 4; a list shorter than the view
  // holds it at 0.
  s.scroll = std::clamp(s.scroll, 0, std::max(n - l.visible_rows, 0));
  // An empty list leaves 0 here, which is no valid index, so the count has to be checked before
  // the selection is used.
  s.selected = std::clamp(s.selected, 0, std::max(n - 1, 0));
  // The box also closes once its destination has left the store: it would
  // offer a trip the server no longer lists.
  if (s.confirm_index >= n || (s.confirm_index >= 0 && !id_in_store(s.confirm_id))) s.confirm_index = -1;
  l.first = s.scroll;
  l.last = std::min(s.scroll + l.visible_rows, n);
  return l;
}

int teleport_row_at(const TeleportPanelLayout& layout, int mouse_x, int mouse_y) {
  // No row answers while the confirm box is open, which stops both hover and clicks on the list
  // behind it.
  if (teleport_panel_state().confirm_index >= 0) return -1;
  // Only rows in view are tested, so scrolled-out ones can't be hit through the area around the
  // list.
  for (int i = layout.first; i < layout.last; ++i) {
    if (layout.row(i).holds(mouse_x, mouse_y)) return i;
  }
  return -1;
}

void draw_teleport_panel(CGame& game, int x, int y) {
  TeleportPanelLayout l = teleport_panel_layout(x, y);
  TeleportPanelState& s = teleport_panel_state();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  auto* input = qm::shared::render::get_input();
  if (s.confirm_index < 0 && input != nullptr && l.list.holds(mx, my) && input->get_wheel() != 0) {
    const int w = input->get_wheel();
    // 120 is the usual value of one wheel notch. Finer wheels send less, which would divide to 0,
    // so such a movement counts as one row: 240 moves two rows and 30 moves one. Positive values
    // scroll towards the top.
    int step = w / 120;
    if (step == 0) step = w > 0 ? 1 : -1;
    s.scroll -= step;
    // Uses up the movement, so that the next frame doesn't apply it again.
    input->reset_wheel();
    // The layout has to be rebuilt: the new scroll isn't clamped yet, and first and last still
    // describe the old rows.
    l = teleport_panel_layout(x, y);
  }
  // Read after the layout, which may just have closed the box.
  const bool box_open = s.confirm_index >= 0;
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  draw_window_body(r, static_cast<float>(x), static_cast<float>(y), kTeleportPanelWidth, kTeleportPanelHeight, true);
  const std::string title = tr_string(text::kTitle);
  draw_window_header(r, static_cast<float>(x), static_cast<float>(y), kTeleportPanelWidth, title.c_str(),
                     !box_open && over_close(l, mx, my), kTeleportHeaderHeight, true, nullptr);
  // Has to return before the code below, which indexes the list with the selection, and that is 0
  // even for an empty list.
  if (l.count == 0) {
    text_line(0, l.content.x, l.content.y + l.content.h / 2, l.content.w, tr_string(text::kNoDestinations),
              kNormal, 13, 1, true);
    return;
  }
  const int hovered = teleport_row_at(l, mx, my);
  // Hovering previews a row in the backdrop and the banner only; the details and the button stay
  // with the selected row.
  const int shown = hovered >= 0 ? hovered : s.selected;
  draw_teleport_backdrop(game, shown, l.content.x, l.content.y, l.content.w, l.content.h);
  outline(r, l.content.x, l.content.y, l.content.w, l.content.h);

  sf::RenderTarget* target = get_current_target(game);
  // Dark strips over the backdrop keep the texts readable. The list side is dark for 158 pixels
  // and then fades out over 30; the details side fades in over 30 in the same way. They must come
  // after the backdrop and before the rows and texts.
  fill_gradient_rect_h(target, static_cast<float>(x + 9), static_cast<float>(y + 39), 158, 337, 0xEB050709u,
                       0xC7050709u);
  fill_gradient_rect_h(target, static_cast<float>(x + 167), static_cast<float>(y + 39), 30, 337, 0xC7050709u,
                       0x00050709u);
  section_label(x + 20, y + 54, text::kDestinations);
  for (int i = l.first; i < l.last; ++i) draw_row(game, l, i, hovered);

  // The condition also keeps the divisor below above zero.
  if (l.count > l.visible_rows && r != nullptr) {
    const int track = l.visible_rows * kTeleportRowHeight - 4;
    // The thumb takes the visible share of the track, but at least 18 pixels. It moves by track
    // minus thumb, so it ends exactly at the bottom at the last scroll position: with a track of
    // 296 and 6 of 10 rows visible, the thumb is 177 high and scroll 2 of 4 moves it down 59.
    const int thumb = std::max(l.visible_rows * track / l.count, 18);
    const int top = y + kRowsTop + (track - thumb) * s.scroll / (l.count - l.visible_rows);
    const RgbaColor track_colour{255, 255, 255, alpha_of(0.07f)};
    r->fill_rect(x + 165, y + kRowsTop, 3, track, &track_colour);
    const RgbaColor thumb_colour = accent_with(0.7f);
    r->fill_rect(x + 165, top, 3, thumb, &thumb_colour);
  }

  fill_gradient_rect_h(target, static_cast<float>(x + 342), static_cast<float>(y + 39), 30, 337, 0x00050709u,
                       0xCC050709u);
  fill_gradient_rect_h(target, static_cast<float>(x + 372), static_cast<float>(y + 39), 139, 337, 0xCC050709u,
                       0xED050709u);
  const TeleportDestinationEntry& d = destinations()[static_cast<std::size_t>(s.selected)];
  draw_details(game, l, d);
  text_in(0, x + kDetailsX, y + 320, kDetailsW, 20, tr_string(text::kDoubleClickHint), kHint, 12, false,
          kCentreMiddle);
  const std::string label = tr_string(text::kTeleport);
  draw_currency_button(&game, l.teleport.x, l.teleport.y, l.teleport.w, l.teleport.h, label.c_str(),
                       !box_open && l.teleport.holds(mx, my), teleport_player_gold(game) >= cost_of(d), false);
  draw_banner(game, l, destinations()[static_cast<std::size_t>(shown)]);
  // Drawn last, so that its dimming and the box cover everything the panel has drawn.
  if (box_open) draw_confirm_box(game, l, mx, my);
}

TeleportClick handle_teleport_click(CGame& game, int x, int y) {
  const TeleportPanelLayout l = teleport_panel_layout(x, y);
  TeleportPanelState& s = teleport_panel_state();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // An open box takes every click: even one outside its buttons returns kHandled, so nothing
  // behind it reacts.
  if (s.confirm_index >= 0) {
    if (l.confirm.holds(mx, my)) {
      // The box closes whether or not the trip is still on offer, so a second click can't confirm
      // it again.
      s.confirm_index = -1;
      // Only the trip the box showed, and only while the server still
      // offers it.
      if (id_in_store(s.confirm_id)) return {kTravel, s.confirm_id};
    } else if (l.cancel.holds(mx, my) || l.confirm_close.holds(mx, my)) {
      s.confirm_index = -1;
    }
    return {kHandled, 0};
  }
  // Tested after the confirm box, so the panel's own close button doesn't work while a question is
  // open.
  if (over_close(l, mx, my)) return {kClose, 0};
  const int row = teleport_row_at(l, mx, my);
  if (row >= 0) {
    // A single click only selects; travelling takes the button or a double click.
    s.selected = row;
    return {kHandled, 0};
  }
  if (l.teleport.holds(mx, my) && l.count > 0) return request_teleport(game, s.selected);
  return {kNotHandled, 0};
}

TeleportClick handle_teleport_double_click(CGame& game, int x, int y) {
  // Leaves an open question alone, so a double click can't replace the trip waiting for an answer.
  if (teleport_panel_state().confirm_index >= 0) return {kNotHandled, 0};
  const TeleportPanelLayout l = teleport_panel_layout(x, y);
  const int row = teleport_row_at(l, scaled_mouse_x(), scaled_mouse_y());
  if (row < 0) return {kNotHandled, 0};
  return request_teleport(game, row);
}

// Shared by the button and the double click. It selects the row, then chooses by price: with 500
// gold, a cost of 501 ends here, a cost of 500 opens the confirm box, and a free trip returns
// kTravel at once. A paid trip returns kTravel only later, from handle_teleport_click.
TeleportClick request_teleport(CGame& game, int index) {
  const TeleportDestinationEntry* d = destination(index);
  // The list may have no such entry, for instance when it is empty, so this comes before the
  // selection is changed.
  if (d == nullptr) return {kNotHandled, 0};
  TeleportPanelState& s = teleport_panel_state();
  s.selected = index;
  const std::uint32_t cost = cost_of(*d);
  // Returns kHandled because the click did its work by selecting the row; the details column then
  // shows that the gold is short. A cost of 0 always passes, as the gold is unsigned.
  if (teleport_player_gold(game) < cost) return {kHandled, 0};
  if (cost == 0) return {kTravel, d->index};
  // A confirm_index of 0 or more is what marks the box as open. The id decides where the trip
  // goes, because the row number may belong to another destination after a refill; cost and name
  // are stored for the question's text.
  s.confirm_index = index;
  s.confirm_id = d->index;
  s.confirm_cost = cost;
  s.confirm_name = d->name;
  return {kHandled, 0};
}

std::uint64_t teleport_player_gold(const CGame& game) { return count_inventory_item(game, kGoldItemId); }

std::array<std::uint8_t, qm::shared::net::kLongCommandSize> make_teleport_travel(std::int16_t tile_x,
                                                                                 std::int16_t tile_y,
                                                                                 std::uint16_t id) {
  // The braces zero the whole message, so bytes that the call below doesn't write go out as 0.
  std::array<std::uint8_t, qm::shared::net::kLongCommandSize> message{};
  // Carries the tile position and the destination's id, but no price.
  make_long_common_command(message.data(), kTeleportCommand, tile_x, tile_y, 0, id, 0, 0, {}, 0);
  return message;
}

std::string teleport_gold_text(std::uint64_t amount) {
  // The pattern is translated as well as the word for gold, so each language can phrase the amount
  // in its own way.
  return format_fields(tr_pattern(text::kGoldAmount), {amount, tr_string(text::kGold)});
}

}  // namespace qm::client::teleport_panel
