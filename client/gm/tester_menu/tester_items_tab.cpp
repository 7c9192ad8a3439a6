// The Create Items tab: category and armour-slot buttons, the item search
// and the list of matches, whose rows add to the selection shared with the
// Sets tab; the selection panel sits at its right.
#include <algorithm>
#include <string>

#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_filter.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"

using namespace tester_menu;

namespace {

constexpr int kBodyFont = -4;
constexpr int kTitleFont = -3;
constexpr int kButtonWidth = 72;
constexpr int kCategoryHeight = 17;
constexpr int kCategoryPitch = 20;
constexpr int kSlotLabelTop = 104;
constexpr int kSlotTop = 117;
constexpr int kSlotHeight = 15;
constexpr int kSlotPitch = 17;
constexpr int kListLeft = 80;
constexpr int kListWidth = 262;
constexpr int kListTop = 35;
constexpr int kRowWidth = 257;
constexpr int kRowHeight = 22;
// One wheel notch moves three rows of 22 pixels.
constexpr int kWheelStep = 66;
constexpr int kSearchLength = 30;
// The list ends at 80 + 262 = 342, which leaves 16 pixels before the selection panel.
constexpr int kPanelLeft = 358;
constexpr int kIconSize = 18;
constexpr int kCreatorButtonHeight = 17;
constexpr char kEllipsis[] = "...";

constexpr std::uint32_t kButtonFace = rgba(20, 23, 27, 255);
constexpr std::uint32_t kButtonActiveFace = rgba(255, 255, 255, 12);
constexpr std::uint32_t kButtonEdge = rgba(58, 61, 64, 255);
constexpr std::uint32_t kButtonHoverEdge = rgba(93, 90, 82, 255);
constexpr std::uint32_t kButtonText = rgba(183, 175, 162, 255);

bool shift_held() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_shift_down();
}

}  // namespace

void DialogBox_TesterMenu::refilter_items() {
  // The qualified name is needed: inside the class the plain name would find this method itself.
  tester_menu::refilter_items(catalog.item_catalog, items, catalog.item_filter_key);
}

// The order matters: the catalogue is built first, then the filter is brought up to date, and only
// then are the count, the scroll range and the rows taken from the filtered list. Until the
// catalogue is ready only the loading text is drawn and no clicks are registered.
void DialogBox_TesterMenu::draw_items(const rect& r) {
  build_item_catalog();
  if (!catalog.catalog_ready) {
    draw_label(r.x, r.y + 4, ui_text(texts::kLoadingItems), kMutedText, 10, kBodyFont);
    return;
  }
  refilter_items();

  // Unlike chips, these keep one width and one text colour when hovered.
  const auto filter_button = [this](const rect& b, const std::string& label, bool current,
                                    Action action) {
    if (current) {
      fill(b.x, b.y, b.w, b.h, kButtonActiveFace);
      outline(b.x, b.y, b.w, b.h, accent());
    } else {
      fill(b.x, b.y, b.w, b.h, kButtonFace);
      outline(b.x, b.y, b.w, b.h, is_hovered(b) ? kButtonHoverEdge : kButtonEdge);
    }
    draw_label_in_rect(b, label, current ? kBrightText : kButtonText, 9, kBodyFont, 5);
    add_hit(b, std::move(action));
  };
  // One button more than there are categories: k = 0 is the "all" button with filter -1, k = 1 is
  // category 0, and so on.
  for (int k = 0; k <= kCategoryCount; ++k) {
    const int filter = k - 1;
    const std::string label = ui_text(filter < 0 ? texts::kAllItems : category_names[filter]);
    filter_button({r.x, r.y + kCategoryPitch * k, kButtonWidth, kCategoryHeight}, label,
                  items.category_filter == filter, [this, filter] {
                    items.category_filter = filter;
                    // The slot choice is reset with each category click, so a slot picked under
                    // armour does not linger when the category is changed.
                    items.slot_filter = 0;
                  });
  }
  // The slot buttons exist only while armour is the chosen category.
  if (items.category_filter == kArmor) {
    draw_label(r.x, r.y + kSlotLabelTop, to_upper_title(texts::kSlot), kDimLabel, 8, kTitleFont);
    for (int j = 0; j < kSlotCount; ++j) {
      filter_button({r.x, r.y + kSlotTop + kSlotPitch * j, kButtonWidth, kSlotHeight},
                    ui_text(slot_names[j]), items.slot_filter == j,
                    [this, j] { items.slot_filter = j; });
    }
  }
  // The item creator finds items by the server's names, beside this catalogue.
  button({r.x, r.y + r.h - kCreatorButtonHeight, kButtonWidth, kCreatorButtonHeight},
         texts::kItemCreator, [this] { enable_dialog(DialogBox_ItemCreator::kId, 0, 0, 0, nullptr); }, true, 0);

  const int lx = r.x + kListLeft;
  field({lx, r.y, kListWidth, 17}, kItemSearchFieldId, items.item_search, texts::kSearchItem,
        kSearchLength, {});
  const int count = static_cast<int>(items.filtered_items.size());
  draw_label(lx, r.y + 20, format_text(texts::kItemsFound, {std::to_string(count)}), kMutedText,
             8, kBodyFont);

  const rect list{lx, r.y + kListTop, kListWidth, r.h - kListTop};
  scroll_by_wheel(list, items.item_list_scroll, count * kRowHeight, kWheelStep);
  fill(list.x, list.y, list.w, list.h, kListFill);
  push_clip(list);
  // Starts at the first row that can be seen instead of walking the whole list. With a scroll of
  // 50 that is row 2, drawn 6 pixels above the list's top and cut by the clip.
  for (int i = items.item_list_scroll / kRowHeight; i < count; ++i) {
    const int ry = list.y + kRowHeight * i - items.item_list_scroll;
    if (ry >= list.y + list.h) break;
    const std::int32_t at = items.filtered_items[static_cast<std::size_t>(i)];
    // The filtered list holds positions in the catalogue. One that is out of range leaves its row
    // blank, and the rows after it keep their places.
    if (at < 0 || at >= static_cast<std::int32_t>(catalog.item_catalog.size())) continue;
    const catalog_item& e = catalog.item_catalog[static_cast<std::size_t>(at)];
    const rect row{lx, ry, kRowWidth, kRowHeight};
    const bool hovered = is_hovered(row);
    const bool chosen = is_selected(picked, e.id);
    if (chosen) {
      fill(row.x, row.y, row.w, row.h, kPickedRow);
    } else if (hovered) {
      fill(row.x, row.y, row.w, row.h, kRowHover);
    }
    fill(row.x, row.y + row.h - 1, row.w, 1, kRowRule);
    draw_checkbox(row.x + 4, row.y + 6, chosen);
    draw_item_icon(e.id, row.x + 18, row.y + 2, kIconSize, nullptr, 0, 0);

    // Armour with a slot is tagged with the slot's name, and a slot past the table uses name 0.
    // Other items get the singular category name, with categories above kOthers counted as
    // kOthers.
    std::string tag = ui_text(e.category == kArmor && e.slot > 0
                                  ? slot_names[e.slot < kSlotCount ? e.slot : 0]
                                  : category_singular_names[std::min<int>(e.category, kOthers)]);
    if (e.level > 0) tag += texts::kLevelTag + std::to_string(e.level);
    const int t = text_width(tag, 8, kBodyFont) + 4;

    std::string name = ui_text(e.name.c_str());
    // The name gets what the tag leaves free. With a tag width of 60 the limit is 257 - 60 - 48 =
    // 149, the name's box ends at 193 and the tag starts at 195.
    const int room = kRowWidth - t - 48;
    if (text_width(name, 9, kBodyFont) > room) {
      // The ellipsis width is taken off before fitting, so the shortened name and the dots stay
      // within the room together. The clamp keeps the resize from growing the string or taking a
      // negative length.
      const int fits = qm::shared::text::fit_text(font_for_text(kBodyFont, name.c_str()),
                                                  name.c_str(),
                                                  room - text_width(kEllipsis, 9, kBodyFont), 9);
      name.resize(static_cast<std::size_t>(std::clamp<int>(fits, 0, static_cast<int>(name.size()))));
      name += kEllipsis;
    }
    draw_label_in_rect({row.x + 40, row.y, kRowWidth - t - 44, kRowHeight}, name,
                       chosen || hovered ? kBrightText : kListText, 9, kBodyFont, 4);
    draw_label_in_rect({row.x + kRowWidth - t - 2, row.y, t, kRowHeight}, tag, kMutedText, 8,
                       kBodyFont, 6);
    // The action keeps the row's position, not the item's id, because a shift click needs
    // positions to span a range.
    add_hit(row, [this, i] { click_item_row(i); });
  }
  pop_clip();
  draw_scrollbar(lx + kListWidth - 3, list.y, list.h, list.h, count * kRowHeight,
                 items.item_list_scroll);

  draw_selection({r.x + kPanelLeft, r.y, r.w - kPanelLeft, r.h});
}

