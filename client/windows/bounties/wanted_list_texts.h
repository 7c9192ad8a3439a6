// Texts the wanted list and its posters show or log.
#pragma once

namespace wanted_texts {

// Holds the wanted list's wording as compile-time constants; the three arrays are looked up by
// number, so their order is part of the data's meaning.
inline constexpr const char* kTitle = "Wanted List";
inline constexpr const char* kSearchPlaceholder = "Search name...";
// Indexed by town number; slot 0 is the tab that keeps every town, so wanted_town_name reads slots
// 1 and 2 only.
inline constexpr const char* kTabs[3] = {"All", "Vuzariv", "Zazuvi"};
inline constexpr const char* kSortPrefix = "^v ";
// Same order as the WantedSort values.
inline constexpr const char* kSorts[3] = {"Reward", "Level", "Wanted"};
inline constexpr const char* kNoOutlaws = "No outlaws online.";
inline constexpr const char* kWanted = "WANTED";
inline constexpr const char* kDeadOrAlive = "DEAD OR ALIVE";
// The two escaped bytes are the UTF-8 form of the middle dot, with a space on either side.
inline constexpr const char* kDot = " \xC2\xB7 ";
inline constexpr const char* kLevelShort = "Lv.";
inline constexpr const char* kWantedLevel = "Wanted level";
inline constexpr const char* kToNextLevel = "PKs to next level";
inline constexpr const char* kMax = "MAX";
inline constexpr const char* kGold = "Gold";
inline constexpr const char* kGoldWord = "gold";
inline constexpr const char* kEnemyKills = "Enemy kills";
inline constexpr const char* kBountyItem = "Bounty item";
inline constexpr const char* kYes = "v";
inline constexpr const char* kNo = "-";
inline constexpr const char* kAddBounty = "Add bounty";
inline constexpr const char* kBack = "Back";
inline constexpr const char* kItemBadge = "+ITEM";
inline constexpr const char* kTraveler = "Traveler";
inline constexpr const char* kUnknownClass = "Unknown";
// Indexed by the record's character_class; wanted_class_name checks the range first.
inline constexpr const char* kClasses[3] = {"Warrior", "Mage", "Archer"};
inline constexpr const char* kShortAnswer = "[Wanted] wanted list answer cut short: keeping the whole entries";
inline constexpr const char* kNoCanvas = "[Wanted] sin lienzo para los carteles: van sin figura";

}  // namespace wanted_texts
