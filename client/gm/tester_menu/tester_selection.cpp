// The right-hand column of the two item tabs: the picked items with their
// stats, per category or item by item, the quantity, and one creation
// message per item. The server answers nothing, so the event line confirms
// the sending.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_catalog.h"
#include "client/gm/tester_menu/item_selection.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/net/messages.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/world/player/player_record.h"

using namespace tester_menu;

namespace {

// Shows the picked items, edits the stats they will be created with and sends the creation
// messages. stats_of is the one place that decides which stats an item gets, and both the list
// rows and create_selected_items use it, so the summary shown is what is sent. With
// picked.one_by_one off, an item takes the shared stats of its category; with it on, it takes its
// own. draw_selection first brings edited_index into range, then draws the list, the editor and
// the bottom bar, whose callbacks change picked.
constexpr int kRowHeight = 26;
constexpr int kListTop = 16;
constexpr int kListHeight = 104;
constexpr int kListWheelStep = 52;
// The list ends at 16 + 104 = 120, so the chips start 6 pixels below it.
constexpr int kModeChipsTop = 126;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
// The room of 175 below is this top of 145, the bar of 22 and a gap of 8. With a column height of
// 400 the area is 225 high and ends at 370, and the bar starts at 378.
constexpr int kStatAreaTop = 145;
// The area leaves room for the chips above and the bottom bar below.
constexpr int kStatAreaRoom = 175;
constexpr int kStatWheelStep = 40;
constexpr int kBottomBar = 22;
constexpr int kIconSize = 20;
constexpr int kBodyFont = -4;
constexpr int kTitleFont = -3;
constexpr std::uint32_t kRemoveHover = rgba(255, 138, 120, 255);

// Relies on the categories that take stats being numbered without a gap from kWeapons to kWands.
// draw_selection loops over the same range, and stats_of uses the category as an index into
// type_stats.
bool takes_stats(int category) { return category >= kWeapons && category <= kWands; }

// The category as copying stats reads it: negative for an id not listed.
int listed_category(const DialogBox_TesterMenu& window, std::int16_t id) {
  const catalog_item* item = window.find_catalog_item(id);
  return item != nullptr ? item->category : -1;
}

}  // namespace

// The category is tested before it is used as an index, so an unlisted id, which reads as -1, gets
// empty stats. Switching the mode loses nothing: both sets of stats are kept and this chooses
// between them.
tester_menu::stats DialogBox_TesterMenu::stats_of(const selected_item& item) const {
  const int category = listed_category(*this, item.id);
  if (!takes_stats(category)) return {};
  if (picked.one_by_one) return item.stats;
  return picked.type_stats[static_cast<std::size_t>(category)];
}

// Sends one message for each picked item, with the quantity inside it: three items at quantity 5
// make three messages, not fifteen. Without a player record the tile is 0, 0.
void DialogBox_TesterMenu::create_selected_items() {
  if (picked.selection.empty()) return;
  const CPlayer* p = player();
  const std::int16_t tile_x = p != nullptr ? p->x : 0;
  const std::int16_t tile_y = p != nullptr ? p->y : 0;
  const std::int32_t quantity = std::clamp(picked.create_quantity, 1, kMaxCreateQuantity);
  int sent = 0;
  for (const selected_item& item : picked.selection) {
    const auto message = item_creation_message(tile_x, tile_y, item.id, stats_of(item), quantity);
    send_message(message.data(), message.size(), true);
    ++sent;
  }
  std::string line = sent == 1 ? ui_text(texts::kCreatedOneItem)
                               : format_text(texts::kCreatedItems, {std::to_string(sent)});
  // The count in the line is of messages, so the quantity is added apart, as in " (x5)".
  if (quantity >= 2) line += " (x" + std::to_string(quantity) + ")";
  show_line(line, 1);
  // Emptied after sending, so another click finds no items and returns at the top. The mode, the
  // category stats and the quantity stay for the next selection.
  picked.selection.clear();
  picked.edited_index = 0;
}

