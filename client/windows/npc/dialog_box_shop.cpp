// The shop window draws from the catalogue every frame; it rebuilds its list
// of shown entries only when the search, sort or category changes, or when
// goods arrive while the list is empty.
#include "client/windows/npc/dialog_box_shop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/items/shop_texts.h"
#include "client/windows/npc/shop_view.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr RgbaColor kText{200, 200, 200, 255};
constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kDim{90, 90, 100, 255};
constexpr RgbaColor kLevelShort{190, 70, 70, 255};
constexpr RgbaColor kLevelMet{60, 190, 60, 255};
constexpr RgbaColor kBoxFill{10, 10, 15, 200};
constexpr RgbaColor kFocusBorder{160, 130, 45, 255};
constexpr RgbaColor kIdleBorder{60, 50, 25, 180};
constexpr RgbaColor kRule{80, 60, 30, 200};
constexpr RgbaColor kCardHoverFill{40, 35, 20, 200};
constexpr RgbaColor kCardFill{10, 10, 15, 160};
constexpr RgbaColor kCardHoverBorder{160, 130, 45, 255};
constexpr RgbaColor kCardBorder{50, 45, 22, 150};
constexpr RgbaColor kTrack{20, 20, 25, 150};
constexpr RgbaColor kThumb{160, 130, 45, 200};
constexpr RgbaColor kHeaderFill{78, 50, 18, 90};
constexpr RgbaColor kStripe{15, 12, 8, 90};
constexpr RgbaColor kHelpFill{5, 5, 10, 230};
constexpr RgbaColor kDropFill{5, 5, 10, 240};
constexpr RgbaColor kSliderTrack{20, 20, 25, 200};
constexpr RgbaColor kSliderFill{140, 110, 35, 200};
constexpr RgbaColor kKnob{200, 168, 55, 255};

constexpr int kHeaderHeight = 36;
constexpr int kPanelHeaderHeight = 26;
constexpr int kBagSlots = 50;
// The most pieces of a stackable good one purchase can ask for; other goods are limited by free
// bag slots instead.
constexpr int kStackMax = 9999;
constexpr std::uint16_t kCmdBuy = 2564;
constexpr int kTopBand = 42;
constexpr int kBandHeight = 18;
constexpr int kPriceSize = 13;
constexpr int kGoldItem = 90;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

int mouse_x() { return scaled_mouse_x(); }
int mouse_y() { return scaled_mouse_y(); }

// Right and bottom edges are excluded, so rectangles that touch never both contain the mouse.
bool in(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

void fill(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &c);
}
void outline(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &c, 1);
}
void line(int x1, int y1, int x2, int y2, const RgbaColor& c) {
  if (auto* r = renderer()) r->draw_line(x1, y1, x2, y2, &c, false);
}

qm::shared::text::TextStyle style(const RgbaColor& colour, int size = 0, int effect = 3) {
  qm::shared::text::TextStyle s;
  s.color = colour;
  s.size = size;
  s.effect = effect;
  return s;
}

void text(int x, int y, const std::string& t, const RgbaColor& colour, int size = 0, int effect = 3) {
  const auto s = style(colour, size, effect);
  qm::shared::text::draw_text(0, x, y, t.c_str(), &s);
}

void text_centred(int x, int y, int w, int h, const std::string& t, const RgbaColor& colour) {
  const auto s = style(colour);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, t.c_str(), &s, 1);
}

// measure_text packs its result into one integer; only the low 32 bits are used as the width.
int width_of(const std::string& t, int size) {
  return static_cast<int>(qm::shared::text::measure_text(0, t.c_str(), size, false) & 0xFFFFFFFFu);
}

// The pattern must take exactly one long long. snprintf cuts a result longer than 63 characters
// instead of overrunning the buffer.
std::string format(const char* pattern, long long value) {
  char out[64];
  std::snprintf(out, sizeof out, pattern, value);
  return out;
}

// Weights are stored in thousandths of the shown unit: 1500 is printed from the value 1.5.
std::string format_weight(const CItem& item) {
  char out[64];
  std::snprintf(out, sizeof out, shop_text::kWeight, static_cast<double>(item.weight) / 1000.0);
  return out;
}

std::string shown_name(const CItem& item) { return ItemTextBuilder::instance().item_display_name(item).text; }

}  // namespace

