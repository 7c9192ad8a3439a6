// What the event officer's window shows the player.
#pragma once

namespace event_officer_text {

inline constexpr const char* kMenuTitle = "Event Officer";
inline constexpr const char* kAngelTitle = "Tutelary Angel";

// The menu's five rows, top to bottom.
inline constexpr const char* kPvpArena = "PvP Arena";
inline constexpr const char* kUpcomingEvents = "Upcoming Events";
inline constexpr const char* kReceiveAngel = "Receive Tutelary Angel";
inline constexpr const char* kExtractMajestic = "Extract Majestic";
inline constexpr const char* kExtractContribution = "Extract Contribution";

// The join rows of the open events.
inline constexpr const char* kJoinTeamEvent = "Join Team Event";
inline constexpr const char* kJoinLastBlood = "Join Last Blood";
inline constexpr const char* kJoinWarOfFactions = "Join War of Factions";
inline constexpr const char* kJoinRelicRush = "Join Relic Rush";
inline constexpr const char* kJoinSurvival = "Join Survival";
inline constexpr const char* kSurvivalRegistered = "Survival: you are registered";
inline constexpr const char* kGladiatorTeleport = "Teleport to Gladiator Arena";
// Filled with hours, minutes and seconds.
inline constexpr const char* kGladiatorOpensIn = "Gladiator Arena opens in %02u:%02u:%02u";

// The angel page.
inline constexpr const char* kMajesticPoints = "Majestic Points: %d";
inline constexpr const char* kAngelRequirement = "(Requirement 5 majestic)";

}  // namespace event_officer_text
