// The demo market's state and its notices. Records are written at the
// offsets the client reads; names travel in 11-byte fields.
#include "tools/dev_world/auction_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/shop_service.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

// Commands the client sends. Each one must appear both in is_auction_message and in the switch of
// answer_auction_message, or it is either not recognised or answered as not served.
constexpr std::uint16_t kPage = 2944, kList = 2945, kBuy = 2947, kCancel = 2948, kOffer = 2950,
                        kAnswerOffer = 2951, kChangePrice = 2952, kRate = 2959, kOwnData = 2982;
constexpr std::uint16_t kListingPage = 3072, kStatus = 3073, kOfferNotice = 3074,
                        kMarketInfo = 3243, kPurchases = 3244;
constexpr std::uint16_t kUsedUp = 2848;
constexpr std::uint16_t kCountChanged = 2853;
// Distances from one record to the next. A rating record is the 11-byte name plus five 16-bit
// counts, 21 bytes in all; a purchase ends with its rating at offset 42.
constexpr std::size_t kListingBytes = 116, kPurchaseBytes = 43, kRatingBytes = 21;
constexpr std::size_t kNameField = 11, kItemNameField = 42;
constexpr int kPerPage = 50;
constexpr std::int16_t kDone = 1, kBought = 3, kFailed = 5;
constexpr std::int8_t kGoldCurrency = 0, kContribution = 3, kOathmereCoin = 4;
// Kept below the largest signed 32-bit number, 2,147,483,647, because prices travel and are stored
// as such.
constexpr std::int32_t kMostPrice = 2'000'000'000;

const char* const kSellerA = "Maren";
const char* const kSellerB = "Tobin";

