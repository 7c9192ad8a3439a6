// The auction house's exact texts: currency names and labels, the toasts the
// client writes itself.
#pragma once

namespace auction_text {

inline constexpr char kGold[] = "Gold";
inline constexpr char kEk[] = "EK";
inline constexpr char kMajestic[] = "Majestic";
inline constexpr char kContribution[] = "Contribution";
inline constexpr char kOathmereCoin[] = "Oathmere Coin";
inline constexpr char kContributionShort[] = "Contrib.";
inline constexpr char kOathmereCoinShort[] = "OC";

inline constexpr char kListRefreshed[] = "Auction list refreshed";
inline constexpr char kPriceTooLow[] = "The price must be at least {}";
inline constexpr char kOfferSent[] = "Offer sent to {}";
inline constexpr char kCounterOfferSent[] = "Counter offer sent to {}";

// ---- The frame: header, tabs, dropdowns, rating box.
inline constexpr char kTitle[] = "Auction House";

// ---- The Browse tab.
inline constexpr char kSearchPlaceholder[] = "Search item or seller...";

// ---- The modal forms.
inline constexpr char kClickAStar[] = "Click a star";
// Rating labels by star count 0..5.
inline constexpr const char* kRatingLabels[6] = {kClickAStar, "Bad", "Poor", "OK", "Good", "Excellent"};
// Titles by form kind 1..6.
inline constexpr const char* kModalTitles[7] = {
    "", "Confirm purchase", "Make an offer", "Change price", "Cancel auction", "Rate the seller",
    "Counter offer"};
inline constexpr char kToCounterParty[] = "to {} (offered {})";
inline constexpr char kBoughtFrom[] = "Bought from {}";
inline constexpr char kYourAuction[] = "Your auction";
inline constexpr char kSellerIs[] = "Seller: {}";
inline constexpr char kPriceRow[] = "Price";
inline constexpr char kYouHave[] = "You have";
inline constexpr char kAfterBuying[] = "After buying";
inline constexpr char kNotEnough[] = "Not enough {}";
inline constexpr char kSentToMailBox[] = "The item is sent to your Mail Box.";
inline constexpr char kHowWasBuying[] = "How was buying from {}?";
inline constexpr char kCancelQuestion[] =
    "Take this item off the Auction House? It comes back to you and nobody can buy it anymore.";
inline constexpr char kAskingPrice[] = "Asking price";
inline constexpr char kDiscount[] = "-{}%";
inline constexpr char kOfferNote[] = "The seller can accept, decline or make a counter offer.";
inline constexpr char kCounterNote[] = "The buyer can accept it or decline it.";
inline constexpr char kChangePriceNote[] = "Same item, same time left: only the price changes.";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kKeepIt[] = "Keep it";
inline constexpr char kLater[] = "Later";
inline constexpr char kBuy[] = "Buy";
inline constexpr char kSendOffer[] = "Send offer";
inline constexpr char kConfirm[] = "Confirm";
inline constexpr char kCancelAuction[] = "Cancel auction";
inline constexpr char kSendRating[] = "Send rating";
inline constexpr char kSendCounter[] = "Send counter";

// ---- The Sell Item tab.
inline constexpr char kSellItemTab[] = "Sell Item";
inline constexpr char kYourBag[] = "Your Bag";
inline constexpr char kClickToSell[] = "Click an item to sell it";
inline constexpr char kLowestNow[] = "Lowest now:";
inline constexpr char kNobodySells[] = "Nobody sells this right now";
inline constexpr char kUnknownItemMark[] = "?";
inline constexpr char kPickFromBag[] = "Pick an item from your bag";
inline constexpr char kPriceLabel[] = "PRICE";
inline constexpr char kTypeAPrice[] = "Type a price";
inline constexpr char kQuickAmount[] = "+{}";
inline constexpr char kClear[] = "Clear";
inline constexpr char kListingTime[] = "Listing time";
inline constexpr char kHours[] = "{} h";
inline constexpr char kUnknownHours[] = "-";
inline constexpr char kFeePercent[] = "Fee ({}%)";
inline constexpr char kFee[] = "Fee";
inline constexpr char kYouReceive[] = "You receive";
inline constexpr char kSellNote[] =
    "The money arrives by mail when it sells. If nobody buys it in time, the item comes back to you.";
inline constexpr char kListItem[] = "List Item";

// ---- The My Auctions tab.
inline constexpr char kMyAuctionsTab[] = "My Auctions";
inline constexpr char kOffersOnYourItems[] = "Offers On Your Items";
inline constexpr char kNoOffers[] = "No offers right now";
inline constexpr char kNameOffers[] = "{} offers";
inline constexpr char kOfferFor[] = "Offer for {}";
inline constexpr char kDecline[] = "Decline";
inline constexpr char kCounterOfferButton[] = "Counter offer";
inline constexpr char kAccept[] = "Accept";
inline constexpr char kYourAuctions[] = "Your Auctions";
inline constexpr char kOnSale[] = "{} on sale";
inline constexpr char kNothingOnSale[] = "You have nothing on sale";
inline constexpr char kOfferWaiting[] = "offer waiting";
inline constexpr char kYourPurchases[] = "Your Purchases";
inline constexpr char kToRate[] = "{} to rate";
inline constexpr char kNothingBought[] = "You have not bought anything yet";
inline constexpr char kRateSellerButton[] = "Rate seller";
inline constexpr char kYouRated[] = "You rated";
inline constexpr char kMyAuctionsNote[] =
    "Sold items pay you by mail (after the fee). Items nobody buys come back by mail.";

// ---- The offer window.
inline constexpr char kOfferReceived[] = "OFFER RECEIVED";

}  // namespace auction_text
