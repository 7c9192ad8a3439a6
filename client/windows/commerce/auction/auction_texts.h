// The auction house's exact texts: currency names and labels, the toasts the
// client writes itself.
#pragma once

namespace auction_text {

// Holds the auction house's wording as constants, so drawing code refers to a name instead of
// repeating a string. Texts with braces are templates: the caller passes values in the order of
// the braces, and adding, removing or reordering a field means changing its callers too. The
// strings last for the whole program, so tables such as the currency list can keep plain pointers
// to them. Some names, kGold among them, also exist in namespace auction with another meaning, so
// auction_text:: must be written out: auction::kGold is a currency code, this one is the word.
inline constexpr char kGold[] = "Gold";
inline constexpr char kEk[] = "EK";
inline constexpr char kMajestic[] = "Majestic";
inline constexpr char kContribution[] = "Contribution";
inline constexpr char kOathmereCoin[] = "Oathmere Coin";
// Stands beside the full name in the currency table. Gold uses its full name for both, while EK
// and Majestic have no short label there.
inline constexpr char kContributionShort[] = "Contrib.";
inline constexpr char kOathmereCoinShort[] = "OC";

inline constexpr char kListRefreshed[] = "Auction list refreshed";
// Takes the minimum as text already grouped by format_grouped_number, not as a bare number.
inline constexpr char kPriceTooLow[] = "The price must be at least {}";
inline constexpr char kOfferSent[] = "Offer sent to {}";
inline constexpr char kCounterOfferSent[] = "Counter offer sent to {}";

// ---- The frame: header, tabs, dropdowns, rating box.
inline constexpr char kTitle[] = "Auction House";
inline constexpr char kBrowseTab[] = "Browse";
inline constexpr char kUnknownBalance[] = "?";
inline constexpr char kYourRating[] = "Your rating";
inline constexpr char kNewSeller[] = "New seller";
// Used for one or two ratings, where a score would say little; kNewSeller covers none at all, and
// kRatingScore takes over from three.
inline constexpr char kNewSellerCount[] = "New seller ({})";
// Score first, then the number of ratings: 4.26 from 12 ratings reads "4.3 (12)". The score has to
// be a floating-point value.
inline constexpr char kRatingScore[] = "{:.1f} ({})";
inline constexpr char kBadgeMost[] = "9";
inline constexpr char kThousands[] = "{}K";
// The two fields touch, so a decimal part must bring its own point, as kTenths does: "1" and ".5"
// read "1.5M", and an empty second part reads "1M".
inline constexpr char kMillions[] = "{}{}M";
inline constexpr char kTenths[] = ".{}";
// The second number is padded to two digits, so 2 and 5 read "2h 05m" and the text doesn't jump in
// width as minutes drop below ten. kMinutesLeft does the same with seconds.
inline constexpr char kHoursLeft[] = "{}h {:02}m";
inline constexpr char kMinutesLeft[] = "{}m {:02}s";

// ---- The Browse tab.
inline constexpr char kSearchPlaceholder[] = "Search item or seller...";
inline constexpr char kSearchClear[] = "x";
inline constexpr char kAllTypes[] = "All types";
inline constexpr char kNoAuctions[] = "No auctions available";
inline constexpr char kNoMatch[] = "No items match the filter";
inline constexpr char kYouBadge[] = "YOU";
inline constexpr char kRefresh[] = "R";
inline constexpr char kItemCount[] = "{} items";
inline constexpr char kPageOf[] = "{} / {}";
inline constexpr char kPreviousPage[] = "<";
inline constexpr char kNextPage[] = ">";
inline constexpr char kPickAnItem[] = "Pick an item";
inline constexpr char kQuantity[] = "Quantity";
inline constexpr char kQuantityValue[] = "x{}";
inline constexpr char kEndurance[] = "Endurance";
inline constexpr char kEnduranceValue[] = "{}/{}";
inline constexpr char kGem[] = "Gem";
// Nothing separates the two fields, so a space or unit has to come with the second value.
inline constexpr char kGemBonus[] = "+{}{}";
inline constexpr char kLevel[] = "Level";
inline constexpr char kRequiredStr[] = "Required Str";
inline constexpr char kSeller[] = "Seller";
inline constexpr char kEndsIn[] = "Ends in";
inline constexpr char kModify[] = "Modify";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kOffer[] = "Offer";
inline constexpr char kBuy[] = "Buy";
// The hover card.
inline constexpr char kCardDamage[] = "Damage: ";
// Like kCardDamage, this has no field and ends in a space: the value must be put after it, and
// trimming the space would join the two.
inline constexpr char kCardMagicDamage[] = "Magic Damage: ";
// The plus and percent signs belong to the text, so the value is passed as a bare number: 12 reads
// "+12%".
inline constexpr char kCardDefenseRatio[] = "Defense Ratio: +{}%";
inline constexpr char kCardAbsorption[] = "Physical Absorption: +{}%";
inline constexpr char kCardRequiredLevel[] = "Req. Level: {}";
// Expects a floating-point value, shown with one decimal: 12.34 reads "12.3 stones".
inline constexpr char kCardWeight[] = "Weight: {:.1f} stones";
inline constexpr char kCardDurability[] = "Durability: {}/{}";
inline constexpr char kCardUnknownGem[] = "Unknown gem";
inline constexpr char kCardRating[] = "Rating: {:.1f} / 5";
inline constexpr char kCardPrice[] = "Price: {} {}";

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
// The minus sign is part of the text, so a discount of 20 is passed as a positive number and reads
// "-20%".
inline constexpr char kDiscount[] = "-{}%";
inline constexpr char kOfferNote[] = "The seller can accept, decline or make a counter offer.";
inline constexpr char kCounterNote[] = "The buyer can accept it or decline it.";
inline constexpr char kChangePriceNote[] = "Same item, same time left: only the price changes.";
inline constexpr char kKeepIt[] = "Keep it";
inline constexpr char kLater[] = "Later";
inline constexpr char kSendOffer[] = "Send offer";
inline constexpr char kConfirm[] = "Confirm";
inline constexpr char kCancelAuction[] = "Cancel auction";
inline constexpr char kSendRating[] = "Send rating";
inline constexpr char kSendCounter[] = "Send counter";

// ---- The Sell Item tab.
inline constexpr char kSellItemTab[] = "Sell Item";
// Written in mixed case because the Sell Item tab passes it through to_upper_title; kPriceLabel is
// drawn as it stands and so is spelled in capitals.
inline constexpr char kYourBag[] = "Your Bag";
inline constexpr char kClickToSell[] = "Click an item to sell it";
// No trailing space: the form measures this text and starts the amount 4 pixels after it, so a new
// wording needs no change there.
inline constexpr char kLowestNow[] = "Lowest now:";
// Also shown when the only matching listings are the player's own, have run out, or are not among
// the records the model holds.
inline constexpr char kNobodySells[] = "Nobody sells this right now";
// Fills the empty item tile of the form while nothing is chosen.
inline constexpr char kUnknownItemMark[] = "?";
inline constexpr char kPickFromBag[] = "Pick an item from your bag";
inline constexpr char kPriceLabel[] = "PRICE";
inline constexpr char kTypeAPrice[] = "Type a price";
// Receives an amount already shortened to text by format_compact_amount.
inline constexpr char kQuickAmount[] = "+{}";
// Its button sends amount 0, which apply_quick_amount takes as an order to empty the price.
inline constexpr char kClear[] = "Clear";
inline constexpr char kListingTime[] = "Listing time";
inline constexpr char kHours[] = "{} h";
inline constexpr char kUnknownHours[] = "-";
// Chosen for a percentage of 0 or more, so 0 still reads "Fee (0%)"; a negative one falls back to
// the plain kFee.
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
inline constexpr char kCounterOfferTitle[] = "COUNTER-OFFER";
// Its own currency names by code; any other code reads as the first.
inline constexpr const char* kOfferCurrencyNames[5] = {"Gold", "EK", "Majestic", "Contrib", "OC"};
// Three fields in the order of the sentence: who offers, how much, and in which currency.
inline constexpr char kNameOffersPrice[] = "{} offers {} {}";
inline constexpr char kOfferItem[] = "for: {}";
inline constexpr char kCounterPrice[] = "Counter price:";
inline constexpr char kAdjustedPriceTo[] = "{} adjusted price to";
inline constexpr char kPriceAndCurrency[] = "{} {}";
// Same word as kAccept of the My Auctions tab, but a separate constant, so changing one leaves the
// other as it is. The same goes for kOfferDecline and kDecline.
inline constexpr char kOfferAccept[] = "Accept";
inline constexpr char kOfferCounter[] = "Counter";
inline constexpr char kOfferDecline[] = "Decline";

}  // namespace auction_text