// Scales the coin to the wanted height, up or down, and derives the width from it so that the
// picture ends at right_x. A frame 32 wide and 64 high drawn at height 16 gets scale 0.25 and
// width 8, so it starts at right_x - 8. An empty frame is rejected before the division.
void draw_gold_coin_icon(const CGame* game, int right_x, int centre_y, int height) {
  if (game == nullptr || height <= 0) return;
  const CItem* gold = game->get_item_config(kGoldItem);
  if (gold == nullptr) return;
  const ItemDraw draw = game->get_item_draw(gold->display_id, 2, 0);
  if (draw.sprite == nullptr) return;
  const auto frame = draw.sprite->frame_rect(draw.frame);
  if (frame.width == 0 || frame.height == 0) return;
  const float scale = static_cast<float>(height) / static_cast<float>(frame.height);
  const int width = static_cast<int>(std::lround(static_cast<float>(frame.width) * scale));
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  draw.sprite->draw(right_x - width, centre_y - height / 2, draw.frame, &params);
}

void CGame::draw_item_fitted(const CItem& item, int x, int y, int box_width, int box_height) const {
  if (box_width <= 0 || box_height <= 0) return;
  const ItemDraw draw = get_item_draw(item.display_id, 2, item.gender == 2 ? 1 : 0);
  if (draw.sprite == nullptr) return;
  const auto frame = draw.sprite->frame_rect(draw.frame);
  if (frame.width == 0 || frame.height == 0) return;
  // The 1.0 in the minimum means a small picture is never enlarged. A 116 by 40 frame in a box of
  // 58 by 60 gets scale 0.5, becomes 58 by 20, and is drawn 20 pixels down to sit in the middle.
  const float scale = std::min({1.0f, static_cast<float>(box_width) / static_cast<float>(frame.width),
                                static_cast<float>(box_height) / static_cast<float>(frame.height)});
  const float drawn_w = static_cast<float>(frame.width) * scale;
  const float drawn_h = static_cast<float>(frame.height) * scale;
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  // The position below is computed for the picture's top left corner, so a pivot offset would push
  // it out of the centre.
  params.ignore_pivot = true;
  draw.sprite->draw(x + static_cast<int>((static_cast<float>(box_width) - drawn_w) / 2.0f),
                    y + static_cast<int>((static_cast<float>(box_height) - drawn_h) / 2.0f), draw.frame, &params);
}

DialogBox_Shop::DialogBox_Shop(CGame* owner) : IDialogBox(kId, owner), title(shop_text::kDefaultTitle) {
  set_rect(70, 50, kBrowseW, kBrowseH);
}

bool DialogBox_Shop::on_enable(int type, std::int64_t, int, const char* text_in) {
  // An open shop keeps its goods, search and position when another request to open arrives; type 0
  // changes nothing either.
  if (enabled || type == 0) return true;
  title = text_in != nullptr && text_in[0] != '\0' ? std::string(text_in) : std::string(shop_text::kDefaultTitle);
  ShopCatalog& catalog = ShopCatalog::instance();
  // With no goods loaded, only the title is set and the list requested, with the type kept in
  // pending_shop. The resets below run only on a call that finds goods; draw_browse builds the
  // list if goods turn up while the window is already showing.
  if (!catalog.has_items()) {
    catalog.pending_shop = type;
    catalog.request_list(static_cast<std::uint16_t>(type));
    return true;
  }
  // selected is a position in visible plus one, so 0 means that no good is chosen and the browse
  // view is shown.
  selected = 0;
  scroll = 0;
  quantity = 1;
  search.clear();
  search_focused = false;
  sort = 0;
  category = 0;
  dropdown_open = false;
  // The view choice comes from the settings, where click_browse stores it, so unlike the search
  // and sort it outlives the window.
  grid_view = ConfigManager::get().display.shopViewGrid;
  auto* r = renderer();
  const int sw = r != nullptr ? r->get_width() : qm::shared::render::get_screen_layout().logical_width;
  const int sh = r != nullptr ? r->get_height() : qm::shared::render::get_screen_layout().logical_height;
  set_rect(static_cast<std::int16_t>((sw - kBrowseW) / 2), static_cast<std::int16_t>((sh - kBrowseH) / 2),
           kBrowseW, kBrowseH);
  rebuild_list();
  return true;
}

bool DialogBox_Shop::on_disable() {
  // Dropping the goods makes the next opening ask the server again. visible holds indices into
  // them, so it has to be emptied along with them.
  ShopCatalog::instance().clear();
  visible.clear();
  search_focused = false;
  dropdown_open = false;
  // The NPC being talked to is recorded both in the dialog manager and in the game; both copies
  // are reset together so that neither still points to this shop's keeper.
  if (manager != nullptr) {
    manager->npc_kind = 0;
    manager->npc_id = 0;
    manager->npc_tile_x = 0;
    manager->npc_tile_y = 0;
  }
  if (game != nullptr) {
    game->talk_npc_kind = 0;
    game->talk_npc_id = 0;
    game->talk_npc_tile_x = 0;
    game->talk_npc_tile_y = 0;
  }
  return true;
}

