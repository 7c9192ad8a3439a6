// The event lines the trap belt shows the player.
#pragma once

namespace trap_text {
inline constexpr const char* kEmptySlot = "Choose a trap for that slot first (Ctrl+Q).";
inline constexpr const char* kSpellUnknown = "You no longer know the spell of that trap.";
inline constexpr const char* kNotReady = "That trap is not ready yet.";
inline constexpr const char* kNoKits = "You don't have any Magic Trap items.";
inline constexpr const char* kTooFar = "Too far to throw the trap.";
// Around the name of who stepped on an alarm trap.
inline constexpr const char* kAlarmBefore = "Alarm Trap: ";
inline constexpr const char* kAlarmAfter = " stepped on it.";
// The label of an alarm's map ping.
inline constexpr const char* kAlarmPing = "Trap";
}  // namespace trap_text
