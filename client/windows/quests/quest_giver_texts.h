// What the quest giver window writes on screen, in English; the translation
// hook turns each into the player's language when it is drawn.
#pragma once

#include <array>

namespace quest_giver_text {

inline constexpr char kAcceptQuest[] = "Accept Quest";
inline constexpr char kReward[] = "Reward";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kListTitle[] = "Quest";
inline constexpr char kRewardTitle[] = "Choose Your Reward";
inline constexpr char kCompletedActive[] = "Completed!";
inline constexpr char kInProgress[] = "In progress";
inline constexpr char kCompleted[] = "Completed";
inline constexpr char kAvailable[] = "Available";
inline constexpr char kObjectives[] = "Objectives:";
inline constexpr char kRewardsPick[] = "Rewards (pick 1):";
inline constexpr char kAccept[] = "Accept";
inline constexpr char kClose[] = "Close";
inline constexpr char kQuestReward[] = "Quest reward";
inline constexpr char kFragile[] = "Fragile - disappears when the timer runs out";
inline constexpr char kTierPrefix[] = "Tier Lv. ";
inline constexpr char kTypePrefix[] = "Type ";
inline constexpr char kUnknownTarget[] = "?";
// Two blanks, a middle dot (U+00B7 in UTF-8) and two blanks.
inline constexpr char kInfoSeparator[] = "  \xC2\xB7  ";
inline constexpr char kCoinsBadge[] = "OC";
inline constexpr char kContributionBadge[] = "CP";

inline constexpr std::array<const char*, 9> kFamilies = {
    "Slimes", "Demons", "Dragons", "Orcs", "Golems", "Plants", "Giants", "Undead", "Mystics"};

}  // namespace quest_giver_text
