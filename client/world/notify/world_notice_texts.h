// The lines, top notices and file names the session, server and world event
// notices show; "{}" marks where a value goes.
#pragma once

#include <array>

namespace world_notice_text {

// ---- session and server
inline constexpr const char* kBlankDraw = "You draw a blank. Please try again next time..";
inline constexpr const char* kNoRecallHere = "You can not recall in this map.";
inline constexpr const char* kNoFlagsHere = "You can't place flags here!";
inline constexpr const char* kRecallTimeOut = "Time has run out, you are forced to recall";
inline constexpr const char* kTravellerLevelCap =
    "Travelers cannot level up to 20. Become a citizen.";
inline constexpr const char* kPlayersConnected = "Total players connected: {}.";
// One marker for the number; the unit is fixed in the text, so 5 gives "You have 5 minutes" and 1
// gives "You have 1 minutes".
inline constexpr const char* kRecallMinutes =
    "You have {} minutes to get forced recall. Recall is not available in the opposite town.";
inline constexpr const char* kRecallSoon = "You'll be forced to recall soon.";
inline constexpr const char* kForcedLogout =
    "You are forced to logout from outside. You cannot cancel this logout count.";
inline constexpr const char* kPlayModeChanged = "Play mode has been changed.";

// The trailing space is part of the prefix, so whatever is appended needs none of its own.
inline constexpr const char* kAresPrefix = "Ares: ";
inline constexpr const char* kTotalPlayersLabel = "Total Players: ";
inline constexpr const char* kPlayersOnlinePrefix = "Players Online: ";
// Two markers, filled in order. The second takes the bare number because "ms" already follows it:
// 40 gives "Ping: 40ms".
inline constexpr const char* kPingLine = "{} | Ping: {}ms";
// The size is fixed at four: a fifth name without raising it does not compile, and removing one
// without lowering it leaves a null pointer in the last place.
inline constexpr std::array<const char*, 4> kChatPrefixes = {"Bounty", "Guild Ladder", "Invasion",
                                                             "Achievement"};
inline constexpr const char* kBountyOnHead = "the bounty on your head";
// The spaces on both sides belong to the word: "A killed B" contains it, while a text ending in
// "killed" does not.
inline constexpr const char* kKilledWord = " killed ";

// ---- the Apocalypse and the Viderid
inline constexpr const char* kPortalOpened = "The portal to the Apocalypse is opened.";
inline constexpr const char* kPortalClosed = "The portal to the Apocalypse is closed.";
inline constexpr const char* kVideridDestroyed = "Viderid is destroyed by {}";
inline constexpr const char* kApocalypseRecall =
    "You are recalled by force, because the Apocalypse is started.";

// ---- the energy sphere
inline constexpr const char* kSphereDropped =
    "Energy sphere was dropped in ({}, {}) of middleland!";
inline constexpr const char* kSphereHint =
    "A player who push energy sphere to the portal of his city will earn Contribution.";
// The marker touches the bracket, so Ann gives "Ann(Vuzariv) pushed ...". The side is written into
// the text, which is why each side has its own line.
inline constexpr const char* kSpherePushedVuzariv =
    "{}(Vuzariv) pushed energy sphere to enemy's portal!!...";
inline constexpr const char* kSpherePushedZazuvi =
    "{}(Zazuvi) pushed energy sphere to enemy's portal!!...";
inline constexpr const char* kSpherePushedSelf =
    "You pushed energy sphere to enemy's portal! Contribution decreased by 10 points.";
inline constexpr const char* kSphereGoalSelf =
    "Congulaturations! You brought energy sphere to portal and earned Contribution!";
inline constexpr const char* kSphereGoalZazuvi = "Zazuvi {} : Goal in!";
inline constexpr const char* kSphereGoalVuzariv = "Vuzariv {} : Goal in!";

// ---- the crusade
inline constexpr const char* kCrusadeBanner = "sprites/royalpass/crusade_active.png";
inline constexpr const char* kCrusadeBannerSound = "sounds/teamvsteamsound.mp3";
// A map name rather than a line to show; an exact comparison needs it in lower case as it stands
// here.
inline constexpr const char* kCrusadeMap = "middleland";
inline constexpr const char* kBeginnersStayOut =
    "Beginners cannot go to the town during all-out battle.";
inline constexpr const char* kExpPoints = "+{} exp Points!";
// One space, not an empty string, so the line still has a length of one.
inline constexpr const char* kBlankLine = " ";
inline constexpr const char* kGain = "{} +{}";
// Four markers in the order label, amount, label, amount; swapping two arguments puts a number
// where a label belongs.
inline constexpr const char* kTwoGains = "{} +{}, {} +{}";
// The minus sign is in the text, so the amount goes in without one: 10 gives "-10", but -10 would
// give "--10".
inline constexpr const char* kLoss = "{} -{}";
// Three markers: a label, then x, then y. With 120 and 85 the line ends in "XY(120, 85)".
inline constexpr const char* kMarkedPosition = "{} XY({}, {})";
inline constexpr const char* kRestMonsters = "Rest Monster :{}";

}  // namespace world_notice_text
