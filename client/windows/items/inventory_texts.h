// Texts the item rules post, in one place so tests and readers can find them.
#pragma once

namespace inventory_text {

// Being inline constexpr, these pointers have one definition shared by the files that include the
// header, and neither pointer nor text can be changed at run time.
inline constexpr const char* kInUse = "This item is currently in use.";
inline constexpr const char* kSlateHere = "You cannot use it right here.";
inline constexpr const char* kOtherSlate = "You're already using another slate.";
inline constexpr const char* kTransaction = "Item transaction not finished.";
inline constexpr const char* kTeamEvent = "You cannot change cape or boots during the team event.";
inline constexpr const char* kNotAvailable = "The item is not available.";
inline constexpr const char* kExhausted = "The item is exhausted. Fix it to use it.";
inline constexpr const char* kTooHeavy = "The item is too heavy to equip, need more STR.";
inline constexpr const char* kLevelTooLow = "Your level is too low to use it.";
inline constexpr const char* kSkillInUse = "You can't use the item while using current skill.";
inline constexpr const char* kNotForMale = "The item is not for male.";
inline constexpr const char* kNotForFemale = "The item is not for female.";
// The 100 here and in kNeedsCorruption is plain text, not a placeholder, so it does not follow a
// change to the rule.
inline constexpr const char* kNeedsReputation = "Requires +100 Reputation to equip.";
inline constexpr const char* kNeedsCorruption = "Requires +100 Corruption to equip.";
// Formats; the names are always arguments, never the format.
inline constexpr const char* kEquippedOne = "You equipped {}.";
// Takes a count where kEquippedOne takes a name. Both have one placeholder, so swapping them would
// still format but read wrongly.
inline constexpr const char* kEquippedMany = "You equipped {} items.";
inline constexpr const char* kReleasedOne = "Item {}: equipment has been released.";
inline constexpr const char* kReleasedMany = "Released {} items.";
// Four placeholders, filled left to right: three inside the parentheses, then the key number, so 2
// ends the line with [F2].
inline constexpr const char* kHotkeyReleased = "Item ({} {} {}) : has been released from hotkey [F{}].";

}  // namespace inventory_text
