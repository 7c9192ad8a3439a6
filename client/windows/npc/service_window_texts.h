// What the amount prompts, the sell list and the repair windows show the
// player. "{}" marks where a value goes (item_text::fill); item names and
// amounts are filled in as arguments, never read as patterns.
#pragma once

#include <array>

namespace service_text {

// Amount prompts.
inline constexpr const char* kHowMany = "How many ";
// The leading space belongs to the joining: "How many " + "Arrows" + " to drop?" makes the whole
// question. The deposit ending works the same way.
inline constexpr const char* kToDrop = " to drop?";
inline constexpr const char* kToDeposit = " to deposit?";
inline constexpr const char* kAvailable = "Available: ";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kExtractTitle = "Extract {}";
inline constexpr const char* kContribution = "Contribution";
inline constexpr const char* kMajestic = "Majestic";
inline constexpr const char* kExtract = "Extract";

// Sell list.
inline constexpr const char* kSellTitle = "Item for Sale";
inline constexpr const char* kSell = "Sell";
inline constexpr const char* kAlreadyListed = "That is already on the list.";
inline constexpr const char* kCannotSell = "Item {}: You can't sell this item.";
inline constexpr const char* kCannotSellExhausted = "Item {}: You can't sell an exhausted item.";
// The limit of 12 is typed into this text and again into the help lines below, so a change of the
// limit has to reach both.
inline constexpr const char* kSellLimit = "You cannot sell more than 12 items at the same time.";
// Takes three values, the name first: A, B and C give "A (B, C)".
inline constexpr const char* kLabelTwoParts = "{} ({}, {})";
// Also takes three values, but the last two touch: A, B and C give "A (BC)". Any space or sign
// between them has to come with the values.
inline constexpr const char* kLabelOnePart = "{} ({}{})";
// Each entry is one displayed line, broken by hand. "sel-" and "ected item" are halves of one
// word, so the order matters and rewording one line may mean breaking its neighbours again. The
// array size has to follow the number of lines.
inline constexpr std::array<const char*, 8> kSellHelp = {
    "Drag the item that you want to",
    "sell from your bag. You can sell",
    "up to 12 items simultaneously.",
    "You cannot sell exhausted items.",
    "",
    "If you want to remove sel-",
    "ected item from the list, ",
    "click the name of the item.",
};
inline constexpr const char* kDropToSell = "* Drop the items to sell here! *";

// Repair windows.
inline constexpr const char* kRepairTitle = "Repair Item";
inline constexpr const char* kRepair = "REPAIR";
inline constexpr const char* kNothingToRepair = "There are no items to repair.";
inline constexpr const char* kUnknownName = "Unknown";
inline constexpr const char* kGold = "{} gold";
inline constexpr const char* kTotalCost = "Total Cost: {} gold";
inline constexpr const char* kDropToRepair = "Drop an item here to repair";
inline constexpr const char* kDragFrom = "(drag from Inventory or Character)";
// The values fill the markers from left to right: 30 and 50 give "Durability: 30 / 50".
inline constexpr const char* kDurability = "Durability: {} / {}";
inline constexpr const char* kCost = "Cost: {} Gold";
inline constexpr const char* kCalculating = "Calculating cost...";

}  // namespace service_text
