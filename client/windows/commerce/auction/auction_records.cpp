// Reads the auction house notifications at their fixed offsets.
#include "client/windows/commerce/auction/auction_records.h"

#include <algorithm>

#include "client/windows/commerce/auction/auction_texts.h"

namespace auction {
namespace {

using qm::common::MessageReader;

// Decodes notification bytes into plain structs and maps currency codes to names, icons and ranks.
// The readers for listings, ratings and purchases first pass their announced count through
// records_to_read, then step through the message at a fixed record size. Listings are kept as raw
// bytes in the page and decoded later, one at a time, by auction_listing_from_record; purchases
// are decoded at once into the same AuctionListing type. Nothing here keeps state. The table below
// is indexed by currency code, so its order must follow AuctionCurrency.
constexpr std::array<CurrencyInfo, 5> kCurrencies{{
    {auction_text::kGold, auction_text::kGold, 1, 0},
    {auction_text::kEk, nullptr, 3, 3},
    {auction_text::kMajestic, nullptr, 2, 3},
    {auction_text::kContribution, auction_text::kContributionShort, 4, 1},
    {auction_text::kOathmereCoin, auction_text::kOathmereCoinShort, 5, 2},
}};
// Shares rank 3 with EK and Majestic, so an unknown code never sorts ahead of a known one.
constexpr CurrencyInfo kUnknownCurrency{auction_text::kGold, auction_text::kGold, 1, 3};

// Listing record offsets.
constexpr std::size_t kListingId = 0, kItemId = 4, kCount = 48, kEnchant1Kind = 50,
                      kEnchant1Value = 52, kEnchant2Kind = 54, kEnchant2Value = 56, kUpgrade = 58,
                      kDurability = 60, kColour = 62, kWord5 = 63, kWord7 = 65, kWord6 = 67,
                      kPrice = 69, kSeller = 77, kSecondsLeft = 99, kCurrency = 104, kGems = 105,
                      kGemLevels = 111, kEpic = 114;
// Purchase record offsets.
constexpr std::size_t kBuyListingId = 0, kBuyItemId = 4, kBuyCount = 6, kBuyEnchant1Kind = 8,
                      kBuyEnchant1Value = 10, kBuyEnchant2Kind = 12, kBuyEnchant2Value = 14,
                      kBuyUpgrade = 16, kBuyWord5 = 18, kBuyWord6 = 20, kBuyWord7 = 22,
                      kBuyEpic = 24, kBuyColour = 25, kBuyPrice = 26, kBuyCurrency = 30,
                      kBuySeller = 31, kBuyRating = 42;

}  // namespace

// Codes come straight from signed bytes in messages, so both ends are checked before indexing. The
// result refers to a constant table and can be kept.
const CurrencyInfo& currency_info(std::int32_t code) {
  if (code < 0 || code >= static_cast<std::int32_t>(kCurrencies.size())) return kUnknownCurrency;
  return kCurrencies[static_cast<std::size_t>(code)];
}

const char* auction_currency_name(std::int32_t code) { return currency_info(code).name; }

// Fills only what the record carries; my_rating and chosen_currency keep their defaults. The time
// left has no field in AuctionListing and is read by record_seconds_left.
AuctionListing auction_listing_from_record(const AuctionListingRecord& record) {
  const MessageReader r(record.bytes.data(), record.bytes.size());
  AuctionListing listing;
  listing.listing_id = r.u32(kListingId);
  listing.item_id = r.i16(kItemId);
  listing.count = r.i16(kCount);
  listing.enchant1_kind = r.i16(kEnchant1Kind);
  listing.enchant1_value = r.i16(kEnchant1Value);
  listing.enchant2_kind = r.i16(kEnchant2Kind);
  listing.enchant2_value = r.i16(kEnchant2Value);
  listing.upgrade_level = r.i16(kUpgrade);
  listing.durability = r.i16(kDurability);
  listing.colour = r.u8(kColour);
  // This record stores word 7 before word 6 (offsets 65 and 67), while a purchase record has them
  // in numeric order. Mixing up the two layouts would silently swap the values.
  listing.attribute_word5 = r.i16(kWord5);
  listing.attribute_word7 = r.i16(kWord7);
  listing.attribute_word6 = r.i16(kWord6);
  listing.price = r.i32(kPrice);
  listing.seller = r.text(kSeller, kNameWidth);
  listing.currency = r.i8(kCurrency);
  // Three 2-byte ids at 105, 107 and 109 are followed by three 1-byte levels at 111 to 113.
  for (std::size_t i = 0; i < 3; ++i) {
    listing.gem_ids[i] = static_cast<std::int16_t>(r.u16(kGems + 2 * i));
    listing.gem_levels[i] = r.u8(kGemLevels + i);
  }
  listing.epic = r.u8(kEpic) != 0;
  return listing;
}

std::int32_t record_seconds_left(const AuctionListingRecord& record) {
  return MessageReader(record.bytes.data(), record.bytes.size()).i32(kSecondsLeft);
}

std::size_t records_to_read(const MessageReader& message, std::int16_t announced, int most,
                            std::size_t from, std::size_t record_bytes) {
  // Clamped while still signed: an announced -1 becomes 0, where a direct cast to size_t would
  // make it huge.
  const int clamped = std::clamp<int>(announced, 0, most);
  // The length test comes first because the subtraction is unsigned and would wrap on a short
  // message. A 300 byte message with 116 byte records from 12 holds 288 / 116 = 2 whole ones, so
  // an announced 5 yields 2.
  const std::size_t whole = message.length() > from ? (message.length() - from) / record_bytes : 0;
  return std::min(static_cast<std::size_t>(clamped), whole);
}

ListingPage read_listing_page(const MessageReader& message) {
  ListingPage page;
  page.total = message.i16(8);
  page.page = message.i16(10);
  const std::size_t count =
      records_to_read(message, message.i16(6), kMostListings, kListingsFrom, kListingRecordBytes);
  // Sized from the checked count, not the announced one, so each copy below reads a whole record.
  page.records.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    message.copy(kListingsFrom + i * kListingRecordBytes, page.records[i].bytes.data(),
                 kListingRecordBytes);
  }
  return page;
}

