// The warehouse window on screen: header and info line, search box, sort and
// view buttons, the grid or list of the view, scrollbar, tabs, sort menu and
// the tooltip of the item under the mouse. The wheel and the live search are
// read here too, once per drawn frame.
#include <algorithm>
#include <bitset>
#include <cmath>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/deferred_tooltip.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/bank_layout.h"
#include "client/windows/commerce/bank_texts.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/commerce/item_tooltip_forms.h"
#include "client/windows/commerce/warehouse_icon_tint.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_texts.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;
namespace L = bank_layout;

// Paints the window back to front, so the sort menu covers the content and tabs drawn before it.
// The view list turns a position on screen, shifted by scroll, into a warehouse slot, and
// group_counts is looked up by that slot. Drawing also changes state: the grid or list records
// hovered_slot, which on_draw then uses for the tooltip, and draw_scrollbar moves scroll with the
// wheel. While a withdrawal is pending, the frame ends after the header and a loading line.
constexpr int kItemTable = 0;
constexpr std::uint64_t kNumeralSprite = 22;
constexpr int kFirstNumeralFrame = 20;
constexpr int kIconInset = 5;
constexpr int kIconBox = 40;
constexpr float kIconMaxScale = 1.5f;
constexpr L::Box kCellText{3, 2, 44, 46};
constexpr int kSmallTextShrink = 4;
constexpr int kSmallTextMin = 8;
constexpr int kSmallTextMax = 26;
// Alignment values combine as bits: a stack count passes 2 | 8 = 10 for the lower right corner,
// while an upgrade label passes 0 and sets neither.
constexpr int kAlignRight = 2;
constexpr int kAlignBottom = 8;
constexpr int kAlignCentre = 1;
constexpr int kShadow = 3;

constexpr RgbaColor kText{200, 205, 210, 255};
constexpr RgbaColor kSelected{68, 184, 204, 255};
constexpr RgbaColor kInfo{120, 130, 140, 200};
constexpr RgbaColor kPlaceholder{100, 100, 100, 255};
constexpr RgbaColor kHover{28, 28, 28, 180};
constexpr RgbaColor kBorder{80, 60, 30, 200};
constexpr RgbaColor kCount{0, 255, 0, 255};
constexpr RgbaColor kGroupTotal{100, 180, 255, 255};
constexpr RgbaColor kSearchActive{20, 24, 50, 255};
constexpr RgbaColor kSearchIdle{0, 0, 0, 210};
constexpr RgbaColor kSeparatorLight{65, 48, 22, 180};
constexpr RgbaColor kSeparatorDark{25, 18, 8, 140};
constexpr RgbaColor kCellFill{8, 8, 10, 235};
constexpr RgbaColor kCellGold{212, 166, 74, 255};
constexpr RgbaColor kCellGoldInner{212, 166, 74, 90};
constexpr RgbaColor kCellFrame{84, 70, 46, 230};
constexpr RgbaColor kEmptyFill{8, 8, 10, 150};
constexpr RgbaColor kEmptyFrame{60, 50, 34, 150};
constexpr RgbaColor kUpgrade{255, 207, 112, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kEpicName{238, 95, 182, 255};
constexpr RgbaColor kHighlightName{255, 185, 59, 255};
constexpr RgbaColor kTrack{20, 20, 30, 200};
constexpr RgbaColor kThumb{80, 60, 30, 200};
constexpr RgbaColor kMenuFill{10, 10, 10, 200};
constexpr RgbaColor kTabCurrent{255, 230, 80, 255};
constexpr RgbaColor kTabFilled{100, 220, 100, 255};
constexpr RgbaColor kTabLocked{100, 100, 100, 255};
constexpr float kOpacityFocus = 1.0f;
constexpr float kOpacityFilled = 0.85f;
constexpr float kOpacityUnlocked = 0.55f;
constexpr float kOpacityLocked = 0.3f;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

void fill(int x, int y, int w, int h, const RgbaColor& colour) {
  // The renderer can be null, in which case the drawing helpers do nothing.
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &colour);
}