// Reads four bytes without a length check. The exact size test at the start of
// answer_auction_message has to come before any call.
std::int32_t value(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

std::string item_name(std::int16_t id) {
  std::string name = demo_item_terms(id).name;
  return name.empty() ? "item " + std::to_string(id) : name;
}

// Inserts commas from the right, so the positions still to come do not move: 1250000 becomes
// 1250,000 and then 1,250,000. Stopping at 0 avoids a leading comma, and the sign is put back at
// the end.
std::string grouped(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return n < 0 ? "-" + digits : digits;
}

// Any code other than the two points currencies reads as Gold.
const char* currency_name(std::int8_t currency) {
  switch (currency) {
    case kContribution: return "Contribution";
    case kOathmereCoin: return "Oathmere Coin";
    default: return "Gold";
  }
}

std::string priced(const DemoListing& listing) {
  return grouped(listing.price) + " " + currency_name(listing.currency);
}

// The outcome of a command as a code, the listing it concerns (0 when there is none) and a line of
// text. The text is sent with its closing zero and sets the message's length: three letters make
// 16 + 3 + 1 = 20 bytes.
Bytes status(std::int16_t code, std::uint32_t listing, const std::string& text) {
  qm::test::MessageBuilder m(net::kMsgNotify, kStatus);
  m.i16(6, code).u32(8, listing).text(16, text, text.size() + 1);
  return m.length(16 + text.size() + 1).bytes();
}

Bytes page_bytes(const AuctionHouse& house, int page, std::int64_t now) {
  const int total = static_cast<int>(house.listings.size());
  // A page past either end becomes the nearest real one. With 120 listings, page 7 becomes page 2,
  // which starts at 100 and holds 20; an empty market gives page 0 with no records. The page
  // actually used is sent back at offset 10.
  const int first = std::clamp(page, 0, std::max(0, (total - 1) / kPerPage)) * kPerPage;
  const int count = std::clamp(total - first, 0, kPerPage);
  qm::test::MessageBuilder m(net::kMsgNotify, kListingPage);
  m.i16(6, static_cast<std::int16_t>(count)).i16(8, static_cast<std::int16_t>(total)).i16(10, static_cast<std::int16_t>(first / kPerPage));
  for (int i = 0; i < count; ++i) {
    const DemoListing& l = house.listings[static_cast<std::size_t>(first + i)];
    const std::size_t at = 12 + static_cast<std::size_t>(i) * kListingBytes;
    m.u32(at, l.id).i16(at + 4, l.item).text(at + 6, item_name(l.item), kItemNameField);
    m.i16(at + 48, l.count).i16(at + 50, l.enchant1_kind).i16(at + 52, l.enchant1_value);
    m.i16(at + 54, l.enchant2_kind).i16(at + 56, l.enchant2_value).i16(at + 58, l.upgrade);
    m.i16(at + 60, l.durability).i32(at + 69, l.price).text(at + 77, l.seller, kNameField);
    // The time left is sent, in seconds, rather than the end time, so the client need not share
    // the server's clock.
    m.i32(at + 99, static_cast<std::int32_t>(std::max<std::int64_t>(0, l.ends_at - now)));
    m.u8(at + 104, static_cast<std::uint8_t>(l.currency)).u8(at + 114, l.epic ? 1 : 0);
  }
  return m.length(12 + static_cast<std::size_t>(count) * kListingBytes).bytes();
}

Bytes market_bytes(const AuctionHouse& house) {
  qm::test::MessageBuilder m(net::kMsgNotify, kMarketInfo);
  m.i16(6, kAuctionFeePercent).i16(8, kAuctionListingHours).i32(10, kAuctionMinimumPrice);
  m.i16(14, static_cast<std::int16_t>(house.ratings.size()));
  std::size_t at = 16;
  for (const auto& [name, counts] : house.ratings) {
    m.text(at, name, kNameField);
    // The counts go from five stars down to one, the order in which rate fills them.
    for (std::size_t s = 0; s < counts.size(); ++s) m.u16(at + kNameField + 2 * s, counts[s]);
    at += kRatingBytes;
  }
  return m.length(at).bytes();
}

// Purchases use a shorter record than listings, without the item's name or time left. A rating of
// 0 means not rated yet.
Bytes purchases_bytes(const AuctionHouse& house) {
  qm::test::MessageBuilder m(net::kMsgNotify, kPurchases);
  m.i16(6, static_cast<std::int16_t>(house.purchases.size()));
  std::size_t at = 8;
  for (const DemoListing& p : house.purchases) {
    m.u32(at, p.id).i16(at + 4, p.item).i16(at + 6, p.count).i16(at + 8, p.enchant1_kind);
    m.i16(at + 10, p.enchant1_value).i16(at + 12, p.enchant2_kind).i16(at + 14, p.enchant2_value);
    m.i16(at + 16, p.upgrade).u8(at + 24, p.epic ? 1 : 0).i32(at + 26, p.price);
    m.u8(at + 30, static_cast<std::uint8_t>(p.currency)).text(at + 31, p.seller, kNameField).u8(at + 42, p.rating);
    at += kPurchaseBytes;
  }
  return m.length(at).bytes();
}

// One layout serves two moments: kind 1 announces a new offer, kind 3 goes out once it has been
// answered. The listing may be null when it has gone in the meantime; its name and currency are
// then not written, but the length stays 73.
Bytes offer_bytes(const DemoOffer& offer, std::uint8_t kind, const DemoListing* listing) {
  qm::test::MessageBuilder m(net::kMsgNotify, kOfferNotice);
  m.i32(6, offer.id).u32(10, offer.listing).u8(14, kind).text(15, offer.buyer, kNameField);
  if (listing != nullptr) m.text(26, item_name(listing->item), kItemNameField).u8(72, static_cast<std::uint8_t>(listing->currency));
  return m.i32(68, offer.price).length(73).bytes();
}

// The pointer leads into the listings vector and holds only until a listing is added or removed.
// Callers copy what they need before erase_listing.
DemoListing* find_listing(AuctionHouse& house, std::uint32_t id) {
  const auto it = std::find_if(house.listings.begin(), house.listings.end(), [id](const DemoListing& l) { return l.id == id; });
  return it != house.listings.end() ? &*it : nullptr;
}

// Offers go with their listing, so accepting one bid also clears the rival bids on the same item.
void erase_listing(AuctionHouse& house, std::uint32_t id) {
  std::erase_if(house.listings, [id](const DemoListing& l) { return l.id == id; });
  std::erase_if(house.offers, [id](const DemoOffer& o) { return o.listing == id; });
}

// Gold is an ordinary bag entry; null means the bag has none.
BagEntry* gold_entry(DemoBag& bag) {
  const auto it = std::find_if(bag.begin(), bag.end(), [](const BagEntry& e) { return e.id == kDemoGold; });
  return it != bag.end() ? &*it : nullptr;
}

Bytes gold_count_bytes(const DemoBag& bag, const BagEntry& gold) {
  // The slot number is worked out from the entry's address, so gold must refer to the element
  // inside this bag and not to a copy.
  return qm::test::MessageBuilder(net::kMsgNotify, kCountChanged)
      .i16(6, static_cast<std::int16_t>(&gold - bag.data()))
      .u64(8, gold.count)
      .u8(16, 0)
      .bytes();
}

// The item as it was listed, for its mail: a listing without a durability
// carries the item's whole.
BagEntry listed_item(const DemoListing& l) {
  BagEntry item;
  item.id = l.item;
  // A listing with no count still stands for one piece.
  item.count = static_cast<std::uint64_t>(std::max<std::int16_t>(1, l.count));
  item.durability =
      l.durability > 0 ? static_cast<std::uint16_t>(l.durability) : demo_item_terms(l.item).max_durability;
  item.primary_type = static_cast<std::uint8_t>(l.enchant1_kind);
  item.primary_value = static_cast<std::uint8_t>(l.enchant1_value);
  item.secondary_type = static_cast<std::uint8_t>(l.enchant2_kind);
  item.secondary_value = static_cast<std::uint8_t>(l.enchant2_value);
  item.upgrade_level = static_cast<std::uint8_t>(l.upgrade);
  return item;
}

// Builds the mail that carries a bought item: the whole listed count in one attachment, with the
// price and seller named in the text. The epic mark is set on the attachment because the bag entry
// made from the listing does not carry it.
StoredMail purchase_mail(const DemoListing& l, std::int64_t now) {
  StoredMail mail;
  mail.sender = std::string(kAuctionMailSender);
  mail.subject = "Bought: " + item_name(l.item);
  mail.body = "You bought " + item_name(l.item) + " from " + l.seller + " for " + priced(l) + ". Claim it below.";
  mail.sent_time = static_cast<std::uint32_t>(now);
  mail::MailAttachment a = attachment_of(listed_item(l), listed_item(l).count);
  a.epic = l.epic ? 1 : 0;
  mail.items.push_back(a);
  return mail;
}

// Every refusal comes before the first change, so a failed purchase costs nothing. After that the
// order is payment, purchase record, mail, and removal of the listing last, since the pointer to
// it is used until then.
AuctionAnswer buy(AuctionHouse& house, DemoBag& bag, MailStore& mailbox, const std::string& own_name, std::uint32_t id,
                  std::int64_t now) {
  DemoListing* listing = find_listing(house, id);
  if (listing == nullptr || listing->ends_at <= now) return {{status(kFailed, id, "That auction has ended")}, "2947 " + std::to_string(id) + " gone"};
  if (listing->seller == own_name) return {{status(kFailed, id, "You cannot buy your own item")}, "2947 own listing"};
  // Checked before any gold goes: the item has nowhere else to arrive.
  if (mailbox.inbox.size() >= kMailboxRoom) return {{status(kFailed, id, "Your Mail Box is full")}, "2947 mailbox full"};
  AuctionAnswer answer;
  // Only gold is kept by this server: points currencies are taken on trust.
  if (listing->currency == kGoldCurrency) {
    BagEntry* gold = gold_entry(bag);
    if (gold == nullptr || gold->count < static_cast<std::uint64_t>(listing->price)) {
      return {{status(kFailed, id, "You do not have enough Gold")}, "2947 " + std::to_string(id) + " short of gold"};
    }
    // The counts are unsigned; the comparison above keeps this from wrapping round to a huge
    // number.
    gold->count -= static_cast<std::uint64_t>(listing->price);
    answer.messages.push_back(gold_count_bytes(bag, *gold));
  }
  // A copy, because the purchase list, the mail and the messages need the data on their own terms.
  // It keeps the listing's id, by which rate finds it later, and starts unrated.
  DemoListing bought = *listing;
  bought.rating = 0;
  house.purchases.insert(house.purchases.begin(), bought);
  // The newest purchase is in front, so the oldest falls off. A purchase that has dropped out can
  // no longer be rated.
  if (house.purchases.size() > 20) house.purchases.pop_back();
  answer.messages.push_back(status(kBought, id, "You bought " + item_name(bought.item) + " for " + priced(bought)));
  for (Bytes& m : deliver_mail(mailbox, purchase_mail(bought, now))) answer.messages.push_back(std::move(m));
  // Takes the inbox's last mail to be the one just delivered.
  answer.record = "2947 bought " + std::to_string(id) + " from " + bought.seller + ", mailed as " +
                  std::to_string(mailbox.inbox.back().id);
  erase_listing(house, id);
  return answer;
}

// Moves a whole bag slot onto the market. The message holds the slot at 11, the price at 15 and
// the currency at 19; all of them come from the client and are checked before the bag or the house
// changes.
AuctionAnswer list_item(AuctionHouse& house, DemoBag& bag, const std::string& own_name, const Bytes& m, std::int64_t now) {
  const std::int32_t slot = value(m, 11);
  const std::int32_t price = value(m, 15);
  const std::int32_t currency = value(m, 19);
  // The range test has to come first, as the slot is used as an index right after it. An id of 0
  // marks an empty slot.
  if (slot < 0 || slot >= static_cast<std::int32_t>(bag.size()) || bag[static_cast<std::size_t>(slot)].id == 0) {
    return {{status(kFailed, 0, "There is no item in that slot")}, "2945 slot " + std::to_string(slot) + " empty"};
  }
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  if (entry.id == kDemoGold || entry.equipped) return {{status(kFailed, 0, "That item cannot be sold")}, "2945 slot " + std::to_string(slot) + " refused"};
  if (price < kAuctionMinimumPrice || price > kMostPrice) {
    return {{status(kFailed, 0, "The price must be at least " + grouped(kAuctionMinimumPrice))}, "2945 price " + std::to_string(price) + " refused"};
  }
  if (currency != kGoldCurrency && currency != kContribution && currency != kOathmereCoin) {
    return {{status(kFailed, 0, "That currency is not taken here")}, "2945 currency " + std::to_string(currency) + " refused"};
  }
  if (house.listings.size() >= kAuctionListingsKept) {
    return {{status(kFailed, 0, "The Auction House is full")}, "2945 market full"};
  }
  DemoListing listing;
  listing.id = house.next_listing++;
  listing.item = entry.id;
  listing.count = static_cast<std::int16_t>(std::min<std::uint64_t>(entry.count, 32767));
  listing.enchant1_kind = entry.primary_type;
  listing.enchant1_value = entry.primary_value;
  listing.enchant2_kind = entry.secondary_type;
  listing.enchant2_value = entry.secondary_value;
  listing.upgrade = entry.upgrade_level;
  listing.durability = static_cast<std::int16_t>(entry.durability);
  listing.price = price;
  listing.currency = static_cast<std::int8_t>(currency);
  listing.seller = own_name;
  listing.ends_at = now + kAuctionListingHours * 3600;
  // New listings go in front, so they show on the first page. The local copy is used from here on,
  // not the element in the vector.
  house.listings.insert(house.listings.begin(), listing);
  // The slot is emptied, not removed: the client addresses items by slot number, and erasing the
  // entry would shift all those after it.
  entry = BagEntry{};
  AuctionAnswer answer;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kUsedUp).i16(6, static_cast<std::int16_t>(slot)).i16(8, 0).bytes());
  answer.messages.push_back(status(kDone, listing.id, "Listed " + item_name(listing.item) + " for " + priced(listing)));
  answer.record = "2945 slot " + std::to_string(slot) + " listed as " + std::to_string(listing.id);
  return answer;
}

