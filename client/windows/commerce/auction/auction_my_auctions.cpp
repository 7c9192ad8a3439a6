// The My Auctions tab: offers on the player's listings, the listings and the
// purchases.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

void DialogBox_AuctionHouse::draw_my_auctions_tab(int, int, int, int) {}
void DialogBox_AuctionHouse::accept_offer(std::int32_t) {}
void DialogBox_AuctionHouse::counter_offer(std::int32_t) {}
void DialogBox_AuctionHouse::decline_offer(std::int32_t) {}
