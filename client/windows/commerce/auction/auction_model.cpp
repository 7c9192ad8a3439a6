// The auction house's handlers and requests; every request is the common
// command with the player's tile and three values.
#include "client/windows/commerce/auction/auction_model.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "client/net/messages.h"
#include "client/windows/commerce/auction/auction_texts.h"

namespace auction {
namespace {

// Only the first {} is replaced: "Sent to {}" with "Ann" gives "Sent to Ann". A pattern without
// one comes back unchanged.
std::string fill(std::string_view pattern, const std::string& value) {
  std::string text(pattern);
  if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

// The parameter names are the byte offsets of the values. Each takes four bytes, so they fill 11
// to 14, 15 to 18 and 19 to 22 without a gap. Negative values keep their bit pattern through the
// unsigned cast.
void AuctionHouseModel::send_command(std::uint16_t command, std::int32_t v11, std::int32_t v15,
                                     std::int32_t v19) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  make_common_command(message.data(), command, host_.tile_x(), host_.tile_y(), 0);
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(v11));
  qm::shared::net::put_u32(message.data() + 15, static_cast<std::uint32_t>(v15));
  qm::shared::net::put_u32(message.data() + 19, static_cast<std::uint32_t>(v19));
  host_.send(message.data(), message.size());
}

void AuctionHouseModel::request_page(std::int32_t wanted) {
  // The wanted page is stored before the reply comes; on_listing_page then overwrites it with the
  // page the server really sent.
  page = wanted;
  send_command(kAskPage, wanted, 1, 0);
}

void AuctionHouseModel::request_own_data() { send_command(kAskOwnData, 0, 0, 0); }

void AuctionHouseModel::send_list_item(std::int32_t slot, std::int32_t price, std::int32_t currency) {
  // The comparison is made in 64 bits because the cap is a 64-bit constant, and the result always
  // fits 32 bits again. A price of 2,100,000,000 is sent as 2,000,000,000, whatever the currency.
  send_command(kAskList, slot, static_cast<std::int32_t>(std::min<std::int64_t>(price, kMostGold)), currency);
}

void AuctionHouseModel::send_buy(const AuctionListing& listing) {
  send_command(kAskBuy, static_cast<std::int32_t>(listing.listing_id), 0, 0);
  // The listing is remembered so on_status can match the purchase notice to it and ask for a
  // rating. There is one slot, so a second purchase replaces the first.
  pending_purchase_id = listing.listing_id;
  pending_purchase = listing;
}

void AuctionHouseModel::send_cancel(std::uint32_t listing_id) {
  send_command(kAskCancel, static_cast<std::int32_t>(listing_id), 0, 0);
}

void AuctionHouseModel::send_offer(const AuctionListing& listing, std::int32_t price) {
  send_command(kAskOffer, static_cast<std::int32_t>(listing.listing_id),
               static_cast<std::int32_t>(std::min<std::int64_t>(price, kMostGold)), 0);
  // The toast confirms the sending; it does not wait for the server's answer.
  show_toast(fill(auction_text::kOfferSent, listing.seller), true);
}

void AuctionHouseModel::send_answer(std::int32_t offer_id, std::int32_t answer, std::int32_t counter_price) {
  // A counter price travels only with answer 3; for the others the last value is forced to 0.
  send_command(kAskAnswerOffer, offer_id, answer, answer == 3 ? counter_price : 0);
}

void AuctionHouseModel::send_change_price(std::uint32_t listing_id, std::int32_t price, std::int32_t currency) {
  send_command(kAskChangePrice, static_cast<std::int32_t>(listing_id),
               static_cast<std::int32_t>(std::min<std::int64_t>(price, kMostGold)), currency);
}

void AuctionHouseModel::send_rating(std::uint32_t listing_id, std::int32_t stars) {
  send_command(kAskRate, static_cast<std::int32_t>(listing_id), stars, 0);
}

void AuctionHouseModel::reset() {
  records.clear();
  page = 0;
  total = 0;
  page_arrived_ms = 0;
  selected_id = 0;
  filter_dirty = false;
  sorting_by_seller = false;
  offers.clear();
  purchases.clear();
  // The id index is cleared along with the offers, or add_offer and remove_offer would work from
  // ids that no longer have an entry.
  offer_ids_.clear();
  ratings.clear();
  rating_order_.clear();
  // The places hold iterators into rating_order_, so the two must be emptied together.
  rating_places_.clear();
  sellers_shown_.clear();
  market = MarketSettings{};
  pending_purchase_id = 0;
  pending_purchase = AuctionListing{};
  rating_wanted = false;
  rating_for = AuctionListing{};
  toast = AuctionToast{};
}

void AuctionHouseModel::show_toast(std::string text, bool success) {
  toast = AuctionToast{std::move(text), success, host_.now_ms()};
}

void AuctionHouseModel::on_listing_page(const qm::common::MessageReader& message) {
  ListingPage received = read_listing_page(message);
  records = std::move(received.records);
  total = received.total;
  page = received.page;
  page_arrived_ms = host_.now_ms();
  filter_dirty = true;
  // This reads records, so it has to follow their replacement above.
  note_sellers_shown();
  // The selection survives a refresh when its listing is still on the page. Otherwise it moves to
  // the first listing, or to 0 on an empty page.
  const bool kept = std::any_of(records.begin(), records.end(), [&](const AuctionListingRecord& r) {
    return auction_listing_from_record(r).listing_id == selected_id;
  });
  if (!kept || selected_id == 0) {
    selected_id = records.empty() ? 0 : auction_listing_from_record(records.front()).listing_id;
  }
}

void AuctionHouseModel::on_status(const qm::common::MessageReader& message) {
  const StatusNotice notice = read_status(message);
  // Any status other than failed is shown as a success.
  show_toast(notice.text, notice.status != kStatusFailed);
  if (notice.status == kStatusPurchased) {
    // The rating form is asked for only when the notice names the remembered listing and the
    // seller is not the player.
    if (pending_purchase_id != 0 &&
        static_cast<std::uint32_t>(notice.listing_id) == pending_purchase_id &&
        !host_.is_own_name(pending_purchase.seller)) {
      rating_wanted = true;
      rating_for = pending_purchase;
    }
    pending_purchase_id = 0;
    request_own_data();
  }
  // The current page is asked for again, since the action may have changed what is listed.
  if (notice.status != kStatusFailed) request_page(page);
}

void AuctionHouseModel::remove_offer(std::int32_t offer_id) {
  // The index answers for unknown ids, so the deque is scanned only when the offer is really
  // there.
  if (offer_ids_.erase(offer_id) == 0) return;
  std::erase_if(offers, [&](const AuctionOfferEntry& o) { return o.offer_id == offer_id; });
}

void AuctionHouseModel::add_offer(AuctionOfferEntry offer) {
  // An offer sent again under the same id replaces the old entry and moves to the back, so no id
  // appears twice.
  remove_offer(offer.offer_id);
  offer_ids_.insert(offer.offer_id);
  offers.push_back(std::move(offer));
  // One offer is added at a time, so dropping a single one restores the cap: the 101st pushes out
  // the oldest, and its id goes with it.
  if (offers.size() > kMostKeptOffers) {
    offer_ids_.erase(offers.front().offer_id);
    offers.pop_front();
  }
}

void AuctionHouseModel::on_offer(const qm::common::MessageReader& message) {
  OfferNotice notice = read_offer(message);
  switch (notice.kind) {
    case 1: add_offer(std::move(notice.offer)); break;
    case 3:
    case 4:
      std::erase_if(offers, [&](const AuctionOfferEntry& o) {
        // Settling one offer also clears the others on the same listing. The index is updated
        // inside the predicate so it stays in step with the deque.
        const bool settled = o.offer_id == notice.offer.offer_id || o.listing_id == notice.offer.listing_id;
        if (settled) offer_ids_.erase(o.offer_id);
        return settled;
      });
      request_page(page);
      break;
    default: break;
  }
}

void AuctionHouseModel::on_market_info(const qm::common::MessageReader& message) {
  MarketInfo info = read_market_info(message);
  market.fee_percent = info.fee_percent;
  market.listing_hours = info.listing_hours;
  // The minimum is kept at 1 or more, even if the server sends 0 or less.
  market.minimum_price = std::max(1, info.minimum_price);
  for (auto& [name, rating] : info.ratings) {
    note_rating_written(name);
    ratings[name] = rating;
  }
  // Trimming waits until the whole batch is written, so every name in it already has its new place
  // in the order.
  if (ratings.size() > kMostKeptRatings) trim_ratings();
  if (sorting_by_seller) filter_dirty = true;
}

void AuctionHouseModel::note_rating_written(const std::string& name) {
  const auto place = rating_places_.find(name);
  if (place != rating_places_.end()) {
    // Splicing moves the node without invalidating its iterator, so rating_places_ needs no
    // update. With the order A, B, C, writing A again gives B, C, A.
    rating_order_.splice(rating_order_.end(), rating_order_, place->second);
    return;
  }
  rating_order_.push_back(name);
  rating_places_.emplace(name, std::prev(rating_order_.end()));
}

void AuctionHouseModel::note_sellers_shown() {
  sellers_shown_.clear();
  for (const AuctionListingRecord& record : records) sellers_shown_.push_back(auction_listing_from_record(record).seller);
  for (const AuctionListing& purchase : purchases) sellers_shown_.push_back(purchase.seller);
  // trim_ratings uses a binary search on this list, which needs it sorted. A seller appearing
  // twice does no harm there.
  std::sort(sellers_shown_.begin(), sellers_shown_.end());
}

void AuctionHouseModel::trim_ratings() {
  // Each name is looked at once at most: a drawn one goes to the back, so the
  // loop ends even when every name left is drawn.
  for (std::size_t looked = rating_order_.size(); looked > 0 && ratings.size() > kMostKeptRatings; --looked) {
    const std::string& name = rating_order_.front();
    if (host_.is_own_name(name) || std::binary_search(sellers_shown_.begin(), sellers_shown_.end(), name)) {
      rating_order_.splice(rating_order_.end(), rating_order_, rating_order_.begin());
      continue;
    }
    ratings.erase(name);
    rating_places_.erase(name);
    // The name refers to the front node's string, so the node is removed last, after both maps
    // have been searched with it.
    rating_order_.pop_front();
  }
}

std::vector<std::int32_t> AuctionHouseModel::listings_with_offers() const {
  std::vector<std::int32_t> ids;
  ids.reserve(offers.size());
  for (const AuctionOfferEntry& offer : offers) ids.push_back(offer.listing_id);
  // Sorted for binary search. A listing with two offers appears twice, so the size counts offers,
  // not listings.
  std::sort(ids.begin(), ids.end());
  return ids;
}

void AuctionHouseModel::on_purchases(const qm::common::MessageReader& message) {
  purchases = read_purchases(message);
  // Unrated purchases move to the front, and each group keeps the server's order: ratings 4, 0, 5,
  // 0 become 0, 0, 4, 5.
  std::stable_partition(purchases.begin(), purchases.end(),
                        [](const AuctionListing& p) { return p.my_rating == 0; });
  note_sellers_shown();
}

SellerRating AuctionHouseModel::seller_rating(const std::string& name) const {
  // A find is used because this method is const and a lookup must not add an entry; an unknown
  // name gets a default rating.
  const auto it = ratings.find(name);
  return it != ratings.end() ? it->second : SellerRating{};
}

float AuctionHouseModel::seller_score(const std::string& name) const {
  const SellerRating rating = seller_rating(name);
  std::int64_t k = 0;
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < rating.stars.size(); ++i) {
    k += rating.stars[i];
    // The first slot counts five-star votes, the next four-star and so on. Two fives and one four
    // give a sum of 14 over 3 votes, about 4.67.
    sum += static_cast<std::int64_t>(5 - i) * rating.stars[i];
  }
  // Below three votes there is no score, shown by -1. This also keeps the division away from zero.
  if (k < 3) return -1.0f;
  return static_cast<float>(sum) / static_cast<float>(k);
}

std::int32_t AuctionHouseModel::seconds_left(const AuctionListingRecord& record) const {
  // Time is counted from the page's arrival and never runs backwards if the clock does. A record
  // with 100 seconds left shows 98 after 2,500 ms, because part seconds are dropped.
  const std::int64_t elapsed = std::max<std::int64_t>(0, host_.now_ms() - page_arrived_ms) / 1000;
  return static_cast<std::int32_t>(std::max<std::int64_t>(0, record_seconds_left(record) - elapsed));
}

std::int64_t AuctionHouseModel::currency_balance(std::int32_t code) const {
  switch (code) {
    case kGold: {
      const std::int64_t gold = host_.gold_held();
      // Unknown gold becomes exactly -1 and known gold is capped at kMostGold. An unrecognised
      // currency code also yields -1, which purchase_affordable reads as unknown.
      return gold < 0 ? -1 : std::min(gold, kMostGold);
    }
    case kContribution: return host_.contribution_held();
    case kOathmereCoin: return host_.coins_held();
    default: return -1;
  }
}

}  // namespace auction
