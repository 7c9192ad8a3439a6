// The auction house's modal forms: what opening, submitting and closing
// purchase, offer, change-price, cancel, rating and counter-offer forms do,
// and the answers to the offers kept for the player's listings.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>

#include "client/assets/clock.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/auction/auction_amounts.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/world/notify/party_notices.h"

namespace {

// These codes go out unchanged as the middle value of the answer request. The counter code has to
// stay 3, because send_answer tests for that number before it passes a price on.
constexpr std::int32_t kAnswerAccept = 1;
constexpr std::int32_t kAnswerDecline = 2;
constexpr std::int32_t kAnswerCounter = 3;

// A form's price text is bound to the text box while the form is open; the
// box is let go first so its end does not write an old text back into it.
void release_box_of(std::string& text) {
  if (text_input_manager::instance().is_bound_to(text)) text_input_manager::end_input();
}

}  // namespace

bool DialogBox_AuctionHouse::is_player_name(const std::string& name) const {
  // The null test comes before the dereference of game, so with no game or an empty name the
  // answer is simply no.
  return !name.empty() && game != nullptr && ::is_own_name(*game, name);
}

const auction::AuctionListingRecord* DialogBox_AuctionHouse::page_record(
    std::uint32_t listing_id) const {
  // Only the page now held is searched. Callers test the result for null, since an offer can name
  // a listing that is not on that page.
  return auction::find_listing_record(model.records, listing_id);
}

// The listing must not be a reference into modal itself, because modal is reset before the listing
// is copied.
void DialogBox_AuctionHouse::open_modal(auction::AuctionModalKind kind,
                                        const auction::AuctionListing& listing) {
  release_box_of(modal.price_text);
  modal = auction::AuctionModal{};
  modal.kind = kind;
  modal.listing = listing;
  // The currency choice starts at the listing's own, so a price change sent without touching it
  // keeps the currency.
  modal.listing.chosen_currency = listing.currency;
  modal.opened_ms = qm::shared::get_time_ms();
  // Other kinds start with an empty price text; counter_offer fills its own after this call.
  if (kind == auction::kMakeOffer) {
    modal.price_text = auction::amount_text(auction::offer_prefill(listing.price));
  } else if (kind == auction::kChangePrice) {
    modal.price_text = auction::amount_text(listing.price);
  }
  open_dropdown = auction::kNoDropdown;
}

void DialogBox_AuctionHouse::close_modal() {
  release_box_of(modal.price_text);
  modal = auction::AuctionModal{};
}

// A negative balance means unknown and does not block the purchase. With a price of 500, a balance
// of 499 fails, while 500 and -1 both pass.
bool DialogBox_AuctionHouse::purchase_affordable() const {
  const std::int64_t balance = model.currency_balance(modal.listing.currency);
  return balance < 0 || balance >= modal.listing.price;
}

// A return leaves the form open for the player to correct; a break sends the request and falls
// through to close_modal.
void DialogBox_AuctionHouse::submit_modal() {
  const std::int32_t amount = static_cast<std::int32_t>(auction::read_amount(modal.price_text));
  // This refers into modal, so close_modal, which resets it, has to run after the last use.
  const auction::AuctionListing& listing = modal.listing;
  switch (modal.kind) {
    case auction::kConfirmPurchase:
      if (!purchase_affordable()) return;
      model.send_buy(listing);
      break;
    case auction::kMakeOffer:
      if (amount <= 0) return;
      model.send_offer(listing, amount);
      break;
    case auction::kChangePrice:
      if (amount <= 0) return;
      model.send_change_price(listing.listing_id, amount, listing.chosen_currency);
      break;
    case auction::kCancelAuction:
      model.send_cancel(listing.listing_id);
      break;
    case auction::kRateSeller:
      // Zero means no star has been picked yet. Higher values are capped at 5 before sending.
      if (listing.my_rating <= 0) return;
      model.send_rating(listing.listing_id, std::min(listing.my_rating, 5));
      break;
    case auction::kCounterOffer:
      if (amount <= 0) return;
      model.send_answer(modal.offer_id, kAnswerCounter, amount);
      // The offer leaves the local list at once, without waiting for the server's reply.
      model.remove_offer(modal.offer_id);
      disable_dialog(kOfferWindowId);
      show_toast(format_fields(auction_text::kCounterOfferSent, {modal.name}), true);
      break;
    default:
      return;
  }
  close_modal();
}

void DialogBox_AuctionHouse::apply_discount(std::int32_t percent) {
  // The discount is taken from the listing's price, not from the typed text, so pressing it
  // repeatedly does not compound.
  modal.price_text = auction::amount_text(auction::discounted_price(modal.listing.price, percent));
  text_input_manager& box = text_input_manager::instance();
  if (box.is_bound_to(modal.price_text)) box.set_text(modal.price_text);
}

void DialogBox_AuctionHouse::answer_offer(std::int32_t offer_id, std::int32_t answer) {
  model.send_answer(offer_id, answer, 0);
  model.remove_offer(offer_id);
  disable_dialog(kOfferWindowId);
}

void DialogBox_AuctionHouse::accept_offer(std::int32_t offer_id) {
  answer_offer(offer_id, kAnswerAccept);
}

void DialogBox_AuctionHouse::decline_offer(std::int32_t offer_id) {
  answer_offer(offer_id, kAnswerDecline);
}

void DialogBox_AuctionHouse::counter_offer(std::int32_t offer_id) {
  const auto offer = std::find_if(model.offers.begin(), model.offers.end(),
                                  [&](const auction::AuctionOfferEntry& o) { return o.offer_id == offer_id; });
  if (offer == model.offers.end()) return;
  // The entry is copied so the steps below do not depend on the offer staying in the list.
  const auction::AuctionOfferEntry entry = *offer;
  auction::AuctionListing listing;
  if (const auto* on_page = page_record(static_cast<std::uint32_t>(entry.listing_id))) {
    listing = auction::auction_listing_from_record(*on_page);
  } else {
    // Off the page the asking price is unknown (0), so the form starts at the offer.
    listing.listing_id = static_cast<std::uint32_t>(entry.listing_id);
    listing.currency = entry.currency;
  }
  open_modal(auction::kCounterOffer, listing);
  // These fields are set after open_modal because it replaces the whole modal and would wipe them.
  modal.offer_id = entry.offer_id;
  modal.offered_price = entry.price;
  modal.name = entry.name;
  modal.price_text = auction::amount_text(auction::counter_prefill(entry.price, listing.price));
}
