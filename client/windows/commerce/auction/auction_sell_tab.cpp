// The Sell Item tab.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

void DialogBox_AuctionHouse::draw_sell_tab(int, int, int, int) {}
void DialogBox_AuctionHouse::apply_quick_amount(std::int32_t) {}
void DialogBox_AuctionHouse::list_chosen_item() {}