AuctionAnswer cancel(AuctionHouse& house, DemoBag& bag, const std::string& own_name, std::uint32_t id) {
  DemoListing* listing = find_listing(house, id);
  if (listing == nullptr || listing->seller != own_name) return {{status(kFailed, id, "That is not your auction")}, "2948 " + std::to_string(id) + " refused"};
  // The item goes back before the listing is dropped. An empty answer means that nothing was
  // handed over, so a full bag leaves the auction running.
  Bytes given = give_item(bag, listing->item, static_cast<std::uint64_t>(std::max<std::int16_t>(1, listing->count)), static_cast<std::uint16_t>(listing->durability));
  if (given.empty()) return {{status(kFailed, id, "Your bag is full")}, "2948 bag full"};
  // Copied now because erase_listing ends the life of what listing points to.
  const std::string name = item_name(listing->item);
  erase_listing(house, id);
  return {{std::move(given), status(kDone, id, "Auction cancelled: " + name + " is back in your bag")}, "2948 cancelled " + std::to_string(id)};
}

AuctionAnswer change_price(AuctionHouse& house, const std::string& own_name, const Bytes& m) {
  const auto id = static_cast<std::uint32_t>(value(m, 11));
  const std::int32_t price = value(m, 15);
  const std::int32_t currency = value(m, 19);
  DemoListing* listing = find_listing(house, id);
  if (listing == nullptr || listing->seller != own_name) return {{status(kFailed, id, "That is not your auction")}, "2952 " + std::to_string(id) + " refused"};
  if (price < kAuctionMinimumPrice || price > kMostPrice) return {{status(kFailed, id, "The price must be at least " + grouped(kAuctionMinimumPrice))}, "2952 price refused"};
  listing->price = price;
  // A known currency replaces the old one; with any other value the new price applies in the
  // currency the listing already had.
  if (currency == kGoldCurrency || currency == kContribution || currency == kOathmereCoin) listing->currency = static_cast<std::int8_t>(currency);
  return {{status(kDone, id, "Price changed to " + priced(*listing))}, "2952 " + std::to_string(id) + " now " + std::to_string(price)};
}