StatusNotice read_status(const MessageReader& message) {
  StatusNotice notice;
  notice.status = message.i16(6);
  notice.listing_id = message.i32(8);
  // The text is whatever follows byte 16; a message of 16 bytes or fewer gives an empty string,
  // and the test also keeps the subtraction from wrapping.
  notice.text = message.length() > 16 ? message.text(16, message.length() - 16) : std::string();
  return notice;
}

// The two names lie back to back: 15 + 11 = 26 starts the item name and 26 + 42 = 68 the price.
// Changing either width constant means moving the offsets after it.
OfferNotice read_offer(const MessageReader& message) {
  OfferNotice notice;
  notice.offer.offer_id = message.i32(6);
  notice.offer.listing_id = message.i32(10);
  notice.kind = message.u8(14);
  notice.offer.name = message.text(15, kNameWidth);
  notice.offer.item_name = message.text(26, kItemNameWidth);
  notice.offer.price = message.i32(68);
  notice.offer.currency = message.i8(72);
  return notice;
}

MarketInfo read_market_info(const MessageReader& message) {
  MarketInfo info;
  info.fee_percent = message.i16(6);
  info.listing_hours = message.i16(8);
  info.minimum_price = message.i32(10);
  const std::size_t count =
      records_to_read(message, message.i16(14), kMostRatings, kRatingsFrom, kRatingRecordBytes);
  info.ratings.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kRatingsFrom + i * kRatingRecordBytes;
    SellerRating rating;
    // The five counts follow the name: 11 + 5 * 2 = 21 bytes, which is kRatingRecordBytes.
    for (std::size_t s = 0; s < rating.stars.size(); ++s) {
      rating.stars[s] = message.u16(at + kNameWidth + 2 * s);
    }
    info.ratings.emplace_back(message.text(at, kNameWidth), rating);
  }
  return info;
}

// Purchase records carry no durability or gems, so those fields keep their defaults in the result.
std::vector<AuctionListing> read_purchases(const MessageReader& message) {
  const std::size_t count = records_to_read(message, message.i16(6), kMostPurchases,
                                            kPurchasesFrom, kPurchaseRecordBytes);
  std::vector<AuctionListing> purchases(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kPurchasesFrom + i * kPurchaseRecordBytes;
    AuctionListing& p = purchases[i];
    p.listing_id = message.u32(at + kBuyListingId);
    p.item_id = message.i16(at + kBuyItemId);
    p.count = message.i16(at + kBuyCount);
    p.enchant1_kind = message.i16(at + kBuyEnchant1Kind);
    p.enchant1_value = message.i16(at + kBuyEnchant1Value);
    p.enchant2_kind = message.i16(at + kBuyEnchant2Kind);
    p.enchant2_value = message.i16(at + kBuyEnchant2Value);
    p.upgrade_level = message.i16(at + kBuyUpgrade);
    p.attribute_word5 = message.i16(at + kBuyWord5);
    p.attribute_word6 = message.i16(at + kBuyWord6);
    p.attribute_word7 = message.i16(at + kBuyWord7);
    p.epic = message.u8(at + kBuyEpic) != 0;
    p.colour = message.u8(at + kBuyColour);
    p.price = message.i32(at + kBuyPrice);
    p.currency = message.i8(at + kBuyCurrency);
    p.seller = message.text(at + kBuySeller, kNameWidth);
    // The last byte of the 43 byte record; a new field after it needs a larger
    // kPurchaseRecordBytes.
    p.my_rating = message.u8(at + kBuyRating);
  }
  return purchases;
}

}  // namespace auction
