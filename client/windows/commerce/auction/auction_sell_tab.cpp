// The Sell Item tab.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

void DialogBox_AuctionHouse::draw_sell_tab(int, int, int, int) {}