// Only checks the offer and replies with a text; nothing is stored and no gold is held back. The
// house's offers list contains bids on the player's own listings, which come from
// offer_on_own_listing.
AuctionAnswer make_offer(AuctionHouse& house, const std::string& own_name, std::uint32_t id, std::int32_t price) {
  DemoListing* listing = find_listing(house, id);
  if (listing == nullptr) return {{status(kFailed, id, "That auction has ended")}, "2950 " + std::to_string(id) + " gone"};
  if (listing->seller == own_name) return {{status(kFailed, id, "You cannot make an offer on your own item")}, "2950 own listing"};
  if (price <= 0 || price > kMostPrice) return {{status(kFailed, id, "That offer is not valid")}, "2950 price refused"};
  return {{status(kDone, id, listing->seller + " will think about your offer of " + grouped(price) + " " + currency_name(listing->currency))},
          "2950 offer " + std::to_string(price) + " on " + std::to_string(id)};
}

// Settles a bid on the player's listing: reply 1 accepts, 3 makes a counter offer, anything else
// declines. An unknown offer id produces a record but no message.
AuctionAnswer answer_offer(AuctionHouse& house, DemoBag& bag, const Bytes& m) {
  const std::int32_t id = value(m, 11);
  const std::int32_t reply = value(m, 15);
  const auto it = std::find_if(house.offers.begin(), house.offers.end(), [id](const DemoOffer& o) { return o.id == id; });
  if (it == house.offers.end()) return {{}, "2951 offer " + std::to_string(id) + " unknown"};
  const DemoOffer offer = *it;
  // The offer is used up whatever the reply, so answering it twice finds nothing the second time.
  // The copy above keeps its data for the messages.
  house.offers.erase(it);
  // May be null: listings that run out are swept away without their offers. Accepting such an
  // offer then ends in the declined branch.
  DemoListing* listing = find_listing(house, offer.listing);
  AuctionAnswer answer;
  answer.messages.push_back(offer_bytes(offer, 3, listing));
  if (reply == 1 && listing != nullptr) {
    if (listing->currency == kGoldCurrency) {
      if (BagEntry* gold = gold_entry(bag)) {
        gold->count += static_cast<std::uint64_t>(offer.price);
        answer.messages.push_back(gold_count_bytes(bag, *gold));
      }
    }
    answer.messages.push_back(status(kDone, offer.listing, offer.buyer + " bought " + item_name(listing->item) + " for " + grouped(offer.price)));
    // Last, because the status text above still reads the listing.
    erase_listing(house, offer.listing);
    answer.record = "2951 offer " + std::to_string(id) + " accepted";
  } else if (reply == 3) {
    answer.messages.push_back(status(kDone, offer.listing, offer.buyer + " turned down your counter offer"));
    answer.record = "2951 offer " + std::to_string(id) + " countered with " + std::to_string(value(m, 19));
  } else {
    answer.messages.push_back(status(kDone, offer.listing, "Offer from " + offer.buyer + " declined"));
    answer.record = "2951 offer " + std::to_string(id) + " declined";
  }
  return answer;
}

