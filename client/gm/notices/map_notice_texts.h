// The words of the closing banner and the map-closed card, in English before
// the translation hook.
#pragma once

namespace gm_notices::map_texts {

inline constexpr const char* kClosingIn = "Server closing in {}";
// Two spaces, a middle dot, two spaces: between the title and the reason.
inline constexpr const char* kReasonJoin = "  \xC2\xB7  ";
inline constexpr const char* kCut = "...";

inline constexpr const char* kCardHeader = "Map Closed";
inline constexpr const char* kGameMaster = "GAME MASTER";
inline constexpr const char* kTitleSentAway = "This map was closed";
inline constexpr const char* kTitleStaying = "Map closed";
inline constexpr const char* kStandardReason = "A GM closed this map for now. Please come back later.";
inline constexpr const char* kFooterSentAway = "You were sent to your city.";
inline constexpr const char* kFooterStaying = "Only GMs can enter right now.";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kLogoPath = "sprites/effects/gm_logo.png";

}  // namespace gm_notices::map_texts
