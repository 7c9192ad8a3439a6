// Texts the tester menu shows in the event list and its frame.
#pragma once

namespace tester_menu::texts {
inline constexpr char kTitle[] = "Tester Menu";
inline constexpr char kGmsOnly[] = "Tester Menu is for GMs only.";
inline constexpr char kDone[] = "{} \xE2\x80\x94 done";
inline constexpr char kLevelSet[] = "Level set to {}";
inline constexpr char kLevelSection[] = "Level";
inline constexpr char kSetLevel[] = "Set level";
inline constexpr char kNotePlaceholder[] = "Write the reason for the player (2-3 lines or more)";
}  // namespace tester_menu::texts
