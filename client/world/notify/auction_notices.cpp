// Routes the auction house notifications to the game's auction model, which
// keeps them while its window is closed.
#include "client/world/notify/auction_notices.h"

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/auction/auction_house.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/windows/commerce/auction/dialog_box_auction_offer.h"
#include "client/world/notify/notice_posting.h"

namespace {

// A completed purchase may ask for a rating form; the window decides, and
// the request never outlives this notice, so a later opening asks nothing.
void after_status(auction::AuctionHouseModel& model) {
  DialogManager* windows = notify_post::windows();
  auto* house = windows != nullptr
                    ? dynamic_cast<DialogBox_AuctionHouse*>(windows->get_dialog(DialogBox_AuctionHouse::kId))
                    : nullptr;
  if (house != nullptr) house->on_status_notice();
  model.rating_wanted = false;
}

// A settled offer (kinds 3 and 4) closes the offer window; any other kind
// opens it on the offer.
void follow_offer_window(const NotifyReader& message) {
  DialogManager* windows = notify_post::windows();
  if (windows == nullptr) return;
  const std::uint8_t kind = auction::read_offer(message).kind;
  if (kind == 3 || kind == 4) {
    windows->disable_dialog(DialogBox_AuctionOffer::kId);
    return;
  }
  windows->enable_dialog(DialogBox_AuctionOffer::kId, 0, 0, 0, nullptr);
  if (auto* window = dynamic_cast<DialogBox_AuctionOffer*>(windows->get_dialog(DialogBox_AuctionOffer::kId))) {
    window->on_offer_message(message);
  }
}

}  // namespace

void notify_auction(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  auction::AuctionHouseModel& model = auction_house_model(game);
  switch (sub_code) {
    case auction::kNotifyListingPage: model.on_listing_page(message); break;
    case auction::kNotifyStatus:
      model.on_status(message);
      after_status(model);
      break;
    case auction::kNotifyOffer:
      model.on_offer(message);
      follow_offer_window(message);
      break;
    case auction::kNotifyMarketInfo: model.on_market_info(message); break;
    case auction::kNotifyPurchases: model.on_purchases(message); break;
    default: break;
  }
}
