// Every text the Fisherman window shows, in one place.
#pragma once

namespace fisherman_text {

// These labels serve in several places: kBuy is a menu option, a page title and the button that
// sends the purchase. In the texts below, format_fields fills each {} in order, so a new wording
// has to keep their number and sequence.
inline constexpr char kBuy[] = "Buy";
inline constexpr char kSell[] = "Sell";
inline constexpr char kUpgrade[] = "Upgrade";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kBack[] = "Back";
// Indexed by shop_tab, which is also compared with each entry's currency, so the order must follow
// the currency numbers.
inline constexpr const char* kTabs[3] = {"Gold", "Coins", "Contribution"};

inline constexpr char kNothingForSale[] = "Nothing for sale here today.";
inline constexpr char kUnknownName[] = "?";
inline constexpr char kBaitHint[] = "Double-click it in your bag and click on the water to fish.";
// Takes the rod's catch bonus first, then its maximum durability as the number of casts.
inline constexpr char kRodHint[] = "Catch chance +{}% when you pull the fish. {} casts, then the rod breaks.";
// Shared by the shop and upgrade pages; takes the buff's name, its effect and its length in
// minutes.
inline constexpr char kBuffHint[] = "{}: {} ({} min)";
inline constexpr char kFoodHint[] = "Restores a little HP. The Fisherman won't buy it back.";
inline constexpr char kQuantity[] = "Quantity";
inline constexpr char kMinus[] = "-";
inline constexpr char kPlus[] = "+";
// The trailing space is the only gap between this word and the amount, which starts where the
// label ends.
inline constexpr char kTotal[] = "Total ";
inline constexpr char kYouHave[] = "You have ";

inline constexpr char kSellHint[] = "Drag a fish here, or pick one below.";
inline constexpr char kNoFish[] = "You have no fish to sell.";
inline constexpr char kCountMark[] = "x{}";
inline constexpr char kBoughtHere[] = "bought here";
inline constexpr char kGoldWord[] = " Gold";
inline constexpr char kSelectedLine[] = "{} x{} = ";
inline constexpr char kSellOne[] = "Sell 1";
inline constexpr char kSellAll[] = "Sell all";
inline constexpr char kPickFish[] = "Pick a fish to sell it.";
inline constexpr char kAllFish[] = "All fish: ";
inline constexpr char kSellEvery[] = "Sell every fish";

inline constexpr char kNoBuyBack[] = "I don't buy back the fish I sold you.";
// Shown in the status line under the window; the next text goes out as an event message for the
// same refusal, where it has to name the speaker.
inline constexpr char kOnlyFish[] = "I only buy fish.";
inline constexpr char kOnlyFishEvent[] = "The Fisherman only buys fish.";
inline constexpr char kBought[] = "You bought {} {}.";
inline constexpr char kSold[] = "You sold {} fish.";
inline constexpr char kCombined[] = "Success! {}";
inline constexpr char kTryAgain[] = "Try again";
inline constexpr char kSomeItem[] = "item";

inline constexpr char kNoRecipes[] = "No recipes today.";
inline constexpr char kReady[] = "Ready";
inline constexpr char kFish[] = "Fish";
inline constexpr char kMaterials[] = "Materials";
// Held against needed, with held capped at the need: seven fish for a need of two read 2/2.
inline constexpr char kHeld[] = "{}/{}";
inline constexpr char kSuccess[] = "Success ";
inline constexpr char kChance[] = "{}%";
inline constexpr char kFee[] = "Fee";
inline constexpr char kCombine[] = "Combine";
inline constexpr char kCombining[] = "Combining...";
inline constexpr char kFailNote[] = "If it fails, the materials and the fee are lost; the fish come back.";
// The amounts are passed as gold, coins, contribution, so the three placeholders cannot trade
// places.
inline constexpr char kBalances[] = "Gold {}   Coins {}   Contribution {}";

}  // namespace fisherman_text
