// Routes the auction house notifications to the game's auction model, which
// keeps them while its window is closed.
#include "client/world/notify/auction_notices.h"

#include "client/windows/commerce/auction/auction_house.h"

void notify_auction(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  auction::AuctionHouseModel& model = auction_house_model(game);
  switch (sub_code) {
    case auction::kNotifyListingPage: model.on_listing_page(message); break;
    case auction::kNotifyStatus: model.on_status(message); break;
    case auction::kNotifyOffer: model.on_offer(message); break;
    case auction::kNotifyMarketInfo: model.on_market_info(message); break;
    case auction::kNotifyPurchases: model.on_purchases(message); break;
    default: break;
  }
}
