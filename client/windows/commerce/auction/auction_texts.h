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


}  // namespace auction_text