AuctionAnswer rate(AuctionHouse& house, std::uint32_t id, std::int32_t stars) {
  const auto it = std::find_if(house.purchases.begin(), house.purchases.end(), [id](const DemoListing& p) { return p.id == id; });
  // One rating per purchase, from 1 to 5. The range test also guards the index below.
  if (it == house.purchases.end() || it->rating != 0 || stars < 1 || stars > 5) {
    return {{status(kFailed, id, "That purchase cannot be rated")}, "2959 " + std::to_string(id) + " refused"};
  }
  it->rating = static_cast<std::uint8_t>(stars);
  // Five stars count in slot 0 and one star in slot 4. A seller without ratings gets a fresh row
  // here.
  ++house.ratings[it->seller][static_cast<std::size_t>(5 - stars)];
  // Both notices are needed: one shows the stars on the purchase, the other the seller's new
  // totals.
  return {{purchases_bytes(house), market_bytes(house)}, "2959 " + std::to_string(id) + " rated " + std::to_string(stars)};
}

// Fills in only what every sample listing needs. The id is handed out later, and the extras are
// set by hand in seed_auction_house.
DemoListing demo(std::int16_t item, std::int32_t price, std::int8_t currency, const char* seller, std::int64_t ends_at) {
  DemoListing l;
  l.item = item;
  l.price = price;
  l.currency = currency;
  l.seller = seller;
  l.ends_at = ends_at;
  return l;
}

}  // namespace

