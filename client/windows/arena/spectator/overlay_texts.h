// The texts the arena overlay's match banner shows, in one place.
#pragma once

namespace overlay_text {

inline constexpr const char* kSafeZone = "SAFE ZONE";
inline constexpr const char* kRound = "Round";
inline constexpr const char* kCombatIn = "Combat in";
inline constexpr const char* kFight = "FIGHT!";
inline constexpr const char* kVictory = "Victory";
inline constexpr const char* kDefeat = "Defeat";
inline constexpr const char* kDraw = "DRAW";
inline constexpr const char* kTimeIsUp = "Time is up";
inline constexpr const char* kReturning = "Returning to city in";

}  // namespace overlay_text
