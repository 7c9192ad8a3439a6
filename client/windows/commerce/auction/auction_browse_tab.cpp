// The Browse tab's layout and its controls around the grid: the category
// list, the search bar with its dropdowns, and the bottom bar with refresh,
// count and page arrows.
#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/windows/items/item.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

namespace auction {
namespace {

using qm::shared::render::rgba;


constexpr int kDetailMin = 178;
constexpr int kDetailMax = 212;
constexpr std::uint32_t kDividerColour = 0xE6344E5Cu;

// Category rows.
constexpr int kCountWidth = 22;
constexpr int kStripe = 4;
constexpr int kStripeAlpha = 60;
// Equals kStripe times kStripeAlpha, which makes the alpha fall evenly from 60 towards 0 over the
// row's width. Change the three together.
constexpr int kStripeFall = 240;
// The top byte is the alpha; it is zero here so that each stripe can OR in its own.
constexpr std::uint32_t kStripeColour = 0x0056B2E2u;
constexpr std::uint32_t kAccent = 0xFF56B2E2u;
constexpr std::uint32_t kRowHover = 0x0CFFFFFFu;
constexpr int kIconSize = 19;
constexpr int kIconCentre = 15;
constexpr float kEmptyIconAlpha = 0.35f;
constexpr int kNameLeft = 30;
// The name's left edge of 30 and the count's width of 22, plus 2 pixels to keep them apart.
constexpr int kNameRoom = 54;
constexpr std::uint32_t kNameChosen = 0xFFAADEF6u;
constexpr std::uint32_t kNameHovered = 0xFFC2D4DEu;
constexpr std::uint32_t kNameFilled = 0xFF829098u;
constexpr std::uint32_t kNameEmpty = 0xFF5E666Cu;

// Search bar.
constexpr int kFieldHeight = 20;
constexpr int kSortMost = 110;
constexpr int kGap = 6;
// The sort button and a gap of 6 lie to the right of the field, so 22 puts the 16 pixel hit area
// exactly against the field's right end.
constexpr int kClearFromRight = 22;
constexpr int kClearWidth = 14;
constexpr int kClearHitWidth = 16;
// The first row's height of 20 plus the gap of 6.
constexpr int kSecondRow = 26;
constexpr int kSecondRowHeight = 18;
constexpr std::uint32_t kClearHovered = 0xFFC2D4DEu;
constexpr std::uint32_t kClearIdle = 0xFF829098u;

// Bottom bar.
constexpr int kCountLeft = 24;
constexpr int kCountBoxWidth = 80;
// The page text ends 32 pixels before the detail panel. The next arrow starts 28 before it, as the
// grid ends 10 before the panel and the arrow sits 18 inside that.
constexpr int kPageBoxFromDetail = 102;
constexpr int kPageBoxWidth = 70;
constexpr int kArrowWidth = 16;
constexpr int kNextFromRight = 18;
constexpr std::uint32_t kArrowOff = 0xFF5E666Cu;
constexpr std::uint32_t kArrowHovered = 0xFF96D6F0u;
constexpr std::uint32_t kArrowOn = 0xFFC2D4DEu;
constexpr std::uint32_t kRefreshIdle = 0xFF829098u;
constexpr std::uint32_t kCountColour = 0xFF829098u;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

void draw_page_arrow(DialogBox_AuctionHouse& window, int x, int y, const char* label,
                     std::int32_t step, bool active) {
  std::uint32_t colour = kArrowOff;
  // An arrow that is off registers no hit area, so it cannot be clicked past the first or last
  // page.
  if (active) {
    window.add_hit_area(x, y, kArrowWidth, kBottomBarHeight, kActPage, step);
    colour = window.is_hovered(kActPage, step) ? kArrowHovered : kArrowOn;
  }
  draw_label(x, y, kArrowWidth, kBottomBarHeight, label, colour, auction_font_size(),
             kBrowseCentreMiddle, kBrowseFont);
}

}  // namespace

void fill_box(int x, int y, int w, int h, std::uint32_t colour) {
  const auto c = rgba(colour);
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &c);
}

void frame_box(int x, int y, int w, int h, std::uint32_t colour) {
  const auto c = rgba(colour);
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &c, 1);
}

// Splits the tab into category list, divider, middle column and detail panel. For a width of 640
// the panel gets 192 and the middle 640 - 192 - 124 = 324; it runs from 114 to 438 and leaves 10
// before the panel at 448. The grid loses 76 in height: 52 above it for the search rows and 24
// below for the bottom bar.
BrowseLayout browse_layout(int x, int y, int w, int h) {
  BrowseLayout l;
  // Narrow tabs keep the panel at its least width rather than one pixel over.
  l.detail_width = std::clamp(3 * w / 10, kDetailMin, kDetailMax);
  if (l.detail_width < kDetailMin + 1) l.detail_width = kDetailMin;
  const int e = l.detail_width;
  const int g = w - e - 124;
  l.categories = {x, y, kCategoryRowWidth, h};
  l.divider_x = x + 108;
  l.search = {x + 114, y, g, kSecondRow + kSecondRowHeight};
  l.grid = {x + 114, y + 52, g, h - 76};
  l.bottom_y = y + h - kBottomBarHeight;
  l.detail = {x + w - e, y, e, h};
  return l;
}

