// The Browse tab's pieces and where they sit, so each piece draws in its own
// file and tests can aim at the same rectangles the tab registers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/commerce/auction/auction_records.h"

class CItem;
class ItemTooltip;
class DialogBox_AuctionHouse;

namespace auction {

struct BrowseRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct BrowseLayout {
  int detail_width = 0;
  BrowseRect categories;
  int divider_x = 0;
  BrowseRect search;  // h: both rows of the search bar
  BrowseRect grid;
  int bottom_y = 0;
  BrowseRect detail;
};

// Text rectangle flags: horizontal 1 centre, 2 right; 4 centres vertically.
inline constexpr std::uint8_t kBrowseLeftMiddle = 4;
inline constexpr std::uint8_t kBrowseCentreMiddle = 1 | 4;
inline constexpr std::uint8_t kBrowseRightMiddle = 2 | 4;
inline constexpr int kBrowseFont = 0;

inline constexpr int kCategoryRowPitch = 28;
inline constexpr int kCategoryRowWidth = 104;
inline constexpr int kCategoryRowHeight = 26;
inline constexpr int kTileWidth = 46;
inline constexpr int kTileHeight = 59;
inline constexpr int kTilePitchX = 53;
inline constexpr int kTilePitchY = 67;
inline constexpr int kBottomBarHeight = 18;
inline constexpr int kListingsPerPage = 50;
inline constexpr std::int32_t kEndingSoonSeconds = 3600;

BrowseLayout browse_layout(int x, int y, int w, int h);

// Category membership of an item definition (null: no definition).
bool definition_in_category(const CItem* definition, int category);

// The page's record with this listing id; null when it is not on the page
// (id 0 is never a selection).
const AuctionListingRecord* find_listing_record(const std::vector<AuctionListingRecord>& records,
                                                std::uint32_t listing_id);

struct GridShape {
  int columns = 1;
  int visible_rows = 1;
  int total_rows = 0;
  int largest_scroll = 0;
  int first_x = 0;  // from the grid's left
};
GridShape grid_shape(int w, int h, int count);

int page_count(std::int32_t total);

// Per category, the page's listings with time left, as the list shows them.
std::array<int, kCategoryCount> live_category_counts(const DialogBox_AuctionHouse& window);

void draw_category_list(DialogBox_AuctionHouse& window, int x, int y);
void draw_search_bar(DialogBox_AuctionHouse& window, int x, int y, int w);
void draw_listing_grid(DialogBox_AuctionHouse& window, int x, int y, int w, int h);
void draw_bottom_bar(DialogBox_AuctionHouse& window, const BrowseLayout& layout);
void draw_listing_detail(DialogBox_AuctionHouse& window, int x, int y, int w, int h);

// The hover card's lines; empty when the item has no definition.
ItemTooltip build_listing_card(const DialogBox_AuctionHouse& window, const AuctionListing& listing,
                               bool with_seller);

// Plain shapes in the renderer's 0xAABBGGRR colours.
void fill_box(int x, int y, int w, int h, std::uint32_t colour);
void frame_box(int x, int y, int w, int h, std::uint32_t colour);

}  // namespace auction