void seed_auction_house(AuctionHouse& house, const std::string& own_name, std::int64_t now) {
  // The flag, not an empty list, decides: a market whose listings have all been sold or have run
  // out is not filled again.
  if (house.seeded) return;
  house.seeded = true;
  // The end of a full listing period, from which the samples subtract different amounts so that
  // their remaining times differ. Two of them count from now instead and have 40 minutes and 5
  // hours left.
  const std::int64_t day = now + kAuctionListingHours * 3600;
  std::vector<DemoListing> listings = {
      demo(kDemoSword, 12'500, kGoldCurrency, kSellerA, day - 600),
      demo(kDemoShield, 2'400, kGoldCurrency, kSellerB, day - 7200),
      demo(kDemoPotion, 45, kContribution, kSellerA, day - 9000),
      demo(kDemoCape, 1'950'000, kGoldCurrency, kSellerB, now + 40 * 60),
      demo(kDemoHelm, 15'499, kGoldCurrency, kSellerA, day - 3600),
      demo(kDemoRing, 120, kOathmereCoin, kSellerB, day - 18000),
      demo(kDemoScroll, 300, kGoldCurrency, kSellerA, day - 20000),
      demo(kDemoStaff, 999'999, kGoldCurrency, kSellerB, now + 5 * 3600),
      demo(kDemoBodice, 850, kContribution, kSellerA, day - 30000),
      demo(kDemoPendant, 60, kOathmereCoin, kSellerA, day - 40000),
      demo(kDemoHeroCape, 4'000'000, kGoldCurrency, kSellerB, day - 50000),
      demo(kDemoSkirt, 1'500, kGoldCurrency, own_name.c_str(), day - 100),
  };
  // These indexes follow the order of the list above: 0 is the sword, 2 the potion, 6 the scroll
  // and 10 the hero cape. A listing inserted before them shifts the extras to other items.
  listings[0].enchant1_kind = 7;  // sharp
  listings[0].enchant1_value = 3;
  listings[0].upgrade = 4;
  listings[0].durability = 900;
  listings[2].count = 20;
  listings[6].count = 5;
  listings[10].epic = true;
  for (DemoListing& l : listings) l.id = house.next_listing++;
  house.listings = std::move(listings);
  house.ratings[kSellerA] = {6, 2, 1, 0, 0};
  house.ratings[kSellerB] = {1, 1, 2, 1, 0};
  DemoListing earlier = demo(kDemoScroll, 280, kGoldCurrency, kSellerA, now);
  // Takes its number from the same counter as the listings, so a purchase and a listing never
  // share an id.
  earlier.id = house.next_listing++;
  earlier.count = 2;
  house.purchases.push_back(earlier);
}

bool is_auction_message(const Bytes& message) {
  // Six bytes cover the message type and the command number read here. The full length is tested
  // only in answer_auction_message, so a recognised command with a wrong size is still answered
  // with a record.
  if (message.size() < 6 || net::get_u32(message.data()) != net::kMsgCommonCommand) return false;
  switch (net::get_u16(message.data() + 4)) {
    case kPage: case kList: case kBuy: case kCancel: case kOffer: case kAnswerOffer: case kChangePrice:
    case kRate: case kOwnData: return true;
    default: return false;
  }
}

AuctionAnswer answer_auction_message(AuctionHouse& house, DemoBag& bag, MailStore& mailbox,
                                     const std::string& own_name, const Bytes& message, std::int64_t now) {
  if (message.size() != net::kCommonCommandSize) return {{}, "auction command of " + std::to_string(message.size()) + " bytes"};
  seed_auction_house(house, own_name, now);
  // Runs before every command, so pages, purchases and price changes see only running auctions.
  std::erase_if(house.listings, [now](const DemoListing& l) { return l.ends_at <= now; });
  const std::uint16_t command = net::get_u16(message.data() + 4);
  // Most commands carry an id at offset 11, but for a page request it is the page and for a new
  // listing the bag slot; those branches read the field again for themselves.
  const auto id = static_cast<std::uint32_t>(value(message, 11));
  switch (command) {
    case kPage:
      return {{page_bytes(house, value(message, 11), now), market_bytes(house)}, "2944 page " + std::to_string(value(message, 11))};
    case kOwnData: return {{purchases_bytes(house)}, "2982 " + std::to_string(house.purchases.size()) + " purchases"};
    case kBuy: return buy(house, bag, mailbox, own_name, id, now);
    case kList: return list_item(house, bag, own_name, message, now);
    case kCancel: return cancel(house, bag, own_name, id);
    case kChangePrice: return change_price(house, own_name, message);
    case kOffer: return make_offer(house, own_name, id, value(message, 15));
    case kAnswerOffer: return answer_offer(house, bag, message);
    case kRate: return rate(house, id, value(message, 15));
    default: return {{}, "auction command " + std::to_string(command) + " not served"};
  }
}

// Stages a bid from another trader on the player's first running listing, which is the newest
// since new ones go in front. Nothing is offered when there is no such listing or when enough
// offers already wait.
AuctionAnswer offer_on_own_listing(AuctionHouse& house, const std::string& own_name, std::int64_t now) {
  seed_auction_house(house, own_name, now);
  const auto own = std::find_if(house.listings.begin(), house.listings.end(),
                                [&](const DemoListing& l) { return l.seller == own_name && l.ends_at > now; });
  if (own == house.listings.end()) return {{}, "offer: the player has no listing"};
  if (house.offers.size() >= kAuctionOffersKept) return {{}, "offer: " + std::to_string(house.offers.size()) + " offers wait"};
  // Four fifths of the price, worked out in 64 bits because four times 2,000,000,000 does not fit
  // in 32. A price of 1,500 gives 1,200; a price of 1 would round down to 0 and is raised to 1.
  DemoOffer offer{house.next_offer++, own->id, kSellerB, std::max(1, static_cast<std::int32_t>(own->price * 4LL / 5))};
  house.offers.push_back(offer);
  return {{offer_bytes(offer, 1, &*own)}, "offer " + std::to_string(offer.id) + " of " + std::to_string(offer.price) + " on " + std::to_string(own->id)};
}

}  // namespace qm::dev_world
