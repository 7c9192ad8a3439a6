// The auction house's modal forms: purchase, offer, change price, cancel,
// rating and counter offer.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

void DialogBox_AuctionHouse::open_modal(auction::AuctionModalKind kind,
                                        const auction::AuctionListing& listing) {
  modal = auction::AuctionModal{};
  modal.kind = kind;
  modal.listing = listing;
}
void DialogBox_AuctionHouse::close_modal() { modal = auction::AuctionModal{}; }
void DialogBox_AuctionHouse::submit_modal() {}
void DialogBox_AuctionHouse::apply_discount(std::int32_t) {}
void DialogBox_AuctionHouse::draw_modal() {}