// Leaves scroll alone. Callers that change what is listed set it to 0 themselves, and the draw
// methods clamp it to the new length in any case.
void DialogBox_Shop::rebuild_list() {
  visible = shop_view::rebuild(ShopCatalog::instance().items, search, category, sort);
}

// Takes an index into the catalogue, not a position in visible; callers holding a position must go
// through visible first. A bad index or an empty entry costs 0, and without a game the price is
// computed with adjustment 0.
std::int32_t DialogBox_Shop::unit_price(int index) const {
  const auto& items = ShopCatalog::instance().items;
  if (index < 0 || index >= static_cast<int>(items.size()) || items[static_cast<std::size_t>(index)] == nullptr) {
    return 0;
  }
  const std::int8_t adjustment = game != nullptr ? game->m_shop_price_adjustment : std::int8_t{0};
  return shop_view::unit_price(items[static_cast<std::size_t>(index)]->price, adjustment);
}

// Goes from a position on screen order to the good itself: with visible holding 4 and 1, position
// 0 gives catalogue item 4. Positions outside the list give null, which is why callers can pass -1
// for nothing hovered or selected - 1 for nothing selected. The catalogue keeps ownership of the
// item.
const CItem* DialogBox_Shop::entry(int position) const {
  if (position < 0 || position >= static_cast<int>(visible.size())) return nullptr;
  const int index = visible[static_cast<std::size_t>(position)];
  const auto& items = ShopCatalog::instance().items;
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

bool DialogBox_Shop::bag_has(std::int16_t item_id) const {
  const CPlayer* p = player();
  if (p == nullptr) return false;
  return std::any_of(p->inventory.begin(), p->inventory.end(),
                     [item_id](const auto& item) { return item != nullptr && item->id == item_id; });
}

int DialogBox_Shop::bag_items() const { return InventoryManager::instance().count_inventory_items(); }

std::int32_t DialogBox_Shop::max_quantity() const {
  const CItem* item = entry(selected - 1);
  if (item == nullptr) return 0;
  // A good that does not stack needs one slot for each piece, so with 47 items in the bag at most
  // 3 can be bought, and with a full bag none.
  return item->stackable != 0 ? kStackMax : std::max(0, kBagSlots - bag_items());
}

int DialogBox_Shop::grid_max_scroll() const {
  // Adding one less than the column count rounds up, so a last row that is only partly filled can
  // still be scrolled to.
  const int rows = (static_cast<int>(visible.size()) + kGridColumns - 1) / kGridColumns;
  return std::max(rows - kGridRowsShown, 0);
}

int DialogBox_Shop::list_max_scroll() const {
  const ShopCatalog& catalog = ShopCatalog::instance();
  const bool headers = sort == 0 && search.empty();
  const int rows = static_cast<int>(shop_view::classic_rows(visible, catalog.section_headers, headers).size());
  return std::max(rows - std::max(kListHeight / kRowHeight, 1), 0);
}

void DialogBox_Shop::click_sound() const { AudioManager::instance().play_sound(2, 14, 5, 0); }

int DialogBox_Shop::on_press() {
  // Covers the slider band in which draw_purchase_panel follows the held mouse button, plus two
  // pixels above and below it. Such a press answers -1 instead of 0; move this area together with
  // the slider.
  if (selected > 0 && is_mouse_in(20, 99, 201, 23)) return -1;
  return 0;
}

void DialogBox_Shop::on_draw() {
  // on_click branches on the same value, so a click is always handled by the view that selected
  // names.
  if (selected > 0) {
    draw_purchase_panel();
  } else {
    draw_browse();
  }
}

void DialogBox_Shop::draw_browse() {
  set_rect(x, y, kBrowseW, kBrowseH);
  auto* r = renderer();
  const int mx = mouse_x();
  const int my = mouse_y();
  const IntRect close = window_close_button_rect(kBrowseW, kHeaderHeight);
  draw_window_body(r, x, y, kBrowseW, kBrowseH, true);
  draw_window_header(r, x, y, kBrowseW, title.c_str(), in(mx, my, x + close.x, y + close.y, close.width, close.height),
                     kHeaderHeight, true, nullptr);

  // Typing first, so the box shows this frame's text.
  if (search_focused) {
    if (auto* input = qm::shared::render::get_input()) {
      const shop_view::Typed typed = shop_view::type_into(search, input->take_chars());
      search_focused = typed.focused;
      // The list is rebuilt only when the text really changed; losing the focus alone does not
      // cause it. The scroll goes back to 0 because the old offset belonged to another set of
      // results.
      if (typed.text != search) {
        search = typed.text;
        scroll = 0;
        rebuild_list();
      }
    }
  }
  fill(x + 12, y + kTopBand, 200, kBandHeight, kBoxFill);
  outline(x + 12, y + kTopBand, 200, kBandHeight, search_focused ? kFocusBorder : kIdleBorder);
  if (!search.empty() || search_focused) {
    text(x + 16, y + 44, search, kText, 0, 0);
  } else {
    text(x + 16, y + 44, shop_text::kSearchHint, kDim, 0, 0);
  }
  // The controls in this row share one vertical range. Their horizontal ranges are repeated in
  // click_browse and draw_help_tooltip, so moving a control means changing all three.
  const bool band = my >= y + kTopBand && my < y + kTopBand + kBandHeight;
  const bool held = ui_left_mouse_down();
  const bool view_hover = band && mx >= x + 220 && mx < x + 244;
  draw_skin_button_bg(r, x + 220, y + kTopBand, 24, kBandHeight, view_hover, view_hover && held, true, false);
  // The icon shows the view a click leads to: three bars for the list while the grid is on, four
  // squares for the grid while the list is on.
  if (grid_view) {
    for (int i = 0; i < 3; ++i) fill(x + 226, y + 45 + 4 * i, 12, 2, kText);
  } else {
    for (int i = 0; i < 4; ++i) fill(x + 227 + 6 * (i % 2), y + 46 + 6 * (i / 2), 4, 4, kText);
  }
  // The label shows descending only for that one sort and ascending otherwise, even while another
  // sort is in force; the last argument tells whether this button's sort is the active one.
  draw_skin_button(r, {x + 248, y + kTopBand, 40, kBandHeight},
                   sort == shop_view::kNameDown ? shop_text::kNameDescending : shop_text::kNameAscending,
                   band && mx >= x + 248 && mx < x + 288, true, sort == 1 || sort == 2);
  draw_skin_button(r, {x + 292, y + kTopBand, 40, kBandHeight},
                   sort == shop_view::kPriceDown ? shop_text::kPriceDescending : shop_text::kPriceAscending,
                   band && mx >= x + 292 && mx < x + 332, true, sort == 3 || sort == 4);
  draw_skin_button(r, {x + 336, y + kTopBand, 55, kBandHeight},
                   shop_view::kCategoryLabels[std::min<std::size_t>(category, shop_view::kCategories - 1)],
                   band && mx >= x + 336 && mx < x + 391, true, dropdown_open);
  line(x + 12, y + 66, x + 488, y + 66, kRule);

  // Only the topmost window takes the wheel, and it clears the value after use so that the same
  // turn is not counted again.
  if (manager != nullptr && manager->get_top_dialog_id() == kId) {
    if (auto* input = qm::shared::render::get_input(); input != nullptr && input->get_wheel() != 0) {
      // A wheel value of 120 moves two rows towards the start, since 120 / -60 is -2. Values below
      // 60 move nothing. The result may leave the valid range here; draw_grid and
      // draw_classic_list clamp it.
      scroll = static_cast<std::int16_t>(scroll + input->get_wheel() / -60);
      input->reset_wheel();
    }
  }
  if (visible.empty() && ShopCatalog::instance().has_items()) rebuild_list();
  // Cleared before drawing because the draw methods set it when they meet the good under the
  // mouse. click_browse later buys by this value, so it must describe the frame the player sees.
  hovered = -1;
  if (grid_view) {
    draw_grid();
  } else {
    draw_classic_list();
  }
  // An open drop-down covers part of the goods, so tooltips are held back and it is drawn last, on
  // top of them.
  if (!dropdown_open) {
    if (const CItem* item = entry(hovered)) {
      draw_item_tooltip(*item, visible[static_cast<std::size_t>(hovered)]);
    } else {
      draw_help_tooltip();
    }
  }
  if (dropdown_open) draw_dropdown();
}

void DialogBox_Shop::draw_scroll_bar(int largest, int thumb) {
  fill(x + 482, y + kListTop, 6, kListHeight, kTrack);
  // Needs largest above 0, which both callers check. The thumb travels over the track less its own
  // height: at scroll 0 it touches the top, at half of largest it has covered half that distance,
  // and at largest it ends exactly at the bottom.
  const int offset = static_cast<int>(static_cast<double>(scroll) / largest * (kListHeight - thumb));
  fill(x + 482, y + kListTop + offset, 6, thumb, kThumb);
}

void DialogBox_Shop::draw_grid() {
  const int count = static_cast<int>(visible.size());
  const int rows = (count + kGridColumns - 1) / kGridColumns;
  const int largest = grid_max_scroll();
  // The list may have become shorter since the last frame, so scroll is brought back into range
  // before any position is computed from it.
  scroll = static_cast<std::int16_t>(std::clamp<int>(scroll, 0, largest));
  auto* r = renderer();
  if (r != nullptr) r->push_scissor(x + 1, y + kListTop, 498, kListHeight);
  const int mx = mouse_x();
  const int my = mouse_y();
  // One row more than the full ones is drawn, so the part of it that fits is visible; the scissor
  // cuts off the rest.
  for (int row = 0; row < kGridRowsShown + 1; ++row) {
    for (int c = 0; c < kGridColumns; ++c) {
      const int position = (row + scroll) * kGridColumns + c;
      const CItem* item = entry(position);
      if (item == nullptr) continue;
      const int cx = x + 39 + kCardStep * c;
      const int cy = y + kListTop + kCardStep * row;
      // The mouse must also be inside the list area. Without that test, the cut-off part of the
      // extra row would still count as hovered and could be clicked while invisible.
      const bool hover = in(mx, my, cx, cy, kCardSize, kCardSize) && my >= y + kListTop &&
                         my < y + kListTop + kListHeight;
      // Set before the picture is looked up, so a good without a sprite can still be hovered and
      // bought.
      if (hover) hovered = position;
      fill(cx, cy, kCardSize, kCardSize, hover ? kCardHoverFill : kCardFill);
      outline(cx, cy, kCardSize, kCardSize, hover ? kCardHoverBorder : kCardBorder);
      if (game == nullptr) continue;
      const ItemDraw draw = game->get_item_draw(item->display_id, 1, item->gender == 2 ? 1 : 0);
      if (draw.sprite == nullptr) continue;
      const auto frame = draw.sprite->frame_rect(draw.frame);
      draw.sprite->draw(cx + (kCardSize - frame.width) / 2, cy + (kCardSize - frame.height) / 2, draw.frame, nullptr);
    }
  }
  if (r != nullptr) r->pop_scissor();
  if (largest > 0) {
    // The thumb is as tall as the share of rows in view, half the track for 6 rows, but never
    // under 16 pixels so that it stays visible in a long list.
    const int thumb = std::max(static_cast<int>(3.0 / rows * kListHeight), 16);
    draw_scroll_bar(largest, thumb);
  }
}

void DialogBox_Shop::draw_classic_list() {
  const ShopCatalog& catalog = ShopCatalog::instance();
  // Section headings fit only the catalogue's own order, so any sort or search text turns them
  // off. list_max_scroll uses the same condition and must stay in step.
  const bool headers = sort == 0 && search.empty();
  const std::vector<shop_view::Row> rows = shop_view::classic_rows(visible, catalog.section_headers, headers);
  const int shown = std::max(kListHeight / kRowHeight, 1);
  const int largest = std::max(static_cast<int>(rows.size()) - shown, 0);
  scroll = static_cast<std::int16_t>(std::clamp<int>(scroll, 0, largest));
  // Measured over the whole catalogue, not just the rows in view, so the price column keeps its
  // place while the player scrolls or searches.
  int price_w = 0;
  for (int i = 0; i < static_cast<int>(catalog.items.size()); ++i) {
    if (catalog.items[static_cast<std::size_t>(i)] == nullptr) continue;
    price_w = std::max(price_w, width_of(std::to_string(unit_price(i)), kPriceSize));
  }
  auto* r = renderer();
  if (r != nullptr) r->push_scissor(x + 1, y + kListTop, 498, kListHeight);
  const int mx = mouse_x();
  const int my = mouse_y();
  int top = y + kListTop;
  // Headings and goods advance top by different heights, so the loop stops at the bottom edge
  // instead of after a fixed number of rows.
  for (std::size_t k = static_cast<std::size_t>(scroll); k < rows.size() && top < y + kListTop + kListHeight; ++k) {
    const shop_view::Row& row = rows[k];
    if (row.header) {
      fill(x + 12, top, 466, kHeaderRowHeight, kHeaderFill);
      fill(x + 12, top, 3, kHeaderRowHeight, kGold);
      // In a heading row, index points into section_headers; in a goods row it is a position in
      // visible. The two must not be mixed.
      text(x + 24, top + 6, catalog.section_headers[static_cast<std::size_t>(row.index)].text, kGold, kPriceSize);
      top += kHeaderRowHeight;
      continue;
    }
    const CItem* item = entry(row.index);
    if (item != nullptr) {
      const bool hover = in(mx, my, x + 12, top, 466, kRowHeight);
      if (hover) {
        hovered = row.index;
        fill(x + 12, top, 466, kRowHeight, kCardHoverFill);
        outline(x + 12, top, 466, kRowHeight, kCardHoverBorder);
      } else if (row.index % 2 == 0) {
        fill(x + 12, top, 466, kRowHeight, kStripe);
      }
      const RgbaColor& colour = hover ? kGold : kText;
      text(x + 18, top + 4, shown_name(*item), colour, kPriceSize);
      // The position is turned into a catalogue index first, because that is what unit_price
      // expects.
      text(x + 474 - price_w, top + 4, std::to_string(unit_price(visible[static_cast<std::size_t>(row.index)])), colour,
           kPriceSize);
      draw_gold_coin_icon(game, x + 474 - price_w - 3, top + 8, 16);
    }
    // Advances even when the entry is null, so a missing good leaves a blank line and the rows
    // after it keep their places.
    top += kRowHeight;
  }
  if (r != nullptr) r->pop_scissor();
  if (largest >= 1) {
    const int thumb = std::max(static_cast<int>(static_cast<double>(shown) / rows.size() * kListHeight), 16);
    draw_scroll_bar(largest, thumb);
  }
}

void DialogBox_Shop::draw_item_tooltip(const CItem& item, int index) {
  ItemTooltip tip;
  tip.add_line(shown_name(item), kGold);
  tip.add_line(format(shop_text::kPrice, unit_price(index)), kText);
  tip.add_line(format_weight(item), kDim);
  if (item.required_level > 0) {
    const bool short_of = player() != nullptr && player()->level < item.required_level;
    tip.add_line(format(shop_text::kLevel, item.required_level), short_of ? kLevelShort : kLevelMet);
  }
  // The same 58 is given to measure, draw and the picture below: it is the strip kept free for the
  // picture beside the text.
  const auto [tw, th] = tip.measure(58);
  const auto& screen = qm::shared::render::get_screen_layout();
  int tx = mouse_x() + 15;
  int ty = mouse_y() + 15;
  // Too close to the right edge, the tooltip flips to the left of the mouse; too close to the
  // bottom, it is only pushed up until it fits.
  if (tx + tw > screen.logical_width - 1) tx = mouse_x() - tw - 15;
  if (ty + th > screen.logical_height - 1) ty = screen.logical_height - th - 1;
  tip.draw(tx, ty, renderer(), 58);
  // Drawn after the tooltip, whose background would otherwise cover the picture.
  if (game != nullptr) game->draw_item_fitted(item, tx + 4, ty + 4, 58, th - 8);
}

void DialogBox_Shop::draw_help_tooltip() {
  const int mx = mouse_x();
  const int my = mouse_y();
  if (my < y + kTopBand || my >= y + kTopBand + kBandHeight) return;
  const char* help = nullptr;
  if (mx >= x + 12 && mx < x + 212) {
    help = shop_text::kHelpSearch;
  } else if (mx >= x + 220 && mx < x + 244) {
    help = grid_view ? shop_text::kHelpToList : shop_text::kHelpToGrid;
  } else if (mx >= x + 248 && mx < x + 288) {
    help = shop_text::kHelpNameSort;
  } else if (mx >= x + 292 && mx < x + 332) {
    help = shop_text::kHelpPriceSort;
  } else if (mx >= x + 336 && mx < x + 391) {
    help = shop_text::kHelpCategory;
  }
  if (help == nullptr) return;
  std::vector<std::string> lines;
  std::stringstream split(help);
  for (std::string l; std::getline(split, l, '\n');) lines.push_back(l);
  int widest = 0;
  for (const auto& l : lines) widest = std::max(widest, width_of(l, 0));
  const int bw = widest + 12;
  // Each line takes 14 pixels and the border 6 above and below, so a help text of two lines gives
  // a box 40 high.
  const int bh = static_cast<int>(lines.size()) * 14 + 12;
  auto* r = renderer();
  const int sw = r != nullptr ? r->get_width() : 800;
  const int sh = r != nullptr ? r->get_height() : 600;
  int bx = mx + 12;
  int by = my + 18;
  if (bx + bw > sw) bx = sw - bw - 2;
  if (by + bh > sh) by = my - bh - 4;
  fill(bx, by, bw, bh, kHelpFill);
  outline(bx, by, bw, bh, kRule);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    text(bx + 6, by + 6 + 14 * static_cast<int>(k), lines[k], kText, 0, 0);
  }
}