// Draws the column and registers its callbacks. The count is taken once for the whole frame, so a
// callback that may meet a shorter selection has to check its index again.
void DialogBox_TesterMenu::draw_selection(const rect& r) {
  const int x = r.x;
  const int y0 = r.y;
  const int w = r.w;
  const int count = static_cast<int>(picked.selection.size());
  // A tab may have removed items since the index was set; the row fill and
  // the editor must name the same item.
  clamp_edited_index(picked);

  fill(x - 7, y0, 1, r.h, kColumnRule);
  const std::string title = format_text(texts::kSelectedCount, {std::to_string(count)});
  section_title(x, y0, w, title.c_str());

  const rect list{x, y0 + kListTop, w, kListHeight};
  scroll_by_wheel(list, picked.selection_scroll, count * kRowHeight, kListWheelStep);
  fill(list.x, list.y, list.w, list.h, kListFill);
  if (count == 0) {
    qm::shared::text::TextStyle style;
    style.color = unpack(kMutedText);
    style.size = 9;
    const char* hint = texts::kPickItemsHint;
    qm::shared::text::draw_text_wrapped(font_for_text(kBodyFont, hint), x + 6, list.y + 6, w - 12,
                                        92, hint, &style, 0);
  }
  push_clip(list);
  for (int i = 0; i < count; ++i) {
    const rect row{x, list.y + kRowHeight * i - picked.selection_scroll, w - 4, kRowHeight};
    // Rows wholly outside the list are neither drawn nor given a click area; the list's 104 pixels
    // show four full rows.
    if (row.y + row.h <= list.y || row.y >= list.y + list.h) continue;
    const selected_item& item = picked.selection[static_cast<std::size_t>(i)];
    const catalog_item* listed = find_catalog_item(item.id);
    const stats effective = stats_of(item);
    // The edited row is marked in one-by-one mode alone, since in the other mode the editor
    // belongs to categories and not to a row.
    if (picked.one_by_one && i == picked.edited_index) {
      fill(row.x, row.y, row.w, row.h, kPickedRow);
    } else if (is_hovered(row)) {
      fill(row.x, row.y, row.w, row.h, kRowHover);
    }
    draw_item_icon(item.id, x + 3, row.y + 3, kIconSize, nullptr, effective.colour1,
                   effective.colour2);
    // An id that the catalogue does not list is shown by its number and has no stats summary.
    const std::string name = listed != nullptr ? listed->name : std::to_string(item.id);
    draw_label_in_rect({x + 28, row.y + 1, w - 46, 13}, name, kBrightText, 9, kBodyFont, 4);
    const std::string summary =
        listed != nullptr ? stats_summary(listed->category, effective) : std::string();
    draw_label_in_rect({x + 28, row.y + 13, w - 46, 12}, summary, kMutedText, 8, kBodyFont, 4);
    // Picking a row also switches to one-by-one mode. The editor scroll returns to the top,
    // because its offset belonged to other content.
    add_hit(row, [this, i] {
      picked.one_by_one = true;
      picked.edited_index = i;
      picked.stat_editor_scroll = 0;
    });
    // Registered after the row, so it takes the click over it.
    const rect remove{x + w - 16, row.y + 5, 14, 16};
    draw_label_in_rect(remove, "x", is_hovered(remove) ? kRemoveHover : kMutedText, 10, 0, 5);
    add_hit(remove, [this, i] {
      // The index was captured when the row was drawn, and the selection may have become shorter
      // since.
      if (i >= static_cast<int>(picked.selection.size())) return;
      // The items behind move down by one, so edited_index may point past the end until it is
      // clamped.
      picked.selection.erase(picked.selection.begin() + i);
      clamp_edited_index(picked);
    });
  }
  pop_clip();
  draw_scrollbar(x + w - 3, list.y, kListHeight, kListHeight, count * kRowHeight,
                 picked.selection_scroll);

  const int chip_y = y0 + kModeChipsTop;
  const int same_width = chip(x, chip_y, texts::kSamePerType, !picked.one_by_one, [this] {
    picked.one_by_one = false;
    picked.stat_editor_scroll = 0;
  }, kChipHeight);
  chip(x + same_width + kChipGap, chip_y, texts::kOneByOne, picked.one_by_one, [this] {
    picked.one_by_one = true;
    picked.stat_editor_scroll = 0;
  }, kChipHeight);

  const rect area{x, y0 + kStatAreaTop, w, r.h - kStatAreaRoom};
  push_clip(area);
  // Drawing starts above the area by the scroll offset, and cy then moves down past each block;
  // the clip hides what falls outside.
  int cy = area.y - picked.stat_editor_scroll;
  if (count > 0 && !picked.one_by_one) {
    bool any = false;
    for (int category = kWeapons; category <= kWands; ++category) {
      // Counts the picked items of this category; one with none gets no heading and no editor.
      const int n = static_cast<int>(std::count_if(
          picked.selection.begin(), picked.selection.end(), [this, category](const selected_item& s) {
            return listed_category(*this, s.id) == category;
          }));
      if (n == 0) continue;
      any = true;
      const std::string heading =
          ui_text(category_names[category]) + " (" + std::to_string(n) + ")";
      section_title(x, cy, w - 6, heading.c_str());
      // The editor is given the category's shared stats themselves, so a change there reaches
      // every picked item of the category through stats_of.
      cy = draw_stat_editor(x, cy + 15, w - 8, category,
                            picked.type_stats[static_cast<std::size_t>(category)], true, -1,
                            nullptr) +
           4;
    }
    if (!any) draw_label(x, cy + 2, ui_text(texts::kTypesTakeNoStats), kMutedText, 9, kBodyFont);
  } else if (count > 0) {
    // In range, because count is above 0 and clamp_edited_index ran at the top of this method.
    const int index = picked.edited_index;
    selected_item& item = picked.selection[static_cast<std::size_t>(index)];
    const catalog_item* listed = find_catalog_item(item.id);
    section_title(x, cy, w - 6, listed != nullptr ? listed->name.c_str() : texts::kUnknownItem);
    if (listed != nullptr && takes_stats(listed->category)) {
      const int category = listed->category;
      // Edits the item's own stats, with a callback that hands them on to the picked items of the
      // same type. That callback looks up each category by id, and an unlisted id gives -1, which
      // does not match.
      cy = draw_stat_editor(x, cy + 15, w - 8, category, item.stats, false, index,
                            [this, index, category] {
                              copy_stats_to_type(picked.selection, index, category,
                                                 [this](std::int16_t id) {
                                                   return listed_category(*this, id);
                                                 });
                            });
    } else {
      draw_label(x, cy + 17, ui_text(texts::kItemTakesNoStats), kMutedText, 9, kBodyFont);
      cy += 33;
    }
  }
  pop_clip();
  // Adding the offset back gives the full height whatever the scroll: with the area at 145, an
  // offset of 40 and content of 300, cy ends at 405, and 405 - 145 + 40 = 300. The height is known
  // only after drawing, so the wheel is handled here and moves the content on the next frame.
  const int content_height = cy - area.y + picked.stat_editor_scroll;
  scroll_by_wheel(area, picked.stat_editor_scroll, content_height, kStatWheelStep);
  draw_scrollbar(x + w - 3, area.y, area.h, area.h, content_height, picked.stat_editor_scroll);

  const int yb = y0 + r.h - kBottomBar;
  draw_label_in_rect({x, yb, 30, 21}, to_upper_title(texts::kQuantity), kDimLabel, 8, kTitleFont,
                     4);
  std::vector<std::string> quantities;
  // Entry i stands for quantity i + 1, which is why the chosen index below is the quantity less
  // one and the callback adds one.
  for (int q = 1; q <= kMaxCreateQuantity; ++q) quantities.push_back(std::to_string(q));
  select_box({x + 30, yb + 2, 40, 17}, std::to_string(picked.create_quantity), quantities,
             picked.create_quantity - 1,
             [this](int i) { picked.create_quantity = std::clamp(i + 1, 1, kMaxCreateQuantity); },
             true);
  const bool any_picked = count > 0;
  // Drops the items with their own stats; the stats kept per category are not touched.
  button({x + 76, yb, 60, 21}, texts::kClear, [this] {
    picked.selection.clear();
    picked.edited_index = 0;
  }, any_picked, 0);
  const std::string create_label =
      count == 0   ? std::string(texts::kCreate)
      : count == 1 ? std::string(texts::kCreateOneItem)
                   : format_text(texts::kCreateItems, {std::to_string(count)});
  button({x + 142, yb, w - 142, 21}, create_label.c_str(), [this] { create_selected_items(); },
         any_picked, 1);
}