void outline(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &colour, 1);
}

qm::shared::text::TextStyle style_of(const RgbaColor& colour, int size = 0) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  return style;
}

void text_at(int x, int y, const std::string& text, const RgbaColor& colour, int size = 0) {
  const qm::shared::text::TextStyle style = style_of(colour, size);
  qm::shared::text::draw_text(0, x, y, text.c_str(), &style);
}

void text_in(int x, int y, int w, int h, const std::string& text, const RgbaColor& colour, int size, int align) {
  qm::shared::text::TextStyle style = style_of(colour, size);
  style.effect = kShadow;
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, text.c_str(), &style, align);
}

int text_width(const std::string& text, int size = 0) {
  // The measure is wider than an int and only its low 32 bits are taken as the width, so the rest
  // is masked off before the cast. The size must match the one the text is drawn with; text_at and
  // this both default to 0.
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), size, false) & 0xFFFFFFFFu);
}

// A tab number outside the table gets the unknown label instead of an out-of-range read.
const char* numeral(int t) { return t >= 0 && t < DialogBox_Bank::kTabs ? bank_text::kTabNumerals[t] : bank_text::kUnknownTab; }

// The text from the first '+' to the end when only digits follow it.
std::string upgrade_label(const std::string& name) {
  const std::size_t plus = name.find('+');
  // Only the first '+' counts. "Sword+3" gives "+3"; "Sword+" and "Sword+3 x" both give an empty
  // string, which draw_cell takes as no label.
  if (plus == std::string::npos || plus + 1 >= name.size()) return {};
  for (std::size_t i = plus + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return {};
  }
  return name.substr(plus);
}

int small_text_size() {
  // Follows the interface font, four smaller but within 8 to 26: a setting of 14 gives 10, 10
  // gives 8 and 40 gives 26.
  return std::clamp(ConfigManager::get().display.uiFontSize - kSmallTextShrink, kSmallTextMin, kSmallTextMax);
}

// The item's picture fitted into the box, centred, never above 1.5 times.
void draw_item_icon_in_box(const CGame& game, const CItem& item, const CItem& definition, int x, int y, int w,
                           int h) {
  const ItemDraw picture = game.get_item_draw(definition.display_id, 2, definition.gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return;
  const auto frame = picture.sprite->frame_rect(picture.frame);
  // An empty frame would make the scale below divide by zero.
  if (frame.width <= 0 || frame.height <= 0) return;
  const float fw = static_cast<float>(frame.width);
  const float fh = static_cast<float>(frame.height);
  // The tighter side wins, so the picture keeps its proportions. In a 40 by 40 box a 100 by 50
  // frame gets min(1.5, 0.4, 0.8) = 0.4 and is drawn 40 by 20 with dy = 10; a 20 by 20 frame stops
  // at 1.5 and is drawn 30 by 30 with dx = dy = 5.
  const float scale = std::min({kIconMaxScale, static_cast<float>(w) / fw, static_cast<float>(h) / fh});
  qm::shared::sprite::SpriteDrawParams params = warehouse_icon_params(game, item, definition);
  params.scale = scale;
  // The offsets below place the frame's own corner, so a pivot shift would push the picture off
  // centre.
  params.ignore_pivot = true;
  const int dx = static_cast<int>(std::lround(static_cast<float>(w) - fw * scale)) / 2;
  const int dy = static_cast<int>(std::lround(static_cast<float>(h) - fh * scale)) / 2;
  picture.sprite->draw(x + dx, y + dy, picture.frame, &params);
}

}  // namespace

