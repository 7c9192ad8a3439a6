// The bounty board's player-facing texts, in English; each passes through
// the translation hook before it is drawn.
#pragma once

namespace bounty_text {
inline constexpr const char* kTitle = "Bounty Board";
inline constexpr const char* kBounties = "Bounties";
inline constexpr const char* kPlaceBounty = "Place bounty";
inline constexpr const char* kMine = "Mine";
// Matches the two-step flow of submit_bounty and run_cancel, where the first press only sets a
// deadline and a second press before it passes sends the command.
inline constexpr const char* kConfirm = "Click again to confirm";
// Becomes the status when a board answer reports more own active bounties than the previous one
// did, not at the moment the place command is sent.
inline constexpr const char* kPlaced = "Bounty placed.";
inline constexpr const char* kCancelled = "Bounty cancelled.";
inline constexpr const char* kTargetName = "Target name";
inline constexpr const char* kGoldAmount = "Gold amount";
inline constexpr const char* kClear = "Clear";
inline constexpr const char* kFee = "Fee";
inline constexpr const char* kHunterGets = "The hunter gets";
inline constexpr const char* kMinimum = "Minimum";
inline constexpr const char* kGold = "gold";
inline constexpr const char* kTargetLevel = "Target level";
inline constexpr const char* kYourActive = "Your active bounties";
inline constexpr const char* kOnHisHead = "Bounty on his head";
inline constexpr const char* kTarget = "Target";
inline constexpr const char* kLevel = "Lv.";
inline constexpr const char* kPool = "Pool";
inline constexpr const char* kNoBounties = "No active bounties.";
inline constexpr const char* kLoading = "Loading...";
inline constexpr const char* kOnline = "Online";
inline constexpr const char* kOffline = "Offline";
inline constexpr const char* kYours = "yours";
inline constexpr const char* kSelectTarget = "Select a target";
inline constexpr const char* kHuntersChippedIn = "hunters chipped in";
inline constexpr const char* kYouPut = "you put";
inline constexpr const char* kCancelMine = "Cancel mine";
inline constexpr const char* kAddToBounty = "Add to bounty";
inline constexpr const char* kYourBounties = "Your bounties";
inline constexpr const char* kVuzariv = "Vuzariv";
inline constexpr const char* kZazuvi = "Zazuvi";
inline constexpr const char* kTraveler = "Traveler";
inline constexpr const char* kNoLimits = "bounty board: answer too short for its limits";
// The specifiers must keep their order and types, because snprintf is given a size_t length and
// then two ints, the whole records and the announced ones. An answer of 45 bytes announcing 3
// records reads "holds 1 of 3 records", since (45 - 18) / 27 is 1. Longer wording is cut once it
// outgrows the caller's 96-byte line.
inline constexpr const char* kShortBoard = "bounty board: answer of %zu bytes holds %d of %d records";
inline constexpr const char* kNoIcon = "bounty board: no icon image %s";
}  // namespace bounty_text
