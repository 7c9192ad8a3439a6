// The texts the quest status, chain and log windows show.
#pragma once

namespace quest_window_text {

// Fixed English strings for the quest windows, kept as inline constexpr character arrays so that
// sources including the header share one copy and nothing has to be built at startup. None of them
// holds a format specifier, so a count or a name has to be drawn or joined by the code that uses
// them.
inline constexpr char kQuestTitle[] = "Quest";
inline constexpr char kHuntDone[] = "You accomplished the monster conquering quest.";
inline constexpr char kHuntOn[] = "You are on a monster conquering quest.";
inline constexpr char kObserveDone[] = "You accomplished observation quest.";
inline constexpr char kObserveOn[] = "You are on an observation quest";
inline constexpr char kObserveObjective[] = "Objective: Observe the enemy";
// The leading blank belongs to the string, so it counts when the text is measured for centring.
inline constexpr char kNoQuest[] = " You are not on a quest.";
inline constexpr char kCancelled[] = "Your quest has been cancelled.";
inline constexpr char kAnywhere[] = "Location : Anywhere";
inline constexpr char kDizudur[] = "Dizudur";
inline constexpr char kOk[] = "OK";

inline constexpr char kChainTitle[] = "QUEST CHAIN";
inline constexpr char kNoChain[] = "No active quest chain.";
inline constexpr char kInProgress[] = "In Progress...";
inline constexpr char kUnknownStep[] = "???";

inline constexpr char kCommonTab[] = "COMMON";
inline constexpr char kTrialTab[] = "TRIAL OATHMERE";
inline constexpr char kNoQuests[] = "No active quests.";
inline constexpr char kFindGiver[] = "Talk to a quest giver to start one.";
inline constexpr char kCompleted[] = "Completed";
// Both states are stored as whole labels, so a switch picks one of the two instead of joining a
// suffix.
inline constexpr char kHudOn[] = "PROGRESS HUD: ON";
inline constexpr char kHudOff[] = "PROGRESS HUD: OFF";
inline constexpr char kCancelQuest[] = "CANCEL QUEST";
inline constexpr char kTrialDone[] = "Trial complete - Soul Crystal sent to your mailbox.";
inline constexpr char kTrialOn[] = "Kill the targets below to earn your Soul Crystal.";
inline constexpr char kTrialOff[] = "The Trial of Oathmere is not active.";
inline constexpr char kFindOfficer[] = "Talk to the Oathmere officer to accept it.";

}  // namespace quest_window_text
