// Texts of the quest officer window, as the player reads them.
#pragma once

namespace quest_officer_text {

inline constexpr char kBoardTitle[] = "QUESTS";
inline constexpr char kBoardTitlePrefix[] = "QUESTS - ";
inline constexpr char kOfferTitle[] = "NEW QUEST";
inline constexpr char kClaimTitle[] = "QUEST COMPLETED!";
// Filled with the level index plus one, so the first tab reads "Level 1".
inline constexpr char kLevel[] = "Level {}";
// Takes the completed count first, then the number needed.
inline constexpr char kProgress[] = "Progress: {}/{} completed";
// Minutes, then seconds, each padded to two digits: 65 seconds gives 01:05.
inline constexpr char kTimer[] = "Next Level Timer: {:02}:{:02}";
// Count before name; the draw code passes the values in that order, so changing the placeholders
// means changing the calls too.
inline constexpr char kKill[] = "Kill {} {}";
inline constexpr char kSelectHint[] = "Select a quest from the list above";
inline constexpr char kSelected[] = "Selected Quest:";
inline constexpr char kSelectedKill[] = "  Kill {} {}";
inline constexpr char kSelectedMap[] = "  Map: {}";
inline constexpr char kContribution[] = "  +{} Contribution";
inline constexpr char kRewards[] = "Rewards:";
// The leading blanks indent the line under its heading. The letter is part of the text and stays
// the same when another reward is absent.
inline constexpr char kRewardA[] = "  A: {}";
inline constexpr char kRewardB[] = "  B: {}";
inline constexpr char kRewardGold[] = "  C: {} Gold";
inline constexpr char kInProgress[] = "Quest In Progress  ({}/{})";
inline constexpr char kAccept[] = "Accept Quest";
inline constexpr char kDecline[] = "Decline";
inline constexpr char kHunt[] = "MONSTER HUNT";
inline constexpr char kObservation[] = "OBSERVATION";
inline constexpr char kSituation[] = "The situation requires your help.";
inline constexpr char kQuestion[] = "Will you accept this quest?";
inline constexpr char kObjective[] = "Objective:";
// Same values as the board's kill line, but with wider spacing, so the two are separate patterns.
inline constexpr char kOfferKill[] = "  Kill  {}  {}";
inline constexpr char kOfferMap[] = "  Map:  {}";
inline constexpr char kOfferContribution[] = "  +{} Contribution Points";
inline constexpr char kCongratulations[] = "Congratulations! Choose your reward:";
inline constexpr char kBaseReward[] = "Base reward: +{} Contribution";
inline constexpr char kPickOne[] = "Pick one:";
inline constexpr char kOptionNumber[] = "{}.";
// Stands in, like the next one, when the claim's item id yields no name.
inline constexpr char kItemA[] = "Item A";
inline constexpr char kItemB[] = "Item B";
inline constexpr char kItemReward[] = "Item reward";
// Gold first, then the bonus contribution.
inline constexpr char kGoldOption[] = "{} Gold  +{} Bonus Contrib";
inline constexpr char kGoldOptionSub[] = "Gold + Contribution";
inline constexpr char kClaim[] = "Claim Reward";

}  // namespace quest_officer_text