GridShape grid_shape(int w, int h, int count) {
  GridShape s;
  // The pitch includes a gap of 7 that the last tile does not need, so 7 is added before dividing.
  // At least one column and one row remain, which also keeps the division below from meeting zero.
  s.columns = std::max(1, (w + 7) / kTilePitchX);
  s.visible_rows = std::max(1, (h + 7) / kTilePitchY);
  // Rounded up so that a part-filled row counts: 10 listings in 3 columns make 4 rows, and with 2
  // visible the grid scrolls by at most 2.
  s.total_rows = (std::max(0, count) + s.columns - 1) / s.columns;
  s.largest_scroll = std::max(0, s.total_rows - s.visible_rows);
  s.first_x = (w - kTilePitchX * s.columns + 7) / 2;
  return s;
}

// Rounds up, and an empty house still has one page, so the text never reads "1 of 0". The sum is
// taken in 64 bits because adding to a total near the 32-bit limit would overflow.
int page_count(std::int32_t total) {
  return static_cast<int>(std::max<std::int64_t>(
      1, (static_cast<std::int64_t>(total) + kListingsPerPage - 1) / kListingsPerPage));
}

// Counts the unexpired listings of the records in the model, not of the whole house. Search,
// subtype and attribute filters play no part, so a row's number can be higher than what the grid
// shows.
std::array<int, kCategoryCount> live_category_counts(const DialogBox_AuctionHouse& window) {
  std::array<int, kCategoryCount> counts{};
  for (const AuctionListingRecord& record : window.model.records) {
    if (window.model.seconds_left(record) <= 0) continue;
    // One definition look-up serves all seven rows.
    const CItem* definition =
        window.game->get_item_config(auction_listing_from_record(record).item_id);
    // The bool adds 0 or 1. Row 0 accepts everything, and one item may count in more than one
    // other row, so the rows need not add up to the first.
    for (int c = 0; c < kCategoryCount; ++c) counts[c] += definition_in_category(definition, c);
  }
  return counts;
}

void draw_category_list(DialogBox_AuctionHouse& window, int x, int y) {
  const std::array<int, kCategoryCount> counts = live_category_counts(window);
  const int size = auction_font_size();
  for (int c = 0; c < kCategoryCount; ++c) {
    const int ry = y + c * kCategoryRowPitch;
    const bool chosen = window.category == c;
    const bool hovered = window.is_hovered(kActCategory, c);
    if (chosen) {
      // A fade made of strips 4 pixels wide, each weaker than the one before; the last is cut so
      // that it does not pass the row's edge.
      for (int k = 0; k * kStripe < kCategoryRowWidth; ++k) {
        const int alpha = std::max(0, kStripeAlpha - kStripeFall * k / kCategoryRowWidth);
        fill_box(x + k * kStripe, ry, std::min(kStripe, kCategoryRowWidth - k * kStripe),
                 kCategoryRowHeight, kStripeColour | (static_cast<std::uint32_t>(alpha) << 24));
      }
      fill_box(x, ry, 2, kCategoryRowHeight, kAccent);
    } else if (hovered) {
      fill_box(x, ry, kCategoryRowWidth, kCategoryRowHeight, kRowHover);
    }
    draw_item_sprite_fit(*window.game, category_icon_item(c), 0, x + kIconCentre,
                         ry + kCategoryRowHeight / 2, kIconSize,
                         counts[c] > 0 ? 1.0f : kEmptyIconAlpha);
    // The first match wins: a chosen row keeps its colour under the mouse, and a hovered one
    // lights up even when it is empty.
    const std::uint32_t colour = chosen      ? kNameChosen
                                 : hovered   ? kNameHovered
                                 : counts[c] ? kNameFilled
                                             : kNameEmpty;
    draw_label(x + kNameLeft, ry, kCategoryRowWidth - kNameRoom, kCategoryRowHeight,
               fit_text_ellipsis(category_name(c), kCategoryRowWidth - kNameRoom, size, kBrowseFont),
               colour, size, kBrowseLeftMiddle, kBrowseFont);
    draw_label(x + kCategoryRowWidth - kCountWidth, ry, kCountWidth, kCategoryRowHeight,
               std::to_string(counts[c]), kNameEmpty, auction_small_font_size(), kBrowseRightMiddle,
               kBrowseFont);
    window.add_hit_area(x, ry, kCategoryRowWidth, kCategoryRowHeight, kActCategory, c);
  }
}

