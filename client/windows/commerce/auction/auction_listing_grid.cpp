// The Browse tab's grid: the filtered listings as tiles with their prices,
// scrolled by whole rows towards a smoothed target.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/world/notify/party_notices.h"

namespace auction {
namespace {

constexpr int kTileSprite = 28;
constexpr int kPriceBelow = 53;
constexpr std::uint32_t kPriceColour = 0xFF8CDEFFu;
constexpr std::uint32_t kEndingDot = 0xFF465CE8u;
constexpr int kDotX = 39;
constexpr int kDotY = 3;
constexpr int kDotSize = 5;
constexpr std::uint32_t kBadgeFill = 0xFF56B2E2u;
constexpr std::uint32_t kBadgeText = 0xFF08141Cu;
constexpr int kBadgeWidth = 20;
constexpr int kBadgeHeight = 9;
constexpr int kBadgeInset = 2;
constexpr std::uint32_t kEmptyText = 0xFF829098u;
constexpr int kBarGap = 3;
constexpr int kBarWidth = 3;
constexpr int kThumbLeast = 16;
constexpr std::uint32_t kTrack = 0x38548096u;
constexpr std::uint32_t kThumb = 0xC856B2E2u;

// Does nothing while there is no renderer.
void fill_round(int x, int y, int w, int h, int radius, std::uint32_t colour) {
  const auto c = qm::shared::render::rgba(colour);
  if (auto* r = qm::shared::render::get_renderer()) r->fill_round_rect(x, y, w, h, radius, &c);
}

// The index points into the model's records, not into the filtered list, and must already be in
// range: the caller checks it, this function does not.
void draw_tile(DialogBox_AuctionHouse& window, std::int32_t index, int tx, int ty) {
  const AuctionListingRecord& record = window.model.records[static_cast<std::size_t>(index)];
  const AuctionListing listing = auction_listing_from_record(record);
  const auto id = static_cast<std::int32_t>(listing.listing_id);
  const bool hovered = window.is_hovered(kActTile, id);
  // Selection wins over hover. The test against 0 keeps a listing without an id from looking
  // selected when selected_id is 0 as well.
  const int look = listing.listing_id == window.model.selected_id && listing.listing_id != 0
                       ? kBoxSelected
                   : hovered ? kBoxHovered
                             : kBoxNormal;
  draw_item_tile(*window.game, listing, tx, ty, kTileWidth, look, kTileSprite);
  if (window.model.seconds_left(record) < kEndingSoonSeconds) {
    fill_round(tx + kDotX, ty + kDotY, kDotSize, kDotSize, 2, kEndingDot);
  }
  if (!listing.seller.empty() && is_own_name(*window.game, listing.seller)) {
    const int bx = tx + kTileWidth - kBadgeWidth - kBadgeInset;
    // The item's box is square, so kTileWidth serves as its height here.
    const int by = ty + kTileWidth - kBadgeHeight - kBadgeInset;
    fill_round(bx, by, kBadgeWidth, kBadgeHeight, 2, kBadgeFill);
    draw_label(bx, by, kBadgeWidth, kBadgeHeight, auction_text::kYouBadge, kBadgeText,
               std::max(6, auction_small_font_size() - 2), kBrowseCentreMiddle, kBrowseFont);
  }
  draw_amount_with_icon(window.game, tx + kTileWidth / 2, ty + kPriceBelow, listing.price,
                        listing.currency, auction_small_font_size(), kAlignCentre, true,
                        kPriceColour);
  // The code and id must match those given to is_hovered above, or the tile would not light up
  // under the mouse.
  window.add_hit_area(tx, ty, kTileWidth, kTileHeight, kActTile, id);
  // Keeps the record index, unlike the hit area, which carries the listing id.
  if (hovered) window.hovered_listing = index;
}

}  // namespace

// Scroll values are counted in rows, not pixels. They are clamped on each draw because a new
// filter or window size can shorten the list: a target of 12 with a largest scroll of 4 becomes 4.
void draw_listing_grid(DialogBox_AuctionHouse& window, int x, int y, int w, int h) {
  const auto count = static_cast<int>(window.filtered.size());
  const GridShape shape = grid_shape(w, h, count);
  const auto largest = static_cast<float>(shape.largest_scroll);
  window.scroll_largest = largest;
  window.scroll_target = std::clamp(window.scroll_target, 0.0f, largest);
  window.scroll_smoothed = std::clamp(window.scroll_smoothed, 0.0f, largest);
  // Added before the empty check, so the wheel area exists even when no tile is drawn.
  window.add_hit_area(x, y, w, h, kWheelGrid, 0);

  if (count == 0) {
    draw_label(x, y, w, h,
               window.model.records.empty() ? auction_text::kNoAuctions : auction_text::kNoMatch,
               kEmptyText, auction_font_size(), kBrowseCentreMiddle, kBrowseFont);
    return;
  }

  // Tiles sit on whole rows, so the smoothed position is rounded: 2.4 starts at row 2 and 2.6 at
  // row 3. The scroll bar's thumb uses the unrounded value and glides between them.
  const int first_row = static_cast<int>(std::lround(window.scroll_smoothed));
  for (int row = 0; row < shape.visible_rows; ++row) {
    for (int column = 0; column < shape.columns; ++column) {
      // With 3 columns, first row 2, row 1 and column 0 give (2 + 1) * 3 + 0 = 9, the tenth
      // listing. The sum is widened before multiplying to rule out overflow.
      const std::int64_t i =
          static_cast<std::int64_t>(first_row + row) * shape.columns + column;
      // This leaves the column loop only; the remaining rows then stop at their first column.
      if (i >= count) break;
      const std::int32_t index = window.filtered[static_cast<std::size_t>(i)];
      // The list is rebuilt only when marked; a page swapped in since then
      // must not be read past its end.
      if (index < 0 || static_cast<std::size_t>(index) >= window.model.records.size()) continue;
      draw_tile(window, index, x + shape.first_x + column * kTilePitchX, y + row * kTilePitchY);
    }
  }

  // Besides hiding a useless bar, this guards the division by largest below.
  if (shape.largest_scroll > 0) {
    const int bar_x = x + w + kBarGap;
    fill_box(bar_x, y, kBarWidth, h, kTrack);
    // The thumb's share of the track is the visible share of the rows: 5 of 20 rows on a height of
    // 300 gives 75. With 200 rows it would be 7 and is raised to 16 so it stays visible.
    const int thumb =
        std::max(kThumbLeast, shape.visible_rows * h / std::max(1, shape.total_rows));
    // The thumb travels over h - thumb, not h, so at the largest scroll it ends exactly at the
    // track's bottom. Height 300, thumb 75 and half the scroll give 112.
    const int top = static_cast<int>(static_cast<float>(h - thumb) * window.scroll_smoothed / largest);
    fill_box(bar_x, y + top, kBarWidth, thumb, kThumb);
  }
}

}  // namespace auction