void DialogBox_Shop::draw_dropdown() {
  const int mx = mouse_x();
  const int my = mouse_y();
  // The box is 120 high, room for six rows of 20. click_browse tests the same rows, so their
  // height and start must change in both places.
  fill(x + kDropdownX, y + 60, kDropdownW, 120, kDropFill);
  outline(x + kDropdownX, y + 60, kDropdownW, 120, kRule);
  for (int j = 0; j < shop_view::kCategories; ++j) {
    const int row = y + 60 + 20 * j;
    const bool hover = in(mx, my, x + kDropdownX, row, kDropdownW, 20);
    if (hover) fill(x + kDropdownX + 1, row, kDropdownW - 2, 20, kCardHoverFill);
    const RgbaColor& colour = j == category ? kGold : hover ? kText : kDim;
    text_centred(x + kDropdownX, row + 4, kDropdownW, 12, shop_view::kCategoryLabels[static_cast<std::size_t>(j)],
                 colour);
  }
}

void DialogBox_Shop::draw_purchase_panel() {
  const CItem* item = entry(selected - 1);
  // The chosen good can vanish when the list changes. Nothing is drawn in that frame, and the next
  // one shows the browse view.
  if (item == nullptr) {
    selected = 0;
    return;
  }
  set_rect(x, y, kPanelW, kPanelH);
  const int index = visible[static_cast<std::size_t>(selected - 1)];
  auto* r = renderer();
  const int mx = mouse_x();
  const int my = mouse_y();
  const IntRect close = window_close_button_rect(kPanelW, kPanelHeaderHeight);
  draw_window_body(r, x, y, kPanelW, kPanelH, true);
  draw_window_header(r, x, y, kPanelW, shown_name(*item).c_str(),
                     in(mx, my, x + close.x, y + close.y, close.width, close.height), kPanelHeaderHeight, true, nullptr);
  if (game != nullptr) {
    const ItemDraw draw = game->get_item_draw(item->display_id, 2, item->gender == 2 ? 1 : 0);
    if (draw.sprite != nullptr) draw.sprite->draw(x + 40, y + 55, draw.frame, nullptr);
  }
  const std::int32_t price = unit_price(index);
  text(x + 75, y + 35, format(shop_text::kPrice, price), kText);
  text(x + 75, y + 50, format_weight(*item), kDim);
  if (item->required_level > 0) {
    const bool short_of = player() != nullptr && player()->level < item->required_level;
    text(x + 75, y + 65, format(shop_text::kLevel, item->required_level), short_of ? kLevelShort : kLevelMet);
  }
  // Worked out anew each frame, because the bag can fill or empty while the panel is open.
  const std::int32_t m = max_quantity();
  if (manager != nullptr && manager->get_top_dialog_id() == kId) {
    if (auto* input = qm::shared::render::get_input(); input != nullptr && input->get_wheel() != 0) {
      // A wheel value of 120 adds two pieces. The lower limit is applied last, so the wheel leaves
      // at least 1 even when m is 0; the purchase button then finds too few free slots.
      quantity += input->get_wheel() / 60;
      input->reset_wheel();
      if (quantity > m) quantity = m;
      if (quantity < 1) quantity = 1;
    }
  }
  if (ui_left_mouse_down() && mx >= x + 20 && mx <= x + 220 && my >= y + 101 && my <= y + 119) {
    // Maps the 200-pixel track to 1 up to m. With m at 51, the middle gives 0.5 * 50 + 1 = 26, and
    // the right end gives 51. The band includes x + 220 so that the full amount can be reached.
    const double t = std::clamp((mx - (x + 20)) / 200.0, 0.0, 1.0);
    quantity = static_cast<std::int32_t>(t * (m - 1)) + 1;
    if (quantity < 1) quantity = 1;
    if (quantity > m) quantity = m;
  }
  fill(x + 20, y + 105, 200, 10, kSliderTrack);
  outline(x + 20, y + 105, 200, 10, kRule);
  double f = 0.0;
  // With m at 1 the division would be by zero, so the knob then stays at the left end.
  if (m >= 2) {
    f = static_cast<double>(quantity - 1) / (m - 1);
    const int filled = static_cast<int>(f * 198);
    if (filled > 0) fill(x + 21, y + 106, filled, 8, kSliderFill);
  }
  // The knob is 12 wide, so it travels 188 of the track's 200 pixels. For 26 pieces out of 51, f
  // is 0.5 and it stands 94 pixels from the left.
  fill(x + 20 + static_cast<int>(f * 188), y + 103, 12, 14, kKnob);
  outline(x + 20 + static_cast<int>(f * 188), y + 103, 12, 14, kRule);
  text_centred(x, y + 88, kPanelW, 13, format(shop_text::kQuantity, quantity), kText);
  // 64 bits: a full stack of an expensive good passes 2^31.
  const long long total = static_cast<long long>(price) * quantity;
  text_centred(x, y + 123, kPanelW, 13, format(shop_text::kTotal, total), kGold);
  line(x + 10, y + 140, x + 230, y + 140, kRule);
  // click_purchase_panel repeats both button rectangles as plain numbers; move them together.
  const bool row = my >= y + 150 && my < y + 174;
  draw_skin_button(r, {x + 22, y + 150, 90, 24}, shop_text::kPurchase, row && mx >= x + 22 && mx < x + 112, true, false);
  draw_skin_button(r, {x + 128, y + 150, 90, 24}, shop_text::kCancel, row && mx >= x + 128 && mx < x + 218, true, false);
}

