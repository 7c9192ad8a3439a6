// The demo market: a dozen listings of three currencies from two demo sellers
// and the player, their ratings, the player's purchases and offers. Every
// auction house command is answered with the notices the client reads;
// "/dev offer" in chat brings an offer from a demo buyer on the player's
// listing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/mail_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kAuctionOfferLine = "/dev offer";
inline constexpr std::int32_t kAuctionMinimumPrice = 100;
inline constexpr std::int16_t kAuctionFeePercent = 5;
inline constexpr std::int16_t kAuctionListingHours = 24;
// The market keeps at most this many listings, and of the demo buyers' offers
// at most this many at a time.
inline constexpr std::size_t kAuctionListingsKept = 200;
inline constexpr std::size_t kAuctionOffersKept = 20;
// Who the market's mail comes from.
inline constexpr std::string_view kAuctionMailSender = "Auctioneer";

struct DemoListing {
  std::uint32_t id = 0;
  std::int16_t item = 0;
  std::int16_t count = 1;
  std::int16_t enchant1_kind = 0;
  std::int16_t enchant1_value = 0;
  std::int16_t enchant2_kind = 0;
  std::int16_t enchant2_value = 0;
  std::int16_t upgrade = 0;
  std::int16_t durability = 0;
  std::int32_t price = 0;
  std::int8_t currency = 0;
  bool epic = false;
  std::string seller;
  // Unix seconds.
  std::int64_t ends_at = 0;
  std::uint8_t rating = 0;  // purchases only
};

struct DemoOffer {
  std::int32_t id = 0;
  std::uint32_t listing = 0;
  std::string buyer;
  std::int32_t price = 0;
};

struct AuctionHouse {
  bool seeded = false;
  std::vector<DemoListing> listings;
  std::vector<DemoListing> purchases;
  // Per seller: counts of 5-, 4-, 3-, 2- and 1-star ratings.
  std::map<std::string, std::array<std::uint16_t, 5>> ratings;
  std::vector<DemoOffer> offers;
  std::uint32_t next_listing = 7001;
  std::int32_t next_offer = 1;
};

struct AuctionAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The twelve demo listings (one of them the player's, one ending within the
// hour), two rated sellers and one earlier purchase, timed from `now`.
void seed_auction_house(AuctionHouse& house, const std::string& own_name, std::int64_t now);

// The auction house's common commands (2944 .. 2982).
bool is_auction_message(const Bytes& message);
// 2944 page (3072 and 3243); 2945 list a bag item; 2947 buy, the item sent to
// `mailbox`; 2948 cancel; 2950 offer; 2951 answer an offer (3074 kind 3); 2952
// change the price; 2959 rate a purchase (3244); 2982 the player's purchases
// (3244). A status (3073) tells the client what happened, as the real market
// would.
AuctionAnswer answer_auction_message(AuctionHouse& house, DemoBag& bag, MailStore& mailbox,
                                     const std::string& own_name, const Bytes& message, std::int64_t now);
// "/dev offer": a demo buyer offers 80 % of the player's first listing's price.
AuctionAnswer offer_on_own_listing(AuctionHouse& house, const std::string& own_name, std::int64_t now);

}  // namespace qm::dev_world
