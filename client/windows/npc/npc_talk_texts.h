// What the text window, the NPC talk window and the magic shop show the
// player and write to the log.
#pragma once

#include <array>

namespace npc_talk_text {

// Text and talk windows.
inline constexpr const char* kInformation = "Information";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kAccept = "Accept";
inline constexpr const char* kDecline = "Decline";
inline constexpr const char* kNext = "Next";

// Magic shop.
inline constexpr const char* kMagicShopTitle = "Magic Shop";
// Both circle arrays hold ten strings in the same order, so one zero-based index, 0 to 9, picks a
// circle's title and its tab: 3 gives "Circle Four" and "IV". An eleventh string fails to compile,
// while a missing one leaves a null pointer at the end.
inline constexpr std::array<const char*, 10> kCircleTitles = {
    "Circle One", "Circle Two",   "Circle Three", "Circle Four", "Circle Five",
    "Circle Six", "Circle Seven", "Circle Eight", "Circle Nine", "Circle Ten"};
inline constexpr std::array<const char*, 10> kCircleTabs = {"I",  "II",  "III",  "IV", "V",
                                                           "VI", "VII", "VIII", "IX", "X"};
inline constexpr const char* kSpellName = "Spell Name";
inline constexpr const char* kInt = "Int";
inline constexpr const char* kCost = "Cost";
inline constexpr const char* kSelectSpell = "Select a magic which you want to learn.";
inline constexpr const char* kGenericDescription = "A magical spell of the arcane arts.";
inline constexpr const char* kFormula = "Formula: %s";
// Takes two ints, the Int requirement first: 30 and 12 give "Req Int: 30   Mana Cost: 12". Both
// have the same type, so the compiler can't notice them swapped.
inline constexpr const char* kGenericNumbers = "Req Int: %d   Mana Cost: %d";
inline constexpr const char* kUnlearnQuestion = "Unlearn this spell?";
inline constexpr const char* kNoRefund = "This cannot be undone (no refund).";
inline constexpr const char* kYesUnlearn = "Yes, unlearn";
inline constexpr const char* kCancel = "Cancel";

}  // namespace npc_talk_text