bool DialogBox_Shop::on_click() {
  if (selected > 0) {
    click_purchase_panel();
  } else {
    click_browse();
  }
  // A click inside the shop counts as handled even when it hits nothing.
  return true;
}

void DialogBox_Shop::end_search_focus() {
  if (!search_focused) return;
  search_focused = false;
  scroll = 0;
  rebuild_list();
}

void DialogBox_Shop::click_browse() {
  const IntRect close = window_close_button_rect(kBrowseW, kHeaderHeight);
  if (is_mouse_in(close.x, close.y, close.width, close.height)) {
    disable_dialog(kId);
    return;
  }
  // Comes before the other controls because the open menu lies over the goods. The first click
  // closes it whether or not it picks a category, and never reaches what is underneath.
  if (dropdown_open) {
    dropdown_open = false;
    for (int j = 0; j < shop_view::kCategories; ++j) {
      if (is_mouse_in(kDropdownX, 60 + 20 * j, kDropdownW, 20)) {
        category = static_cast<std::uint8_t>(j);
        scroll = 0;
        rebuild_list();
        click_sound();
        return;
      }
    }
    return;
  }
  if (is_mouse_in(12, kTopBand, 200, kBandHeight)) {
    search_focused = !search_focused;
    return;
  }
  // From here on the click is outside the search box, so typing ends. The scroll reset does not
  // alter which good is bought below: hovered is a position in the list, not a row on screen.
  end_search_focus();
  if (is_mouse_in(220, kTopBand, 24, kBandHeight)) {
    grid_view = !grid_view;
    ConfigManager::get().display.shopViewGrid = grid_view;
    ConfigManager::get().dirty = true;
    // One scroll step is a row of cards in one view and a line of text in the other, so the old
    // offset means nothing after the switch.
    scroll = 0;
    click_sound();
    return;
  }
  if (is_mouse_in(248, kTopBand, 40, kBandHeight)) {
    // The first click sorts ascending and the next descending; coming from a price sort starts at
    // ascending again. Nothing in this method returns to the unsorted order, which on_enable
    // restores.
    sort = sort == shop_view::kNameUp ? shop_view::kNameDown : shop_view::kNameUp;
    rebuild_list();
    click_sound();
    return;
  }
  if (is_mouse_in(292, kTopBand, 40, kBandHeight)) {
    sort = sort == shop_view::kPriceUp ? shop_view::kPriceDown : shop_view::kPriceUp;
    rebuild_list();
    click_sound();
    return;
  }
  if (is_mouse_in(336, kTopBand, 55, kBandHeight)) {
    dropdown_open = !dropdown_open;
    click_sound();
    return;
  }
  const CItem* item = entry(hovered);
  if (item == nullptr) return;
  // A full bag still allows a stackable good the player already carries, since it needs no new
  // slot.
  if (bag_items() >= kBagSlots && !(item->stackable != 0 && bag_has(item->id))) {
    add_event_message(shop_text::kBagFull, 10, true);
    return;
  }
  quantity = 1;
  selected = hovered + 1;
  click_sound();
}