// A plain click toggles one item, and a shift click adds everything between the anchor and the
// clicked row. The anchor is stored as an item id, so it is looked up again in the current
// filtered list each time.
void DialogBox_TesterMenu::click_item_row(int position) {
  const auto& rows = items.filtered_items;
  const auto& entries = catalog.item_catalog;
  // Gives -1 when the row points outside the catalogue. The position itself is not checked, so
  // callers must pass one within the filtered rows.
  const auto id_at = [&](int p) -> int {
    const std::int32_t at = rows[static_cast<std::size_t>(p)];
    if (at < 0 || at >= static_cast<std::int32_t>(entries.size())) return -1;
    return entries[static_cast<std::size_t>(at)].id;
  };
  // The position was captured during a draw and the rows may have been filtered again since, so it
  // is checked before use.
  if (position < 0 || position >= static_cast<int>(rows.size())) return;
  const int id = id_at(position);
  if (id < 0) return;

  // An anchor of -1 means that no row has been clicked yet, and shift then acts as a plain click.
  if (shift_held() && items.range_anchor != -1) {
    int anchor = -1;
    for (int p = static_cast<int>(rows.size()) - 1; p >= 0; --p) {
      if (id_at(p) == items.range_anchor) {
        anchor = p;
        break;
      }
    }
    // When the filters hide the anchor item there is no range to span, and the click falls through
    // to the plain toggle.
    if (anchor >= 0) {
      // Works in both directions: with the anchor at row 7, a shift click on row 3 adds rows 3 to
      // 7. Rows already selected are not toggled off by this.
      for (int p = std::min(position, anchor); p <= std::max(position, anchor); ++p) {
        const int each = id_at(p);
        if (each >= 0) add_to_selection(picked, static_cast<std::int16_t>(each));
      }
      // The clicked row becomes the new anchor, so the next shift click continues from here.
      items.range_anchor = id;
      return;
    }
  }
  const auto item = static_cast<std::int16_t>(id);
  // A failed removal means the item was not selected, so it is added.
  if (!remove_from_selection(picked, item)) add_to_selection(picked, item);
  items.range_anchor = id;
  // A removal can leave the edited index past the end of the shorter selection.
  clamp_edited_index(picked);
}