void DialogBox_Bank::on_draw() {
  if (game == nullptr || !game->ensure_config_table(kItemTable)) return;
  // Enter is handled before the rebuild, so the frame that ends the search still refreshes the
  // view.
  if (search_active) {
    if (text_input_manager::instance().enter_pressed()) end_search();
    // The list follows the typed text at every frame.
    rebuild_view();
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_header_and_info(mx, my);
  if (state == kWaiting) {
    // A withdraw_time of 0 gives nothing to measure from, so the loading line then stays for as
    // long as the state does. Otherwise it stays up to and including the limit; past that the
    // stale withdrawal is recovered and this same frame goes on to draw the contents.
    if (withdraw_time == 0 || game->now_ms - withdraw_time <= kWaitingLimitMs) {
      text_at(x + L::kLoadingX, y + L::kLoadingY, bank_text::kLoading, kText);
      return;
    }
    recover_stale_withdraw();
  }
  draw_search_box();
  draw_mode_buttons(mx, my);
  // Cleared before the grid or list is drawn, since they set it only when an item is under the
  // mouse; without this the tooltip of an earlier frame's item would remain.
  hovered_slot = -1;
  if (grid_view) {
    draw_grid(mx, my);
  } else {
    draw_list(mx, my);
  }
  draw_scrollbar();
  draw_tabs(mx, my);
  if (sort_menu_open) draw_sort_menu(mx, my);
  if (stored_item(hovered_slot) != nullptr) {
    // Above the bag and any window drawn after this one; the slot is looked
    // up again then, in case the item went in between.
    set_deferred_tooltip([this, slot = hovered_slot, mx, my] {
      if (const CItem* item = stored_item(slot)) draw_warehouse_item_tooltip(*game, *item, mx, my);
    });
  }
}

void DialogBox_Bank::draw_header_and_info(int mx, int my) {
  auto* r = renderer();
  draw_window_body(r, static_cast<float>(x), static_cast<float>(y), kWidth, kHeight, true);
  const qm::shared::render::IntRect close = window_close_button_rect(kWidth, L::kHeader);
  // The button rectangle is relative to the window's corner, so it is moved to screen coordinates
  // before the mouse is tested against it.
  const L::Box close_box{x + close.x, y + close.y, close.width, close.height};
  draw_window_header(r, static_cast<float>(x), static_cast<float>(y), kWidth, bank_text::kTitle,
                     close_box.holds(mx, my), L::kHeader, true, nullptr);
  const CPlayer* record = player();
  int stored = 0;
  int on_tab = 0;
  if (record != nullptr) {
    stored = InventoryManager::count_warehouse_items(*record);
    // The stored total covers the whole warehouse, while this counts the items on the current tab
    // only. Without a player record both stay 0.
    for (const auto& item : record->warehouse) on_tab += item != nullptr && item->tab == tab ? 1 : 0;
  }
  // The third figure is the free space: 37 stored of 100 gives 37, 100 and 63.
  const std::string info = item_text::fill(
      bank_text::kInfoLine, {std::to_string(stored), std::to_string(capacity()), std::to_string(capacity() - stored),
                             numeral(tab), std::to_string(on_tab)});
  text_at(x + L::kInfoX, y + L::kInfoY, info, kInfo);
}

void DialogBox_Bank::draw_search_box() {
  const L::Box& box = L::kSearch;
  fill(x + box.x, y + box.y, box.w, box.h, search_active ? kSearchActive : kSearchIdle);
  outline(x + box.x, y + box.y, box.w, box.h, kBorder);
  const int tx = x + L::kSearchTextX;
  const int ty = y + L::kSearchTextY;
  // Sent every frame so that the input box stays with the window when it moves.
  if (search_active) text_input_manager::instance().set_position(tx, ty);
  // The hint needs both an empty text and an idle box; an active empty search shows just the
  // caret.
  if (!search_text.empty() || search_active) {
    text_at(tx, ty, search_active ? search_text + bank_text::kCaret : search_text, kText);
  } else {
    text_at(tx, ty, bank_text::kSearchHint, kPlaceholder);
  }
}

void DialogBox_Bank::draw_mode_buttons(int mx, int my) {
  auto* r = renderer();
  const L::Box& sort = L::kSortButton;
  // The mode indexes the label table, so a value outside the known range is shown as unsorted.
  const int mode = sort_mode >= kUnsorted && sort_mode <= kByLevel ? sort_mode : kUnsorted;
  draw_skin_button(r, {x + sort.x, y + sort.y, sort.w, sort.h}, bank_text::kSortLabels[mode],
                   sort.holds(mx - x, my - y), true, false);
  const bool held = ui_left_mouse_down();
  for (int i = 0; i < 2; ++i) {
    const L::Box& b = i == 0 ? L::kListButton : L::kGridButton;
    const bool hovered = b.holds(mx - x, my - y);
    const int bx = x + b.x;
    const int by = y + b.y;
    // The background call returns the colour for the symbol, so the marks drawn below match the
    // button's state.
    const RgbaColor ink =
        draw_skin_button_bg(r, bx, by, b.w, b.h, hovered, hovered && held, true, grid_view == (i == 1));
    if (i == 0) {
      // Three list lines four pixels apart, each a small square and a bar, at by + 5, 9 and 13.
      for (int row = 0; row < 3; ++row) {
        fill(bx + 4, by + 5 + 4 * row, 2, 2, ink);
        fill(bx + 7, by + 5 + 4 * row, 7, 2, ink);
      }
    } else {
      // Four squares, two by two, with a step of 6: square 3 lands at bx + 10, by + 10.
      for (int sq = 0; sq < 4; ++sq) fill(bx + 4 + 6 * (sq % 2), by + 4 + 6 * (sq / 2), 4, 4, ink);
    }
  }
  if (r != nullptr) {
    r->draw_line(x + 1, y + L::kSeparatorY, x + kWidth - 1, y + L::kSeparatorY, &kSeparatorLight, false);
    r->draw_line(x + 1, y + L::kSeparatorY + 1, x + kWidth - 1, y + L::kSeparatorY + 1, &kSeparatorDark, false);
  }
}

void DialogBox_Bank::draw_cell(int position, int cx, int cy, bool hovered) {
  // Positions past the end of the view become slot -1 and end up as an empty cell, which is how
  // the rest of the grid is filled.
  const std::int32_t slot = position < static_cast<int>(view.size()) ? view[static_cast<std::size_t>(position)] : -1;
  const CItem* item = stored_item(slot);
  const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
  // An item without a definition is also drawn as an empty cell. The return comes before
  // hovered_slot is set, so such a cell brings up no tooltip.
  if (definition == nullptr) {
    fill(cx, cy, L::kCellSide, L::kCellSide, kEmptyFill);
    outline(cx, cy, L::kCellSide, L::kCellSide, kEmptyFrame);
    return;
  }
  fill(cx, cy, L::kCellSide, L::kCellSide, kCellFill);
  if (hovered) {
    hovered_slot = slot;
    outline(cx, cy, L::kCellSide, L::kCellSide, kCellGold);
    outline(cx + 1, cy + 1, L::kCellSide - 2, L::kCellSide - 2, kCellGoldInner);
  } else {
    outline(cx, cy, L::kCellSide, L::kCellSide, kCellFrame);
  }
  draw_item_icon_in_box(*game, *item, *definition, cx + kIconInset, cy + kIconInset, kIconBox, kIconBox);
  const int size = small_text_size();
  const std::string upgrade = upgrade_label(ItemTextBuilder::instance().item_display_name(*item).text);
  if (!upgrade.empty()) {
    text_in(cx + kCellText.x, cy + kCellText.y, kCellText.w, kCellText.h, upgrade, kUpgrade, size, 0);
  }
  // With grouping on, a group of two or more replaces the item's own count and changes the colour.
  // A stack of 12 that stands for a group of 3 shows 3 in blue; alone, it shows 12 in green.
  std::uint64_t count = item->count;
  bool group_total = false;
  if (grouping) {
    const auto it = group_counts.find(slot);
    if (it != group_counts.end() && it->second >= 2) {
      count = it->second;
      group_total = true;
    }
  }
  // A count of 0 or 1 is left unwritten.
  if (count > 1) {
    text_in(cx + kCellText.x, cy + kCellText.y, kCellText.w, kCellText.h, format_short_number(game, count),
            group_total ? kGroupTotal : kCount, size, kAlignRight | kAlignBottom);
  }
}

void DialogBox_Bank::draw_grid(int mx, int my) {
  // The result is compared with positions in the view, scroll included, and not with warehouse
  // slots.
  const int under_mouse = slot_at(x, y, mx, my);
  for (int i = 0; i < kGridColumns * kGridRows; ++i) {
    // Scroll counts whole rows here, so the first cell shown is scroll times the column count; in
    // the list one step is one entry.
    const int position = i + kGridColumns * scroll;
    const int cx = x + L::kGridLeft + L::kCellPitch * (i % kGridColumns);
    const int cy = y + L::kContentTop + L::kCellPitch * (i / kGridColumns);
    draw_cell(position, cx, cy, position == under_mouse);
  }
}

void DialogBox_Bank::draw_list(int mx, int my) {
  for (int i = 0; i < kListRows; ++i) {
    const int position = scroll + i;
    if (position < 0 || position >= static_cast<int>(view.size())) break;
    const std::int32_t slot = view[static_cast<std::size_t>(position)];
    const CItem* item = stored_item(slot);
    // The row is left blank rather than closed up, so the entries below keep the height that
    // belongs to their position.
    if (item == nullptr) continue;
    const int ty = y + L::kRowTextY + L::kRowHeight * i;
    // The band runs from one pixel above the text to 14 below its top, 16 in all; the left and
    // right edges themselves do not count.
    const bool hovered = mx > x + L::kListLeft && mx < x + L::kListRight && my >= ty - 1 && my < ty + 15;
    if (hovered) {
      fill(x + L::kListLeft, ty - 1, L::kListRight - L::kListLeft, L::kRowHeight, kHover);
      hovered_slot = slot;
    }
    const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
    RgbaColor colour = kText;
    // The order is the priority: hovering hides the epic and highlighted colours, and epic wins
    // over highlighted.
    if (hovered) {
      colour = kWhite;
    } else if (name.epic) {
      colour = kEpicName;
    } else if (name.highlighted) {
      colour = kHighlightName;
    }
    int name_x = x + L::kNameX;
    // The group prefix is drawn first and the name moves right by its width. Unlike a grid cell, a
    // row can show both the group total and the item's own count.
    if (grouping) {
      const auto it = group_counts.find(slot);
      if (it != group_counts.end() && it->second > 1) {
        const std::string prefix = item_text::fill(bank_text::kGroupPrefix, {std::to_string(it->second)});
        text_at(name_x, ty, prefix, kGroupTotal);
        name_x += text_width(prefix);
      }
    }
    text_at(name_x, ty, name.text, colour);
    if (item->count > 1) text_at(x + L::kCountX, ty, format_short_number(game, item->count), kCount);
  }
}

void DialogBox_Bank::draw_scrollbar() {
  // The thumb's offset holds only for a scroll between 0 and rows - visible, so the value is
  // brought into range first.
  clamp_scroll();
  const int rows = row_count();
  const int visible = visible_rows();
  // Besides hiding a needless bar, this keeps rows - visible above zero for the division below.
  // The wheel is then neither used nor reset here.
  if (rows <= visible) return;
  const L::Box& track = L::kScrollTrack;
  fill(x + track.x, y + track.y, track.w, track.h, kTrack);
  // The thumb's share of the track equals the visible share of the rows. With 10 of 40 rows
  // visible and a track of 200, it is 50 high unless the minimum is larger, and a scroll of 15 out
  // of 30 puts it 75 down, halfway along the free 150.
  const int thumb = std::max(L::kMinThumb, static_cast<int>(static_cast<float>(visible) / static_cast<float>(rows) *
                                                            static_cast<float>(track.h)));
  const int offset = static_cast<int>(static_cast<float>(scroll) / static_cast<float>(rows - visible) *
                                      static_cast<float>(track.h - thumb));
  fill(x + track.x, y + track.y + offset, track.w, thumb, kThumb);
  // Only the topmost window takes the wheel, so the bank does not scroll from behind another one.
  if (manager == nullptr || manager->get_top_dialog_id() != kId) return;
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const int wheel = input != nullptr ? input->get_wheel() : 0;
  if (wheel == 0) return;
  // Only the sign matters: a positive turn goes up one row and a negative one down, whatever its
  // size. The clamp after it stops the scroll at both ends.
  scroll = static_cast<std::int16_t>(scroll + (wheel > 0 ? -1 : 1));
  clamp_scroll();
  // One row per turn: nothing under the window scrolls with it.
  input->reset_wheel();
}

void DialogBox_Bank::draw_tabs(int mx, int my) {
  std::bitset<kTabs> filled;
  if (const CPlayer* record = player()) {
    for (const auto& item : record->warehouse) {
      // The range check has to come first, because bitset::set throws for an index outside the
      // set.
      if (item != nullptr && item->tab < kTabs) filled.set(item->tab);
    }
  }
  auto* r = renderer();
  qm::shared::sprite::ISprite* numerals = game->sprites.get(kNumeralSprite);
  for (int i = 0; i < kTabs; ++i) {
    const L::Box b = L::tab_box(i);
    const bool current = i == tab;
    const bool hovered = b.holds(mx - x, my - y);
    const bool has_items = filled.test(static_cast<std::size_t>(i));
    const bool unlocked = tab_unlocked(i);
    draw_skin_button_bg(r, x + b.x, y + b.y, b.w, b.h, hovered, false, unlocked, current);
    const int frame = kFirstNumeralFrame + i;
    // A sheet that lacks the numeral's picture gets the written numeral.
    if (numerals != nullptr && frame < numerals->frame_count()) {
      const auto rect = numerals->frame_rect(frame);
      qm::shared::sprite::SpriteDrawParams params;
      params.ignore_pivot = true;
      // The first match wins: a current or hovered tab is fully opaque even when empty or locked,
      // then come tabs with items, unlocked empty ones and locked ones.
      params.alpha = current || hovered ? kOpacityFocus
                     : has_items        ? kOpacityFilled
                     : unlocked         ? kOpacityUnlocked
                                        : kOpacityLocked;
      // Only the current tab and tabs with items are tinted; the others keep the picture's own
      // colours and differ by opacity alone.
      if (current || has_items) {
        const RgbaColor& tint = current ? kTabCurrent : kTabFilled;
        params.tint = true;
        params.tint_r = tint.r;
        params.tint_g = tint.g;
        params.tint_b = tint.b;
      }
      // The picture is centred across the tab by its own width, but its height on screen is fixed.
      numerals->draw(x + b.x + (b.w - rect.width) / 2, y + L::kNumeralSpriteY, frame, &params);
    } else {
      const RgbaColor& colour = current ? kTabCurrent : has_items ? kTabFilled : unlocked ? kInfo : kTabLocked;
      text_in(x + b.x, y + L::kNumeralTextY, b.w, L::kTabHeight, numeral(i), colour, 0, kAlignCentre);
    }
  }
}

void DialogBox_Bank::draw_sort_menu(int mx, int my) {
  const L::Box& menu = L::kSortMenu;
  fill(x + menu.x, y + menu.y, menu.w, menu.h, kMenuFill);
  outline(x + menu.x, y + menu.y, menu.w, menu.h, kBorder);
  for (int i = 0; i < L::kMenuRows; ++i) {
    const L::Box row = L::menu_row(i);
    // The highlight is one pixel narrower on each side, so it does not paint over the menu's
    // border.
    if (row.holds(mx - x, my - y)) fill(x + row.x + 1, y + row.y, row.w - 2, row.h, kHover);
    // The grouping row is a switch of its own while the others follow sort_mode, so two rows can
    // be marked at once.
    const bool chosen = i == L::kGroupRow ? grouping : i == sort_mode;
    text_at(x + L::kMenuTextX, y + L::kMenuTextY + L::kMenuRowHeight * i, bank_text::kMenuRows[i],
            chosen ? kSelected : kText);
  }
  if (grouping) text_at(x + L::kGroupMarkX, y + L::kGroupMarkY, bank_text::kGroupMark, kSelected);
}
