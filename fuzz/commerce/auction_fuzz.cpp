// Feeds each auction house handler arbitrary bytes. The input is the message,
// copied to a buffer of exactly its length so any read past it is caught;
// every handler runs on it, and what the model and the offer window keep
// must respect their caps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/windows/commerce/auction/auction_model.h"
#include "client/windows/commerce/auction/dialog_box_auction_offer.h"

namespace {

// Gives the model fixed answers for position, time and balances, so a run depends on the input
// bytes alone and a crash can be replayed from them.
class QuietHost final : public auction::AuctionHost {
 public:
  void send(const std::uint8_t*, std::size_t length) override {
    // Whatever a handler sends in response to a message must be exactly 27 bytes long; any other
    // length ends the run.
    if (length != 27) std::abort();
  }
  std::int16_t tile_x() const override { return 0; }
  std::int16_t tile_y() const override { return 0; }
  bool is_own_name(const std::string& name) const override { return name == "me"; }
  std::int64_t now_ms() const override { return 0; }
  std::int64_t gold_held() const override { return 0; }
  std::int64_t contribution_held() const override { return 0; }
  std::int64_t coins_held() const override { return -1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  // An empty vector's data() may or may not be null, so empty input is always passed as null with
  // length 0.
  const qm::common::MessageReader message(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  QuietHost host;
  // Built anew for each input, but shared by the handlers below, so each one meets the state the
  // earlier ones left.
  auction::AuctionHouseModel model(host);

  model.on_listing_page(message);
  if (model.records.size() > auction::kMostListings) std::abort();
  for (const auto& record : model.records) {
    const auction::AuctionListing listing = auction::auction_listing_from_record(record);
    // A name may fill its whole width, so only a longer one fails.
    if (listing.seller.size() > auction::kNameWidth) std::abort();
    (void)auction::auction_currency_name(listing.currency);
  }
  model.on_status(message);
  if (model.toast.text.size() > size) std::abort();
  model.on_offer(message);
  for (const auto& offer : model.offers) {
    if (offer.name.size() > auction::kNameWidth || offer.item_name.size() > auction::kItemNameWidth) std::abort();
  }
  model.on_market_info(message);
  // The minimum price must be at least 1 even when the message is empty or holds zero.
  if (model.ratings.size() > auction::kMostRatings || model.market.minimum_price < 1) std::abort();
  for (const auto& [name, rating] : model.ratings) {
    if (name.size() > auction::kNameWidth) std::abort();
    (void)model.seller_score(name);
  }
  model.on_purchases(message);
  if (model.purchases.size() > auction::kMostPurchases) std::abort();

  DialogBox_AuctionOffer window(nullptr);
  window.on_offer_message(message);
  if (window.name.size() > auction::kNameWidth || window.item_name.size() > auction::kItemNameWidth) std::abort();
  if (window.mode != DialogBox_AuctionOffer::kOfferMode && window.mode != DialogBox_AuctionOffer::kCounterMode) {
    std::abort();
  }
  for (const char c : window.counter_text) {
    if (c < '0' || c > '9') std::abort();
  }
  // Digits alone do not bound the value: 2147483648 passes the loop above but does not fit 32
  // bits, so both ends are checked.
  const std::int32_t typed = window.read_typed_amount();
  if (typed < 0 || typed > auction::kMostGold) std::abort();
  return 0;
}