void DialogBox_Shop::back_to_browsing() {
  // Search, sort and scroll are kept, so the player returns to the same place in the list. The
  // window goes back to its browsing size at the same top left corner.
  selected = 0;
  quantity = 1;
  set_rect(x, y, kBrowseW, kBrowseH);
  click_sound();
}

void DialogBox_Shop::click_purchase_panel() {
  const IntRect close = window_close_button_rect(kPanelW, kPanelHeaderHeight);
  if (is_mouse_in(close.x, close.y, close.width, close.height)) {
    disable_dialog(kId);
    return;
  }
  if (is_mouse_in(22, 150, 90, 24)) {
    if (const CItem* item = entry(selected - 1)) {
      // Slots the purchase will take: none for a stackable good already carried, one for a new
      // stack whatever its size, otherwise one for each piece. Five unstackable pieces with 47
      // items in the bag need 5 of 3 free slots and are refused.
      const int needed = item->stackable != 0 ? (bag_has(item->id) ? 0 : 1) : quantity;
      if (kBagSlots - bag_items() < needed) {
        add_event_message(shop_text::kBagFull, 10, true);
      } else {
        send_buy(*item);
      }
    }
    // Runs after a refusal as well as after sending. It must come last, because it clears selected
    // and the quantity that send_buy reads.
    back_to_browsing();
    return;
  }
  if (is_mouse_in(128, 150, 90, 24)) back_to_browsing();
}

void DialogBox_Shop::send_buy(const CItem& item) {
  const CPlayer* p = player();
  if (p == nullptr) return;
  std::array<std::uint8_t, qm::shared::net::kLongCommandSize> message{};
  // The message names the good by id and name with the quantity and the player's tile, but carries
  // no price: the total on the panel is for display only.
  make_long_common_command(message.data(), kCmdBuy, p->tile_x, p->tile_y, 0, quantity, item.id, 0, item.name, 0);
  send_message(message.data(), message.size(), true);
}
