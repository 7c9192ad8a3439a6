// The auction house's wire records and notifications, read field by field
// from the server's bytes. Pure functions, so any byte string can be fed to
// them; a count is never trusted beyond the records the message holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/message_reader.h"

namespace auction {

enum AuctionCurrency : std::int32_t {
  kGold = 0,
  kEk = 1,
  kMajestic = 2,
  kContribution = 3,
  kOathmereCoin = 4,
};

struct CurrencyInfo {
  const char* name;
  const char* short_label;  // nullptr: none
  int icon_type;
  int rank;
};
// Unknown codes read as Gold with the gold icon, ranked last.
const CurrencyInfo& currency_info(std::int32_t code);
const char* auction_currency_name(std::int32_t code);
// The currencies a seller may choose, in the order they are offered.
inline constexpr std::array<std::int32_t, 3> kSellerCurrencies{kGold, kContribution, kOathmereCoin};

inline constexpr std::uint16_t kNotifyListingPage = 3072;
inline constexpr std::uint16_t kNotifyStatus = 3073;
inline constexpr std::uint16_t kNotifyOffer = 3074;
inline constexpr std::uint16_t kNotifyMarketInfo = 3243;
inline constexpr std::uint16_t kNotifyPurchases = 3244;

inline constexpr std::size_t kListingRecordBytes = 116;
inline constexpr std::size_t kPurchaseRecordBytes = 43;
inline constexpr std::size_t kRatingRecordBytes = 21;
inline constexpr std::size_t kListingsFrom = 12;
inline constexpr std::size_t kRatingsFrom = 16;
inline constexpr std::size_t kPurchasesFrom = 8;
inline constexpr int kMostListings = 50;
inline constexpr int kMostRatings = 51;
inline constexpr int kMostPurchases = 20;
inline constexpr std::size_t kNameWidth = 11;
inline constexpr std::size_t kItemNameWidth = 42;
inline constexpr int kStatusPurchased = 3;
inline constexpr int kStatusFailed = 5;

struct AuctionListingRecord {
  std::array<std::uint8_t, kListingRecordBytes> bytes{};
};

struct AuctionListing {
  std::uint32_t listing_id = 0;
  std::int32_t item_id = 0;
  std::int32_t count = 1;
  std::int32_t upgrade_level = 0;
  std::int32_t durability = 0;
  std::int32_t enchant1_kind = 0;
  std::int32_t enchant1_value = 0;
  std::int32_t enchant2_kind = 0;
  std::int32_t enchant2_value = 0;
  std::int32_t attribute_word5 = 0;
  std::int32_t attribute_word6 = 0;
  std::int32_t attribute_word7 = 0;
  std::int32_t colour = 0;
  std::int32_t price = 0;
  std::int32_t currency = kGold;
  bool epic = false;
  std::array<std::int16_t, 3> gem_ids{};
  std::array<std::uint8_t, 3> gem_levels{};
  std::string seller;
  std::int32_t my_rating = 0;
  std::int32_t chosen_currency = 0;
};

struct AuctionOfferEntry {
  std::int32_t offer_id = 0;
  std::int32_t listing_id = 0;
  std::int32_t price = 0;
  std::int32_t currency = kGold;
  std::string name;
  std::string item_name;
};

struct SellerRating {
  // Counts of 5-, 4-, 3-, 2- and 1-star ratings, in that order.
  std::array<std::uint16_t, 5> stars{};
};

AuctionListing auction_listing_from_record(const AuctionListingRecord& record);
std::int32_t record_seconds_left(const AuctionListingRecord& record);

struct ListingPage {
  std::int32_t total = 0;
  std::int32_t page = 0;
  std::vector<AuctionListingRecord> records;
};
struct StatusNotice {
  std::int32_t status = 0;
  std::int32_t listing_id = 0;
  std::string text;
};
struct OfferNotice {
  std::uint8_t kind = 0;
  AuctionOfferEntry offer;
};
struct MarketInfo {
  std::int32_t fee_percent = 0;
  std::int32_t listing_hours = 0;
  std::int32_t minimum_price = 0;
  std::vector<std::pair<std::string, SellerRating>> ratings;
};

// The number of records to read: the announced count clamped to 0..most, and
// never more than the whole records found from `from` to the message's end.
std::size_t records_to_read(const qm::common::MessageReader& message, std::int16_t announced,
                            int most, std::size_t from, std::size_t record_bytes);

ListingPage read_listing_page(const qm::common::MessageReader& message);
StatusNotice read_status(const qm::common::MessageReader& message);
OfferNotice read_offer(const qm::common::MessageReader& message);
MarketInfo read_market_info(const qm::common::MessageReader& message);
std::vector<AuctionListing> read_purchases(const qm::common::MessageReader& message);

}  // namespace auction
