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

// ---- The Sell Item tab.
inline constexpr char kSellItemTab[] = "Sell Item";

// ---- The My Auctions tab.
inline constexpr char kMyAuctionsTab[] = "My Auctions";

// ---- The offer window.
inline constexpr char kOfferReceived[] = "OFFER RECEIVED";

}  // namespace auction_text
