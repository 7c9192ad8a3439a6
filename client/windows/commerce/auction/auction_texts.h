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
inline constexpr char kCardMagicDamage[] = "Magic Damage: ";
inline constexpr char kCardDefenseRatio[] = "Defense Ratio: +{}%";
inline constexpr char kCardAbsorption[] = "Physical Absorption: +{}%";
inline constexpr char kCardRequiredLevel[] = "Req. Level: {}";
inline constexpr char kCardWeight[] = "Weight: {:.1f} stones";
inline constexpr char kCardDurability[] = "Durability: {}/{}";
inline constexpr char kCardUnknownGem[] = "Unknown gem";
inline constexpr char kCardSeller[] = "Seller: {}";
inline constexpr char kCardRating[] = "Rating: {:.1f} / 5";
inline constexpr char kCardNewSeller[] = "New seller";
inline constexpr char kCardPrice[] = "Price: {} {}";

// ---- The modal forms.
inline constexpr char kClickAStar[] = "Click a star";

// ---- The Sell Item tab.
inline constexpr char kSellItemTab[] = "Sell Item";

// ---- The My Auctions tab.
inline constexpr char kMyAuctionsTab[] = "My Auctions";

// ---- The offer window.
inline constexpr char kOfferReceived[] = "OFFER RECEIVED";

}  // namespace auction_text