void draw_search_bar(DialogBox_AuctionHouse& window, int x, int y, int g) {
  // The sort button takes two fifths of the width, up to 110. At 324 that would be 129, so it gets
  // 110 and the field 324 - 110 - 6 = 208; at 200 it gets 80 and the field 114.
  const int d = std::min(2 * g / 5, kSortMost);
  window.draw_text_field(kSearchField, window.search_text, x, y, g - d - kGap, kFieldHeight,
                         auction_text::kSearchPlaceholder, -1);
  // The clear mark and its hit area exist only while there is text to clear.
  if (!window.search_text.empty()) {
    const int cx = x + g - d - kClearFromRight;
    window.add_hit_area(cx, y, kClearHitWidth, kFieldHeight, kActSearchClear, 0);
    const bool hovered = window.is_hovered(kActSearchClear, 0);
    draw_label(cx, y, kClearWidth, kFieldHeight, auction_text::kSearchClear,
               hovered ? kClearHovered : kClearIdle, auction_font_size(), kBrowseCentreMiddle, kBrowseFont);
  }
  window.draw_dropdown_button(kSortDropdown, x + g - d, y, d, kFieldHeight, sort_name(window.sort));

  // Half of what the gap leaves. The attribute button takes the remainder, so an odd pixel goes to
  // it: at 325 the two are 159 and 160 wide.
  const int k = (g - kGap) / 2;
  const int second = y + kSecondRow;
  // Subtypes count from 1, with 0 for no choice, while the names are indexed from 0. A number
  // outside the chosen category's range shows the label for all types instead of reading past the
  // names.
  const bool has_subtype = window.subtype >= 1 && window.subtype <= subtype_count(window.category);
  const std::string subtype_label =
      has_subtype ? subtype_names(window.category)[static_cast<std::size_t>(window.subtype - 1)]
                  : std::string(auction_text::kAllTypes);
  window.draw_dropdown_button(kSubtypeDropdown, x, second, k, kSecondRowHeight, subtype_label);
  // The clamp keeps a filter value outside the table from reaching the name look-up.
  window.draw_dropdown_button(kAttributeDropdown, x + k + kGap, second, g - k - kGap,
                              kSecondRowHeight,
                              attribute_name(std::clamp(window.attribute_filter, 0,
                                                        kAttributeCount - 1)));
}

void draw_bottom_bar(DialogBox_AuctionHouse& window, const BrowseLayout& layout) {
  const int y = layout.bottom_y;
  const int left = layout.grid.x;
  const int right = layout.grid.x + layout.grid.w;
  const bool refresh_hovered = window.is_hovered(kActRefresh, 0);
  draw_auction_box(left, y, kBottomBarHeight, kBottomBarHeight,
                   refresh_hovered ? kBoxHovered : kBoxNormal);
  draw_label(left, y, kBottomBarHeight, kBottomBarHeight, auction_text::kRefresh,
             refresh_hovered ? kArrowHovered : kRefreshIdle, auction_small_font_size(),
             kBrowseCentreMiddle, kBrowseFont);
  window.add_hit_area(left, y, kBottomBarHeight, kBottomBarHeight, kActRefresh, 0);

  // This is the number of listings left after filtering, while the page count below comes from the
  // model's total. A narrow search can thus show few items beside many pages.
  draw_label(left + kCountLeft, y, kCountBoxWidth, kBottomBarHeight,
             format_fields(auction_text::kItemCount, {window.filtered.size()}), kCountColour,
             auction_small_font_size(), kBrowseLeftMiddle, kBrowseFont);

  const int pages = page_count(window.model.total);
  const int page = window.model.page;
  const int box = layout.detail.x - kPageBoxFromDetail;
  // Pages count from 0 inside and from 1 on screen. The page is widened before the addition so
  // that it cannot overflow.
  draw_label(box, y, kPageBoxWidth, kBottomBarHeight,
             format_fields(auction_text::kPageOf, {static_cast<long long>(page) + 1, pages}),
             kArrowOn, auction_small_font_size(), kBrowseCentreMiddle, kBrowseFont);
  draw_page_arrow(window, box, y, auction_text::kPreviousPage, -1, page > 0);
  // With 3 pages the last is page 2, where this arrow turns off.
  draw_page_arrow(window, right - kNextFromRight, y, auction_text::kNextPage, +1,
                  page < pages - 1);
}

}  // namespace auction

// Draws the tab from the model and the window's choices. Several of the controls register their
// hit areas while being drawn, so what is skipped here cannot be clicked either. The filtered list
// is only read, so it must be rebuilt elsewhere when a filter, the sort or the records change.
void DialogBox_AuctionHouse::draw_browse_tab(int x, int y, int w, int h) {
  // Set before any drawing, so the model knows the current sort order for the whole of this pass.
  model.sorting_by_seller = sort == auction::kSortBestSellers;
  const auction::BrowseLayout layout = auction::browse_layout(x, y, w, h);
  auction::draw_category_list(*this, layout.categories.x, layout.categories.y);
  auction::fill_box(layout.divider_x, y, 1, h, auction::kDividerColour);
  auction::draw_search_bar(*this, layout.search.x, layout.search.y, layout.search.w);
  auction::draw_listing_grid(*this, layout.grid.x, layout.grid.y, layout.grid.w, layout.grid.h);
  auction::draw_bottom_bar(*this, layout);
  auction::draw_listing_detail(*this, layout.detail.x, layout.detail.y, layout.detail.w,
                               layout.detail.h);
}
