// What the auction house keeps between the server's notifications: the page
// of listings, offers on the player's listings, purchases, seller ratings and
// market settings, and the requests it sends. Owned apart from the window so
// notifications update it while the window is closed.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/windows/commerce/auction/auction_records.h"

namespace auction {

inline constexpr std::int64_t kMostGold = 2'000'000'000;
inline constexpr std::uint16_t kAskPage = 2944;
inline constexpr std::uint16_t kAskList = 2945;
inline constexpr std::uint16_t kAskBuy = 2947;
inline constexpr std::uint16_t kAskCancel = 2948;
inline constexpr std::uint16_t kAskOffer = 2950;
inline constexpr std::uint16_t kAskAnswerOffer = 2951;
inline constexpr std::uint16_t kAskChangePrice = 2952;
inline constexpr std::uint16_t kAskRate = 2959;
inline constexpr std::uint16_t kAskOwnData = 2982;

// What is kept of the server's traffic over a long session. Offers beyond
// the cap drop the oldest (the tab shows two and a badge); ratings beyond it
// drop those written longest ago, never the player's own or those of the
// sellers on the page or in the purchases.
inline constexpr std::size_t kMostKeptOffers = 100;
inline constexpr std::size_t kMostKeptRatings = 256;

// What the model needs of the game: the wire, the player and the clock.
class AuctionHost {
 public:
  virtual ~AuctionHost() = default;
  virtual void send(const std::uint8_t* bytes, std::size_t length) = 0;
  virtual std::int16_t tile_x() const = 0;
  virtual std::int16_t tile_y() const = 0;
  virtual bool is_own_name(const std::string& name) const = 0;
  virtual std::int64_t now_ms() const = 0;
  // -1 when the balance is not known to the client.
  virtual std::int64_t gold_held() const = 0;
  virtual std::int64_t contribution_held() const = 0;
  virtual std::int64_t coins_held() const = 0;
};

struct MarketSettings {
  std::int32_t fee_percent = -1;
  std::int32_t listing_hours = -1;
  std::int32_t minimum_price = 1;
};

struct AuctionToast {
  std::string text;
  bool success = false;
  std::int64_t start_ms = 0;
};

class AuctionHouseModel {
 public:
  explicit AuctionHouseModel(AuctionHost& host) : host_(host) {}

  void on_listing_page(const qm::common::MessageReader& message);
  void on_status(const qm::common::MessageReader& message);
  void on_offer(const qm::common::MessageReader& message);
  void on_market_info(const qm::common::MessageReader& message);
  void on_purchases(const qm::common::MessageReader& message);

  void request_page(std::int32_t page);
  void request_own_data();
  void send_list_item(std::int32_t slot, std::int32_t price, std::int32_t currency);
  void send_buy(const AuctionListing& listing);
  void send_cancel(std::uint32_t listing_id);
  void send_offer(const AuctionListing& listing, std::int32_t price);
  void send_answer(std::int32_t offer_id, std::int32_t answer, std::int32_t counter_price);
  void send_change_price(std::uint32_t listing_id, std::int32_t price, std::int32_t currency);
  void send_rating(std::uint32_t listing_id, std::int32_t stars);

  void show_toast(std::string text, bool success);
  // Back to a model that has heard nothing; the host stays.
  void reset();
  std::int64_t currency_balance(std::int32_t code) const;
  float seller_score(const std::string& name) const;
  SellerRating seller_rating(const std::string& name) const;
  std::int32_t seconds_left(const AuctionListingRecord& record) const;
  void remove_offer(std::int32_t offer_id);
  // The listing ids that have an offer waiting, sorted, for a look-up per row.
  std::vector<std::int32_t> listings_with_offers() const;

  std::vector<AuctionListingRecord> records;
  std::int32_t page = 0;
  std::int32_t total = 0;
  std::int64_t page_arrived_ms = 0;
  std::uint32_t selected_id = 0;
  bool filter_dirty = false;
  // Set by the market info while the view sorts by seller.
  bool sorting_by_seller = false;
  // Server order, the oldest first; changed only through the handlers and
  // remove_offer, which keep the id index beside it.
  std::deque<AuctionOfferEntry> offers;
  std::vector<AuctionListing> purchases;
  std::map<std::string, SellerRating> ratings;
  MarketSettings market;
  std::uint32_t pending_purchase_id = 0;
  AuctionListing pending_purchase;
  // Raised when a completed purchase asks the player to rate its seller; the
  // window opens its rating form on it and lowers the flag.
  bool rating_wanted = false;
  AuctionListing rating_for;
  AuctionToast toast;

 private:
  void send_command(std::uint16_t command, std::int32_t v11, std::int32_t v15, std::int32_t v19);
  void add_offer(AuctionOfferEntry offer);
  void note_rating_written(const std::string& name);
  void note_sellers_shown();
  void trim_ratings();

  AuctionHost& host_;
  std::unordered_set<std::int32_t> offer_ids_;
  // The rated names in the order they were last written, the oldest first;
  // names another part set in `ratings` itself are never evicted.
  std::list<std::string> rating_order_;
  std::unordered_map<std::string, std::list<std::string>::iterator> rating_places_;
  // The sellers of the page and the purchases, sorted: their ratings are drawn.
  std::vector<std::string> sellers_shown_;
};

}  // namespace auction
