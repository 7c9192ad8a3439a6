// The Browse tab: categories, search, filters, sorts, the grid and the
// detail panel.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

void DialogBox_AuctionHouse::draw_browse_tab(int, int, int, int) {}
std::vector<std::int32_t> DialogBox_AuctionHouse::rebuild_filtered() const { return {}; }
bool DialogBox_AuctionHouse::matches_category(const auction::AuctionListingRecord&, int) const {
  return true;
}
bool DialogBox_AuctionHouse::matches_subtype(const auction::AuctionListingRecord&) const {
  return true;
}
void DialogBox_AuctionHouse::draw_listing_card(const auction::AuctionListing&, bool) {}
